#pragma once
// A run of the editor driven through its real widgets, found by their names, with scripted
// dialogs in place of the modal boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "korwin/program.h"
#include "korwin/tests/qt_printers.h"
#include "tests/support/temp_dir.h"

namespace korwin::testing_ui {

struct DialogCall {
    bool asked = false;  // an input box; otherwise a message box
    QString title;
    QString text;   // the prompt or the message
    QString field;  // what the input box's field held at first
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;  // a question box: its buttons
};

// Answers the input boxes and the questions in turn (past the last one, as Cancel, or No where
// there is no Cancel) and records every box.
struct ScriptedDialogs {
    std::deque<QString> answers;
    std::deque<QMessageBox::StandardButton> choices;
    std::vector<DialogCall> calls;
    Dialogs provider();
};

// The top-level window of that name, when one exists.
QWidget* find_window(const char* name);

// A control of a window by its name, failing the test when there is none.
template <class W>
W* find_control(const char* window, const char* name) {
    QWidget* form = find_window(window);
    W* control = form ? form->findChild<W*>(name) : nullptr;
    if (!control) ADD_FAILURE() << window << " has no " << name;
    return control;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A left click on a control, which must be showing as a user would see it.
    void click(const char* window, const char* name);
    void check(const char* window, const char* name, bool checked);
    // Replaces the text of a text box of page 1 by typing.
    void type_into(const char* name, const QString& text);

    // Read Config with the name typed into its input box.
    void read_config(const std::string& path);
    // Write Config with the name typed into the save box (replacing a file there); gives the file's bytes.
    std::string write_config(const std::string& name = "OUT.CFG");

    std::string file(const std::string& name) const { return dir.file(name); }

    testsupport::TempDir dir;
    ScriptedDialogs dialogs;
    int ended = 0;  // Exit or a page closed
    std::unique_ptr<Program> program;
};

// The names of the check boxes and option buttons of a window that are checked, sorted.
std::vector<std::string> checked_names(const char* window);

}  // namespace korwin::testing_ui
