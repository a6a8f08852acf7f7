// The three windows as designed: every control by name, kind, caption, frame, place and tab
// order, the windows' captions and places, and their colours.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "korwin/line_list_view.h"
#include "korwin/tests/ui_fixture.h"

namespace korwin::testing_ui {
namespace {

// One control as the tables below describe it. Places count from the form's corner even for a
// control inside a frame: FUSELOG at left 240 lies 120 twips inside Frame3D1, which starts at 120.
// expect_controls checks everything but the tab index, which expect_tab_order uses.
struct Row {
    const char* name;
    const char* kind;              // Qt class
    const char* caption;           // caption, frame title or text
    const char* frame;             // the frame it lies in; nullptr: directly on the form
    int left, top, width, height;  // twips, in the form's client area
    // Only the order counts, not the value: gaps are allowed, and the numbers of labels and frames
    // are passed over because these do not take the focus.
    int tab;
};

// Page 1 (Form1) as designed.
const std::vector<Row> kPage1 = {
    {"Frame3D1", "QGroupBox", "Options", nullptr, 120, 240, 3495, 2775, 0},
    {"FUSELOG", "QCheckBox", "Create Log file", "Frame3D1", 240, 600, 3255, 255, 3},
    {"FADDCOMMENT", "QCheckBox", "Add Comment", "Frame3D1", 240, 1080, 3255, 255, 4},
    {"FSTRIPCOMMENT", "QCheckBox", "Strip Comment", "Frame3D1", 240, 1560, 3255, 255, 5},
    {"FEXP_EXE", "QCheckBox", "Convert Executables", "Frame3D1", 240, 2040, 3255, 255, 6},
    {"FDELETEFILES", "QCheckBox", "Delete Files after conversion", "Frame3D1", 240, 2520, 3255, 255, 7},
    {"Frame3D2", "QGroupBox", "Advanced", nullptr, 3600, 240, 3615, 2775, 2},
    {"FBREAKAV", "QCheckBox", "Break -AV sealed files", "Frame3D2", 3720, 600, 3255, 255, 8},
    {"FLISTFILES", "QCheckBox", "List files before processing", "Frame3D2", 3720, 1080, 3255, 255, 9},
    {"FCHECK4VIRUS", "QCheckBox", "Check files for virus", "Frame3D2", 3720, 1560, 3255, 255, 10},
    {"FNORMAL2EXTRA", "QCheckBox", "Make PKZIPs -EXTRA compressed", "Frame3D2", 3720, 2040, 3255, 255, 11},
    {"FRECURSE", "QCheckBox", "Recurse subdirectories", "Frame3D2", 3720, 2520, 3255, 255, 12},
    {"Frame3D3", "QGroupBox", "File Names", nullptr, 120, 3120, 7092, 2052, 1},
    {"Label1", "QLabel", "Log File", "Frame3D3", 240, 3480, 855, 255, 15},
    {"FLOGFILE", "QLineEdit", "", "Frame3D3", 240, 3720, 6615, 285, 13},
    {"Label3", "QLabel", "Comment File", "Frame3D3", 240, 4320, 1452, 252, 17},
    {"FCOMMENTFILE", "QLineEdit", "", "Frame3D3", 240, 4560, 6615, 285, 14},
    {"READCONFIG", "QPushButton", "Read Config", nullptr, 7320, 360, 1215, 375, 20},
    {"NEXTPAGE", "QPushButton", "Next Page", nullptr, 7320, 840, 1215, 375, 19},
    {"Command1", "QPushButton", "Exit", nullptr, 7320, 1320, 1215, 375, 18},
};

// Page 2 (Form2) as designed.
const std::vector<Row> kPage2 = {
    {"Frame3D1", "QGroupBox", "Main Archiver", nullptr, 120, 240, 3015, 4575, 0},
    {"RZIP2", "QRadioButton", "PKZIP 2.0", "Frame3D1", 360, 720, 1215, 255, 42},
    {"RPKZIP1", "QRadioButton", "PKZIP 1.1", "Frame3D1", 360, 1080, 1215, 255, 2},
    {"RARJ", "QRadioButton", "ARJ", "Frame3D1", 360, 1440, 975, 255, 3},
    {"RLHA", "QRadioButton", "LHA", "Frame3D1", 360, 1800, 975, 255, 4},
    {"RARC", "QRadioButton", "ARC", "Frame3D1", 360, 2160, 975, 255, 5},
    {"RLIMIT", "QRadioButton", "LIMIT", "Frame3D1", 360, 2520, 975, 255, 6},
    {"RUC2", "QRadioButton", "UC II", "Frame3D1", 360, 2880, 975, 255, 7},
    {"RHYPER", "QRadioButton", "HYPER", "Frame3D1", 360, 3240, 975, 255, 9},
    {"RDWC", "QRadioButton", "DWC", "Frame3D1", 1800, 720, 975, 255, 10},
    {"RSQZ", "QRadioButton", "SQZ", "Frame3D1", 1800, 1080, 975, 255, 11},
    {"RHAP", "QRadioButton", "HAP", "Frame3D1", 1800, 1440, 975, 255, 12},
    {"RZOO", "QRadioButton", "ZOO", "Frame3D1", 1800, 1800, 975, 255, 13},
    {"RPAK", "QRadioButton", "PAK", "Frame3D1", 1800, 2160, 975, 255, 14},
    {"RRAR", "QRadioButton", "RAR", "Frame3D1", 1800, 2520, 975, 255, 15},
    {"RLHASFX", "QRadioButton", "LHASFX", "Frame3D1", 1800, 2880, 975, 255, 8},
    {"Frame3D2", "QGroupBox", "Files to Convert", nullptr, 3120, 240, 3015, 4575, 1},
    {"CPKZIP2", "QCheckBox", "PKZIP 2.0", "Frame3D2", 3240, 720, 1215, 255, 16},
    {"CPKZIP1", "QCheckBox", "PKZIP 1.0", "Frame3D2", 3240, 1080, 1215, 255, 17},
    {"CARJ", "QCheckBox", "ARJ", "Frame3D2", 3240, 1440, 1215, 255, 18},
    {"CLHA", "QCheckBox", "LHA", "Frame3D2", 3240, 1800, 1215, 255, 19},
    {"CARC", "QCheckBox", "ARC", "Frame3D2", 3240, 2160, 1215, 255, 20},
    {"CLIMIT", "QCheckBox", "LIMIT", "Frame3D2", 3240, 2520, 1215, 255, 21},
    {"CUC2", "QCheckBox", "UC II", "Frame3D2", 3240, 2880, 1215, 255, 22},
    {"CHYPER", "QCheckBox", "HYPER", "Frame3D2", 3240, 3240, 1215, 255, 23},
    {"CDWC", "QCheckBox", "DWC", "Frame3D2", 4800, 720, 1215, 255, 24},
    {"CSQZ", "QCheckBox", "SQZ", "Frame3D2", 4800, 1080, 1215, 255, 25},
    {"CHAP", "QCheckBox", "HAP", "Frame3D2", 4800, 1440, 1215, 255, 26},
    {"CZOO", "QCheckBox", "ZOO", "Frame3D2", 4800, 1800, 1215, 255, 27},
    {"CPAK", "QCheckBox", "PAK", "Frame3D2", 4800, 2160, 1215, 255, 28},
    {"CRAR", "QCheckBox", "RAR", "Frame3D2", 4800, 2520, 1215, 255, 29},
    {"CLHASFX", "QCheckBox", "LHASFX", "Frame3D2", 4800, 2880, 1215, 255, 30},
    {"BACKTO1", "QPushButton", "Back - Page 1", nullptr, 6360, 360, 1455, 375, 40},
    {"WRITECONFIG", "QPushButton", "Write Config", nullptr, 6360, 840, 1455, 375, 41},
    {"Command1", "QPushButton", "Exit", nullptr, 6360, 1320, 1455, 375, 43},
};

// The list window (Form3) as designed.
const std::vector<Row> kListWindow = {
    {"List1", "korwin::LineListView", "", nullptr, 120, 120, 6612, 3672, 0},
    {"Command1", "QPushButton", "Ok", nullptr, 6840, 360, 855, 495, 1},
};

// A twip is 1/1440 inch, so at 96 pixels an inch 15 twips make one pixel. Rounding matters for
// sizes that are no multiple of 15: 7092 gives 472.8 and so 473, where cutting off would give 472.
int pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Push buttons, check boxes and radio buttons all pass the first cast. For a text box the contents
// count as its caption, and the list falls through to a null string, which compares equal to the
// empty caption in its row.
QString caption_of(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(control)) return frame->title();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
    return {};
}

// The window has to be open already, since isVisible is also false for a control whose window is
// hidden. An ASSERT here leaves only this function; the calling test goes on.
void expect_controls(const char* window_name, const std::vector<Row>& rows) {
    QWidget* window = find_window(window_name);
    ASSERT_TRUE(window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The search goes through all levels, frames included, and starts at the window because
        // names such as Command1 occur in more than one. Asking for exactly one match also rules
        // out a second control of the same name.
        const auto matches = window->findChildren<QWidget*>(row.name);
        ASSERT_EQ(matches.size(), 1);
        QWidget* control = matches.front();
        EXPECT_STREQ(control->metaObject()->className(), row.kind);
        EXPECT_EQ(caption_of(control), QString::fromLatin1(row.caption));
        EXPECT_EQ(control->parentWidget()->objectName(), row.frame ? QString(row.frame) : window->objectName());
        // mapTo adds the frame's own place to the control's. FUSELOG, with 240, 600, 3255 and 255
        // twips, has to come out at (16, 40), 217 by 17 pixels.
        EXPECT_EQ(QRect(control->mapTo(window, QPoint()), control->size()),
                  QRect(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)));
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(control->isEnabled());
    }
}

// The controls that take the focus, in the order of their tab index, follow one another in the
// window's focus chain.
void expect_tab_order(const char* window_name, std::vector<Row> rows) {
    QWidget* window = find_window(window_name);
    ASSERT_TRUE(window);
    // The rows are a copy, so sorting leaves the table as it is. On page 1 the buttons end up as
    // Exit (18), Next Page (19) and Read Config (20), the reverse of their order on the form.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tab < b.tab; });
    std::vector<QString> expected;
    for (const Row& row : rows) {
        auto* control = window->findChild<QWidget*>(row.name);
        // A control that is not found is skipped here; expect_controls, which the tests call
        // first, reports it.
        if (control && control->focusPolicy() & Qt::TabFocus) expected.push_back(row.name);
    }
    // The walk below starts at the first name, so there must be one.
    ASSERT_FALSE(expected.empty());
    std::vector<QString> chain;
    QWidget* start = window->findChild<QWidget*>(expected.front());
    QWidget* widget = start;
    // The focus chain is a ring that also holds widgets which are not in the table, so the walk
    // goes round once until it meets its start and keeps only the expected names. Starting at the
    // first expected control lets the two lists be compared entry by entry.
    do {
        const auto named = std::find(expected.begin(), expected.end(), widget->objectName());
        if (named != expected.end() && widget->focusPolicy() & Qt::TabFocus) chain.push_back(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    EXPECT_EQ(chain, expected);
}

// Takes the colour from the widget's own drawing, not from the screen, so it also works for a
// window that is hidden or lies behind another.
QColor pixel(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

class Forms : public UiTest {};

TEST_F(Forms, Page1) {
    QWidget* window = find_window("Form1");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Korvant Configuration Editor - PAGE 1");
    // frameGeometry includes the title bar and border, while size is the area inside them.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(92, 158));
    EXPECT_EQ(window->size(), QSize(575, 354));
    expect_controls("Form1", kPage1);
    expect_tab_order("Form1", kPage1);
}

TEST_F(Forms, Page2) {
    click("Form1", "NEXTPAGE");
    QWidget* window = find_window("Form2");
    ASSERT_TRUE(window);
    // This caption has two spaces before the dash, page 1's has one; both are compared exactly.
    EXPECT_EQ(window->windowTitle(), "Korvant Configuration Editor  - PAGE 2");
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(92, 158)) << "where page 1 stands";
    EXPECT_EQ(window->size(), QSize(528, 338));
    expect_controls("Form2", kPage2);
    expect_tab_order("Form2", kPage2);
}

// One steady window to the user: each page opens where the other stands, also once moved.
TEST_F(Forms, EachPageOpensWhereTheOtherStands) {
    QWidget* page1 = find_window("Form1");
    ASSERT_TRUE(page1);
    page1->move(200, 100);
    // Stops here when the window did not go where it was sent, as the later places would then
    // prove nothing.
    ASSERT_EQ(page1->frameGeometry().topLeft(), QPoint(200, 100)) << "the platform cannot move windows";
    click("Form1", "NEXTPAGE");
    QWidget* page2 = find_window("Form2");
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->frameGeometry().topLeft(), QPoint(200, 100));
    page2->move(150, 250);
    click("Form2", "BACKTO1");
    EXPECT_EQ(page1->frameGeometry().topLeft(), QPoint(150, 250));
    // Page 2 was only hidden, so the pointer from above still holds and the second opening is
    // tested on the same window.
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(page2->frameGeometry().topLeft(), QPoint(150, 250));
}

// Designed to stand at (771, 195), which is off this screen: moved onto it, clear of page 1's
// commands.
TEST_F(Forms, TheListWindowStaysOnTheScreenClearOfPage1sCommands) {
    // The file must have a line: an empty one gives a message instead of the list window.
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    QWidget* window = find_window("Form3");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Korvant Config File");
    EXPECT_EQ(window->size(), QSize(521, 268));
    const QRect screen = window->screen()->availableGeometry();
    // The window is 521 wide, so at x = 771 it would end at 1292. On a screen at least that wide
    // it could stand there, and the test would not show it being moved.
    ASSERT_LT(screen.width(), 771 + 521) << "a screen too small for the designed place";
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
    for (const char* name : {"READCONFIG", "NEXTPAGE", "Command1"}) {
        auto* button = find_control<QWidget>("Form1", name);
        EXPECT_FALSE(frame.intersects(QRect(button->mapToGlobal(QPoint()), button->size()))) << name;
    }
    expect_controls("Form3", kListWindow);
    expect_tab_order("Form3", kListWindow);
}

TEST_F(Forms, GreyFormsBlueLabelsGreyTextBoxesWhiteList) {
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    // Page 2 has to be opened once to exist; it is kept when page 1 comes back, so its colour can
    // be taken below.
    click("Form1", "NEXTPAGE");
    click("Form2", "BACKTO1");
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        QWidget* window = find_window(form);
        ASSERT_TRUE(window);
        // In all three windows the controls begin at x = 8 (120 twips) or further right, so (2, 2)
        // shows the bare form.
        EXPECT_EQ(pixel(window, {2, 2}), QColor(192, 192, 192)) << form;
    }
    for (const char* name : {"Label1", "Label3"}) {
        auto* label = find_control<QLabel>("Form1", name);
        // The palette shows the colour that was set, and the search through the drawn label shows
        // that it is used. One pixel of pure blue is enough, as smoothed letter edges may have
        // mixed colours.
        EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(0, 0, 255)) << name;
        const QImage image = label->grab().toImage();
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y) {
            for (int x = 0; x < image.width() && !blue; ++x) blue = image.pixelColor(x, y) == QColor(0, 0, 255);
        }
        EXPECT_TRUE(blue) << name << " shows no blue";
    }
    for (const char* name : {"FLOGFILE", "FCOMMENTFILE"}) {
        auto* box = find_control<QLineEdit>("Form1", name);
        // Both fields are empty, so the centre shows the background and not a letter.
        EXPECT_EQ(pixel(box, box->rect().center()), QColor(192, 192, 192)) << name;
    }
    auto* list = find_control<LineListView>("Form3", "List1");
    // The file's only line stands at the top of the list, so the centre is empty ground.
    EXPECT_EQ(pixel(list, list->rect().center()), QColor(255, 255, 255));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(64, 64, 64));
}

// The suite's icon, blue behind a white frame, on every window.
TEST_F(Forms, EveryWindowCarriesTheSuitesIcon) {
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        const QIcon icon = find_window(form)->windowIcon();
        ASSERT_FALSE(icon.isNull()) << form;
        const QImage image = icon.pixmap(64, 64).toImage();
        EXPECT_EQ(image.pixelColor(5, 32), QColor(0x1a, 0x2f, 0x8a)) << form;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << form;
    }
}

// A control without an accessible interface gives an empty name, which the test below reports as
// missing.
QString spoken_name(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// What a screen reader speaks for each input box, check box, option, button and the list: the
// boxes by their labels, the rest by their captions, the list by a name of its own.
TEST_F(Forms, EveryControlHasANameAScreenReaderSpeaks) {
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    // Reading the file made the list window and this click makes page 2, so that all three windows
    // can be searched.
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(spoken_name(find_control<QWidget>("Form1", "FLOGFILE")), "Log File");
    EXPECT_EQ(spoken_name(find_control<QWidget>("Form1", "FCOMMENTFILE")), "Comment File");
    EXPECT_EQ(spoken_name(find_control<QWidget>("Form3", "List1")), "Lines of the file");
    int controls = 0;
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        for (QWidget* control : find_window(form)->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                               qobject_cast<LineListView*>(control);
            if (!input) continue;
            ++controls;
            const QString name = spoken_name(control);
            EXPECT_FALSE(name.isEmpty()) << form << " " << control->objectName().toStdString();
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_EQ(name, button->text());
            }
        }
    }
    // Page 1 has 10 check boxes, 2 text boxes and 3 buttons, page 2 has 15 radio buttons, 15 check
    // boxes and 3 buttons, and the list window has the list and 1 button: 50 in all. The sum has
    // to be changed when a control is added or removed, and it keeps the loop from passing without
    // having looked at anything.
    EXPECT_EQ(controls, 10 + 2 + 3 + 15 + 15 + 3 + 2);
}

}  // namespace
}  // namespace korwin::testing_ui
