// The editor on a real X display of 1024x768 under a plain window manager (Xvfb and twm): where
// its windows stand, frame included, and what the list window shows of a long file.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "korwin/line_list_view.h"
#include "korwin/look.h"
#include "korwin/program.h"
#include "korwin/tests/qt_printers.h"
#include "korwin/tests/x_display.h"
#include "tests/support/temp_dir.h"

#ifdef KORVANT_SANITIZED
// libdbus, which Qt's X11 platform loads, leaves a block of its own behind.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace korwin::testing_x11 {
namespace {

constexpr int kWaitMs = 5000;

// One display and one QApplication for the process, made before the first test and ended after
// the last; none where Xvfb cannot run.
class X11 : public testing::Environment {
public:
    void SetUp() override {
        display = std::make_unique<XDisplay>(1024, 768);
        if (display->name().empty()) return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", QByteArray::fromStdString(display->name()));
        app = std::make_unique<QApplication>(argc_, argv_);
        prepare_application();
    }
    void TearDown() override {
        app.reset();
        display.reset();
    }

    std::unique_ptr<XDisplay> display;
    std::unique_ptr<QApplication> app;

private:
    int argc_ = 1;
    char name_[20] = "korwin_x11_tests";
    char* argv_[2] = {name_, nullptr};
};

X11* const x11 = static_cast<X11*>(testing::AddGlobalTestEnvironment(new X11));

// The window's frame once the window manager has put one round it (the window itself, if none comes).
QRect frame_of(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !QTest::qWaitForWindowExposed(window, kWaitMs)) return {};
    if (!QTest::qWaitFor([handle] { return handle->frameGeometry() != handle->geometry(); }, kWaitMs))
        ADD_FAILURE() << "no window frame";
    return handle->frameGeometry();
}

QRect on_screen(QWidget* control) { return {control->mapToGlobal(QPoint()), control->size()}; }

class OnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11->app) GTEST_SKIP() << x11->display->why_not();
        restart();
    }
    void TearDown() override { program.reset(); }

    void restart() {
        program.reset();
        // Every Open File box is answered with `file`.
        Dialogs dialogs{
            .ask = [this](const QString&, const QString&, const QString&) { return QString::fromStdString(file); },
            .tell = [](QMessageBox::Icon, const QString&,
                       const QString& text) { ADD_FAILURE() << "unexpected message: " << text.toStdString(); }};
        program = start_program(dialogs, [] {});
    }

    // `file` made of `count` lines of `width` characters.
    void write_lines(int count, int width) {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            std::string line = "line " + std::to_string(i + 1) + " ";
            line.resize(static_cast<std::size_t>(width), '-');
            bytes += line + "\r\n";
        }
        testsupport::write_file(file, bytes);
    }

    testsupport::TempDir dir;
    std::string file = dir.file("KORVANT.CFG");
    std::unique_ptr<Program> program;
};

// Page 1 where designed, frame included; then each page opens where the other stands, also after
// the user moved it.
TEST_F(OnX11, EachPageOpensWhereTheOtherStandsFrameIncluded) {
    QWidget* page1 = program->page1.window.get();
    EXPECT_EQ(frame_of(page1).topLeft(), QPoint(92, 158));
    program->page1.next_page->click();
    QWidget* page2 = program->page2->window.get();
    EXPECT_EQ(frame_of(page2).topLeft(), QPoint(92, 158));
    for (const QPoint moved : {QPoint(300, 40), QPoint(20, 300)}) {
        SCOPED_TRACE(testing::PrintToString(moved));
        QWidget* shown = page2->isVisible() ? page2 : page1;
        QWidget* other = shown == page1 ? page2 : page1;
        // A page just shown may still be settling its frame onto its place, which takes back a move
        // made in those milliseconds; moved again, as a user would drag it again, it stays.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (shown->windowHandle()->frameGeometry().topLeft() == moved) return true;
                shown->move(moved);
                return false;
            },
            kWaitMs));
        (shown == page1 ? program->page1.next_page : program->page2->back)->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return other->windowHandle()->frameGeometry().topLeft() == moved; }, kWaitMs))
            << testing::PrintToString(other->windowHandle()->frameGeometry());
    }
}

// The list's designed place (771, 195) is off this screen; moved in as far as it must, it would
// cover page 1's command buttons. Also when the file is read at start, before page 1 has its frame.
TEST_F(OnX11, TheListWindowLeavesPage1sCommandButtonsFree) {
    write_lines(100000, 20);
    for (const bool at_start : {true, false}) {
        SCOPED_TRACE(at_start ? "korwin FILE" : "Read Config");
        restart();
        if (at_start) {
            read_config_named(*program, file);
        } else {
            ASSERT_FALSE(frame_of(program->page1.window.get()).isEmpty());
            program->page1.read_config->click();
        }
        QWidget* window = program->list->window.get();
        ASSERT_FALSE(frame_of(window).isEmpty());
        const auto clear = [&] {
            const QRect list = window->windowHandle()->frameGeometry();
            return QRect(0, 0, 1024, 768).contains(list) && !list.intersects(on_screen(program->page1.read_config)) &&
                   !list.intersects(on_screen(program->page1.next_page)) &&
                   !list.intersects(on_screen(program->page1.exit));
        };
        EXPECT_TRUE(QTest::qWaitFor(clear, kWaitMs)) << testing::PrintToString(window->windowHandle()->frameGeometry());
    }
}

// Whatever the lines, after Ctrl+End (pressed at once) or with the scroll bar at its end, the last
// line shows whole, not under the horizontal scroll bar.
TEST_F(OnX11, TheLastLineShowsWholeAtTheEnd) {
    struct Case {
        int width;  // 200 needs a horizontal scroll bar
        bool keys;
    };
    for (const Case c : {Case{20, true}, Case{200, true}, Case{20, false}, Case{200, false}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << (c.keys ? ", Ctrl+End" : ", scroll bar"));
        write_lines(100000, c.width);
        program->page1.read_config->click();
        LineListView* list = program->list->list;
        QWidget* window = program->list->window.get();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
        EXPECT_EQ(list->horizontalScrollBar()->isVisible(), c.width == 200);
        if (c.keys) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs));
            QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        } else {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        }
        const int last = list->model()->rowCount() - 1;
        const auto shown_whole = [&] {
            const QRect row = list->row_rect(last);
            return row.isValid() && row.top() >= 0 && row.bottom() <= list->viewport()->rect().bottom();
        };
        EXPECT_TRUE(QTest::qWaitFor(shown_whole, kWaitMs))
            << "last row at " << list->row_rect(last).y() << " of " << list->viewport()->height();
    }
}

}  // namespace
}  // namespace korwin::testing_x11
