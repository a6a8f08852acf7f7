/*
 * Drives the editor as a user would, with mouse clicks and key strokes on widgets found by name,
 * while queues stand in for the person at the dialogs. A test fills the queues first and then
 * clicks; the program calls back into the provider's functions during that click, which take the
 * next answer and record the box. The order therefore matters: an answer queued after the click
 * comes too late and is left for the next box or for TearDown to report.
 */
#include "korwin/tests/ui_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace korwin::testing_ui {

// The functions hold a pointer to this object, so it must stay in place for as long as the program
// uses them. UiTest declares it before the program, which is thus destroyed first.
Dialogs ScriptedDialogs::provider() {
    return {
        .ask =
            [this](const QString& title, const QString& prompt, const QString& field) {
                calls.push_back({.asked = true, .title = title, .text = prompt, .field = field});
                // A null string stands for Cancel.
                if (answers.empty()) return QString();
                QString answer = answers.front();
                answers.pop_front();
                return answer;
            },
        .tell =
            [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
                calls.push_back({.asked = false, .title = title, .text = text, .icon = icon});
            },
        .choose =
            [this](const QString& title, const QString& text, QMessageBox::StandardButtons buttons) {
                calls.push_back({.title = title, .text = text, .icon = QMessageBox::Question, .buttons = buttons});
                // With no choice queued, a Yes/No question such as the one about replacing a file
                // gets No.
                if (choices.empty())
                    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
                const QMessageBox::StandardButton choice = choices.front();
                choices.pop_front();
                return choice;
            },
    };
}

// Hidden windows are found too, so a result does not mean that the window is showing.
QWidget* find_window(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name)) return widget;
    }
    return nullptr;
}

void UiTest::SetUp() {
    // A name the program offers by itself (C:\KORVANT.CFG) is a file here, never elsewhere.
    QDir::setCurrent(QString::fromStdString(dir.path()));
    program = start_program(dialogs.provider(), [this] { ++ended; });
}

// The program goes first, while the dialogs and the directory still exist. An answer left over
// means that an expected box did not appear.
void UiTest::TearDown() {
    program.reset();
    EXPECT_TRUE(dialogs.answers.empty()) << "answers left over";
    EXPECT_TRUE(dialogs.choices.empty()) << "choices left over";
}

void UiTest::click(const char* window, const char* name) {
    auto* button = find_control<QAbstractButton>(window, name);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible()) << name << " is not showing";
    // A check box or an option button takes a click on its mark or its caption, not beside them.
    const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, marked ? QPoint(6, button->height() / 2) : button->rect().center());
}

// Clicks only when the state differs, as a click on a check box that is already right would undo
// it.
void UiTest::check(const char* window, const char* name, bool checked) {
    auto* box = find_control<QAbstractButton>(window, name);
    ASSERT_TRUE(box);
    if (box->isChecked() != checked) click(window, name);
    EXPECT_EQ(box->isChecked(), checked) << name;
}

void UiTest::type_into(const char* name, const QString& text) {
    auto* box = find_control<QLineEdit>("Form1", name);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Character by character, as typed; also those no key of a US keyboard makes.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(box->text(), text);
}

void UiTest::read_config(const std::string& path) {
    dialogs.answers.push_back(QString::fromStdString(path));
    click("Form1", "READCONFIG");
}

std::string UiTest::write_config(const std::string& name) {
    dialogs.answers.push_back(QString::fromStdString(file(name)));
    // Queued only when the question will come, since an unused choice would fail TearDown.
    if (testsupport::file_exists(file(name))) dialogs.choices.push_back(QMessageBox::Yes);  // replace it
    click("Form2", "WRITECONFIG");
    // After a failed write this gives the old file's bytes, or an empty string if there was none.
    return testsupport::file_exists(file(name)) ? testsupport::read_file(file(name)) : std::string();
}

std::vector<std::string> checked_names(const char* window) {
    std::vector<std::string> names;
    for (QAbstractButton* button : find_window(window)->findChildren<QAbstractButton*>()) {
        if (button->isChecked()) names.push_back(button->objectName().toStdString());
    }
    // Sorted by name, so expectations do not depend on the order of the widgets.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace korwin::testing_ui
