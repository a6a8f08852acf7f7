// The editor with the keyboard alone: Enter on a focused command button, Esc in the list window,
// the tab order of both pages with their group of option buttons, and the arrow keys in the group.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/tests/model_helpers.h"
#include "korwin/tests/ui_fixture.h"

namespace korwin::testing_ui {
namespace {

// Page 2's check boxes in tab index order.
const std::vector<QString> kConvertBoxes = {"CPKZIP2", "CPKZIP1", "CARJ", "CLHA", "CARC", "CLIMIT", "CUC2",   "CHYPER",
                                            "CDWC",    "CSQZ",    "CHAP", "CZOO", "CPAK", "CRAR",   "CLHASFX"};

class Keyboard : public UiTest {
protected:
    // The window made active, as a click on it would; gives the control that has the focus.
    QWidget* activate(const char* window_name) {
        QWidget* window = find_window(window_name);
        EXPECT_TRUE(window && window->isVisible()) << window_name;
        if (!window) return nullptr;
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window_name;
        return QApplication::focusWidget();
    }

    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // A key pressed where the focus is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "no focus";
        QTest::keyClick(target, key, modifiers);
    }

    // The names the focus visits from where it is, `count` presses of Tab (Shift+Tab when back).
    static std::vector<QString> tab_through(std::size_t count, bool back = false) {
        std::vector<QString> visited;
        for (std::size_t i = 0; i < count; ++i) {
            visited.push_back(focused());
            press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return visited;
    }

    // Page 2 shown after Read Config of a file naming `archiver` (nothing when empty).
    void show_page_2_with(const std::string& archiver) {
        if (!archiver.empty()) {
            testsupport::write_file(file("in.cfg"), archiver + "  =  Archiver\r\n");
            read_config(file("in.cfg"));
            find_window("Form3")->hide();
        }
        click("Form1", "NEXTPAGE");
        activate("Form2");
    }
};

TEST_F(Keyboard, EnterPressesTheFocusedCommandButton) {
    struct Case {
        const char* window;
        const char* button;
        std::function<bool()> pressed;
    };
    const std::vector<Case> cases = {
        {"Form1", "READCONFIG",
         [this] { return !dialogs.calls.empty() && dialogs.calls.front().title == "Open File"; }},
        {"Form3", "Command1", [] { return !find_window("Form3")->isVisible(); }},
        {"Form1", "NEXTPAGE", [] { return find_window("Form2") && find_window("Form2")->isVisible(); }},
        {"Form2", "WRITECONFIG", [this] { return !dialogs.calls.empty() && dialogs.calls.back().title == "Save"; }},
        {"Form2", "BACKTO1", [] { return find_window("Form1")->isVisible() && !find_window("Form2")->isVisible(); }},
        {"Form1", "Command1", [this] { return ended == 1; }},
        {"Form2", "Command1", [this] { return ended == 2; }},
    };
    testsupport::write_file(file("in.cfg"), "ARJ  =  Archiver\r\n");
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "Enter");
        program = start_program(dialogs.provider(), [this] { ++ended; });
        ended = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + c.button);
            dialogs.calls.clear();
            if (std::string(c.button) == "READCONFIG")
                dialogs.answers.push_back(QString::fromStdString(file("in.cfg")));
            if (std::string(c.window) == "Form2" && !find_window("Form2")->isVisible()) click("Form1", "NEXTPAGE");
            activate(c.window);
            auto* button = find_control<QPushButton>(c.window, c.button);
            ASSERT_TRUE(button);
            button->setFocus(Qt::TabFocusReason);
            press(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(c.pressed());
        }
    }
}

TEST_F(Keyboard, EscInTheListWindowIsItsOk) {
    testsupport::write_file(file("in.cfg"), "line\r\n");
    for (const char* from : {"List1", "Command1"}) {
        SCOPED_TRACE(from);
        read_config(file("in.cfg"));
        activate("Form3");
        find_control<QWidget>("Form3", from)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Escape);
        EXPECT_FALSE(find_window("Form3")->isVisible());
        EXPECT_EQ(ended, 0);
    }
    // Esc on a page changes nothing.
    activate("Form1");
    press(Qt::Key_Escape);
    EXPECT_TRUE(find_window("Form1")->isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(Keyboard, Page1TakesTheFocusAtItsFirstTabStopAndTabsInTabIndexOrder) {
    activate("Form1");
    const std::vector<QString> order = {"FUSELOG",  "FADDCOMMENT",  "FSTRIPCOMMENT", "FEXP_EXE",      "FDELETEFILES",
                                        "FBREAKAV", "FLISTFILES",   "FCHECK4VIRUS",  "FNORMAL2EXTRA", "FRECURSE",
                                        "FLOGFILE", "FCOMMENTFILE", "Command1",      "NEXTPAGE",      "READCONFIG"};
    EXPECT_EQ(tab_through(order.size()), order);
    EXPECT_EQ(focused(), "FUSELOG") << "round to the first";
    std::vector<QString> back(order.rbegin(), order.rend() - 1);
    back.insert(back.begin(), "FUSELOG");
    EXPECT_EQ(tab_through(order.size(), true), back);
}

// Only the selected option is a tab stop, at its own tab index; with none selected, PKZIP 1.1
// (the lowest tab index of the group) is.
TEST_F(Keyboard, Page2TabsThroughTheOptionGroupAtItsSelectedOption) {
    struct Case {
        std::string archiver;  // in the file read before page 2 first shows
        QString stop;          // the group's tab stop
    };
    for (const Case& c : {Case{"", "RPKZIP1"}, Case{"PKZIP2", "RZIP2"}, Case{"ARJ", "RARJ"}, Case{"RAR", "RRAR"}}) {
        SCOPED_TRACE(c.archiver);
        program = start_program(dialogs.provider(), [this] { ++ended; });
        show_page_2_with(c.archiver);
        std::vector<QString> order = kConvertBoxes;
        order.insert(order.end(), {"BACKTO1", "WRITECONFIG", "Command1"});
        // PKZIP 2.0 has tab index 42, between Write Config and Exit; the others come before the boxes.
        order.insert(c.stop == "RZIP2" ? order.end() - 1 : order.begin(), c.stop);
        EXPECT_EQ(focused(), order.front()) << "the first tab stop takes the focus";
        EXPECT_EQ(tab_through(order.size()), order);
        EXPECT_EQ(focused(), order.front());
    }
}

TEST_F(Keyboard, ArrowsMoveRoundTheOptionGroupInTabOrderAndSelect) {
    show_page_2_with("");
    ASSERT_EQ(focused(), "RPKZIP1");
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CARJ", "CLHA", "CPKZIP1", "CPKZIP2"}))
        << "a tab stop is not a choice";
    const std::vector<std::pair<Qt::Key, QString>> steps = {
        {Qt::Key_Down, "RARJ"}, {Qt::Key_Right, "RLHA"},   {Qt::Key_Up, "RARJ"},    {Qt::Key_Left, "RPKZIP1"},
        {Qt::Key_Up, "RZIP2"},  {Qt::Key_Down, "RPKZIP1"}, {Qt::Key_Left, "RZIP2"}, {Qt::Key_Left, "RRAR"},
    };
    for (const auto& [key, lands] : steps) {
        press(key);
        EXPECT_EQ(focused(), lands);
        const auto checked = checked_names("Form2");
        EXPECT_NE(std::find(checked.begin(), checked.end(), lands.toStdString()), checked.end()) << lands.toStdString();
        EXPECT_EQ(std::count_if(checked.begin(), checked.end(), [](const std::string& n) { return n[0] == 'R'; }), 1);
    }
    // The group is left and entered again at the option now selected.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "CPKZIP2");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "RRAR");
    EXPECT_TRUE(editor::has_line(write_config(), "RAR         =  Archiver"));
}

TEST_F(Keyboard, TheListWindowTakesTheFocusAtItsList) {
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    activate("Form3");
    EXPECT_EQ(focused(), "List1");
    EXPECT_EQ(tab_through(2), (std::vector<QString>{"List1", "Command1"}));
}

// Ctrl+O Read Config, PgDn and PgUp between the pages, Ctrl+S Write Config (of what both pages
// show), Ctrl+L the list again, Ctrl+Q Exit.
TEST_F(Keyboard, ShortcutsRunTheCommands) {
    testsupport::write_file(file("in.cfg"), " YES        =  Delete Files\r\n");
    activate("Form1");
    dialogs.answers = {QString::fromStdString(file("in.cfg"))};
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Open File");
    EXPECT_EQ(checked_names("Form1"), std::vector<std::string>{"FDELETEFILES"});
    click("Form3", "Command1");
    activate("Form1");
    press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(find_window("Form3")->isVisible()) << "shown again, not read again";
    EXPECT_EQ(dialogs.calls.size(), 1u);

    // Ctrl+S on page 1 takes page 1 as it stands.
    activate("Form1");
    find_control<QWidget>("Form1", "FLOGFILE")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "x.log");
    dialogs.answers = {QString::fromStdString(file("one.cfg"))};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(editor::has_line(testsupport::read_file(file("one.cfg")), "x.log           = log file location"));

    press(Qt::Key_PageDown);
    EXPECT_TRUE(find_window("Form2")->isVisible());
    EXPECT_FALSE(find_window("Form1")->isVisible());
    activate("Form2");
    press(Qt::Key_Down);  // the focus on the option group: the next option
    dialogs.answers = {QString::fromStdString(file("two.cfg"))};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(testsupport::file_exists(file("two.cfg")));
    press(Qt::Key_PageUp);
    EXPECT_TRUE(find_window("Form1")->isVisible());
    EXPECT_FALSE(find_window("Form2")->isVisible());

    activate("Form1");
    dialogs.calls.clear();
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.calls.empty()) << "nothing left to save";
    EXPECT_EQ(ended, 1);
    check("Form1", "FRECURSE", true);
    activate("Form1");
    press(Qt::Key_Q, Qt::ControlModifier);  // Cancel
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Save changes?");
    EXPECT_EQ(ended, 1);
}

// The text box with the focus stands out of the grey form: white while it has it.
TEST_F(Keyboard, TheTextBoxWithTheFocusShowsIt) {
    activate("Form1");
    auto* log = find_control<QWidget>("Form1", "FLOGFILE");
    const auto colour = [log] { return log->grab().toImage().pixelColor(log->rect().center()); };
    EXPECT_EQ(colour(), QColor(192, 192, 192));
    while (focused() != "FLOGFILE") press(Qt::Key_Tab);
    EXPECT_EQ(colour(), QColor(255, 255, 255));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "FCOMMENTFILE");
    EXPECT_EQ(colour(), QColor(192, 192, 192));
}

}  // namespace
}  // namespace korwin::testing_ui
