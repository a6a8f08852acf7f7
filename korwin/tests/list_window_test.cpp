// The list window over a file read: every line there at once however many, the end at once,
// sideways scrolling over long lines, and a window that grows but never below its design.
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korwin/line_list_model.h"
#include "korwin/line_list_view.h"
#include "korwin/tests/ui_fixture.h"

namespace korwin::testing_ui {
namespace {

class ListWindow : public UiTest {
protected:
    LineListView* read_lines(const std::string& bytes) {
        testsupport::write_file(file("in.cfg"), bytes);
        read_config(file("in.cfg"));
        return find_control<LineListView>("Form3", "List1");
    }
};

TEST_F(ListWindow, GrowsWithItsWindowButNeverBelowItsDesign) {
    LineListView* list = read_lines("line\r\n");
    ASSERT_TRUE(list);
    QWidget* window = find_window("Form3");
    auto* ok = find_control<QPushButton>("Form3", "Command1");
    const QSize designed = window->size();
    const QRect list_place = list->geometry();
    const QPoint ok_place = ok->pos();
    window->resize(designed + QSize(300, 200));
    EXPECT_EQ(window->size(), designed + QSize(300, 200));
    EXPECT_EQ(list->geometry(), list_place.adjusted(0, 0, 300, 200));
    EXPECT_EQ(ok->pos(), ok_place + QPoint(300, 0));
    window->resize(100, 100);
    EXPECT_EQ(window->size(), designed);
    EXPECT_EQ(list->geometry(), list_place);
    EXPECT_EQ(ok->pos(), ok_place);
}

// A line wider than the list scrolls into sight with the scroll bar or the arrow keys.
TEST_F(ListWindow, LongLinesScrollSideways) {
    LineListView* list = read_lines("short\r\n" + std::string(300, 'W') + "|end\r\n");
    ASSERT_TRUE(list);
    QScrollBar* across = list->horizontalScrollBar();
    EXPECT_GT(across->maximum(), 0);
    const int char_width = list->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    EXPECT_GE(across->maximum() + list->viewport()->width(), 304 * char_width) << "room for the whole line";
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_GT(across->value(), 0);
    across->setValue(across->maximum());
    // The end of the long line is drawn inside the list.
    const QImage image = list->viewport()->grab().toImage();
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x)
        ink = image.pixelColor(x, list->row_rect(1).center().y()) != image.pixelColor(0, 0);
    EXPECT_TRUE(ink);
    EXPECT_FALSE(read_lines("short\r\n")->horizontalScrollBar()->maximum() > 0);
}

// Every line is in the list at once, and End shows the last one at once.
TEST_F(ListWindow, EveryLineOfALargeFileAtOnceAndItsEnd) {
    std::string bytes;
    constexpr int kLines = 300000;
    for (int i = 0; i < kLines; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    LineListView* list = read_lines(bytes);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), kLines);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list->current_row(), kLines - 1);
    const QRect last = list->row_rect(kLines - 1);
    ASSERT_TRUE(last.isValid());
    EXPECT_LE(last.bottom(), list->viewport()->rect().bottom());
    EXPECT_EQ(list->model()->index(kLines - 1, 0).data().toString(), "line 299999");
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_LT(list->current_row(), kLines - 1);
    QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list->current_row(), 0);
    EXPECT_TRUE(list->row_rect(0).isValid());
}

// Beside each line what the reader did with it, as korcfg check tells it: in a tooltip, and a "!"
// before a line it warns of, at the list's designed size.
TEST_F(ListWindow, EachLineTellsWhatTheReaderDidWithIt) {
    LineListView* list = read_lines(
        ";   frame\r\n"
        "ARJ         =  Archiver\r\n"
        " YES        =  Recurse Subdirs ; said twice\r\n"
        "RAR         =  Archiver\r\n");
    ASSERT_TRUE(list);
    const auto told = [list](int row) { return list->model()->index(row, 0).data(Qt::ToolTipRole).toString(); };
    const auto warned = [list](int row) { return list->model()->index(row, 0).data(kWarnedRole).toBool(); };
    EXPECT_EQ(told(0), "");
    EXPECT_EQ(told(1), "sets archiver to ARJ");
    EXPECT_TRUE(told(2).startsWith("warning: \";\" makes this line a comment")) << told(2).toStdString();
    EXPECT_EQ(told(3), "sets archiver to RAR\nwarning: overrides line 2 (archiver)");
    EXPECT_EQ(std::vector<bool>({warned(0), warned(1), warned(2), warned(3)}),
              std::vector<bool>({false, false, true, true}));

    // The mark, red, in the column before the text, whatever the sideways scroll.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    const QImage image = list->viewport()->grab().toImage();
    const auto red_in_row = [&](int row) {
        const QRect rect = list->row_rect(row);
        const int mark = 3 * list->fontMetrics().horizontalAdvance(QLatin1Char('M'));
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = 0; x < mark; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return true;
            }
        }
        return false;
    };
    EXPECT_EQ(std::vector<bool>({red_in_row(0), red_in_row(1), red_in_row(2), red_in_row(3)}),
              std::vector<bool>({false, false, true, true}));
}

}  // namespace
}  // namespace korwin::testing_ui
