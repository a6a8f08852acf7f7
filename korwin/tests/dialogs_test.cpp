// The real input and message boxes: their titles, texts, icons and buttons, and what they give.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "korwin/dialogs.h"
#include "tests/support/temp_dir.h"

namespace korwin {
namespace {

QStringList button_texts(QWidget* box) {
    QStringList texts;
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) texts.push_back(button->text().remove('&'));
    texts.sort();
    return texts;
}

// Runs `answer` on the modal box that `open` shows, once it shows.
void with_modal_box(const std::function<void(QWidget*)>& answer, const std::function<void()>& open) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        EXPECT_TRUE(box);
        if (box) answer(box);
        answered = true;
    });
    open();
    EXPECT_TRUE(answered);
}

TEST(StandardDialogs, TheInputBoxGivesTheTextOnOkAndNothingOnCancel) {
    const Dialogs dialogs = standard_dialogs();
    for (const bool ok : {true, false}) {
        QString answer = "unset";
        with_modal_box(
            [ok](QWidget* widget) {
                auto* box = qobject_cast<QInputDialog*>(widget);
                ASSERT_TRUE(box);
                EXPECT_EQ(box->windowTitle(), "Save");
                EXPECT_EQ(box->labelText(), "Save Korvant config file as:");
                EXPECT_EQ(box->textValue(), "C:\\KORVANT.CFG");
                EXPECT_EQ(button_texts(box), (QStringList{"Cancel", "OK"}));
                auto* field = box->findChild<QLineEdit*>();
                ASSERT_TRUE(field);
                // A screen reader speaks the prompt for the field.
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
                ASSERT_TRUE(accessible);
                EXPECT_EQ(accessible->text(QAccessible::Name), "Save Korvant config file as:");
                field->setText(QString(40000, 'N'));  // no limit on a name's length
                ok ? box->accept() : box->reject();
            },
            [&] { answer = dialogs.ask("Save", "Save Korvant config file as:", "C:\\KORVANT.CFG"); });
        EXPECT_EQ(answer, ok ? QString(40000, 'N') : QString());
    }
}

// The name offered shows whole, so the user sees which file would be replaced; a name wider than
// the screen leaves the box as wide as the screen.
TEST(StandardDialogs, TheInputBoxIsWideEnoughForTheNameOffered) {
    const Dialogs dialogs = standard_dialogs();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window the box stands over, with a frame like a page's.
    QWidget page;
    page.move(100, 100);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    struct Case {
        QString offered;
        bool fits;
    };
    const QString path = "/home/somebody/archives/converted/configuration/of/this/machine/run/KORVANT.CFG";
    for (const Case& c : {Case{"C:\\KORVANT.CFG", true}, Case{path, true}, Case{QString(500, 'W'), false}}) {
        SCOPED_TRACE(c.offered.left(20).toStdString());
        with_modal_box(
            [&](QWidget* box) {
                auto* field = box->findChild<QLineEdit*>();
                ASSERT_TRUE(field);
                EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().width();
                if (!c.fits) {
                    EXPECT_GT(box->frameGeometry().width(), screen.width() * 9 / 10);
                } else {
                    // The text starts at the field's left edge and ends before its right edge.
                    EXPECT_EQ(field->cursorPositionAt(QPoint(0, field->height() / 2)), 0);
                    EXPECT_EQ(field->cursorPositionAt(QPoint(field->width() - 1, field->height() / 2)),
                              c.offered.size());
                }
                qobject_cast<QDialog*>(box)->reject();
            },
            [&] { dialogs.ask("Save", "Save Korvant config file as:", c.offered); });
    }
}

// The Open File and Save boxes complete a path from the file system as it is typed.
TEST(StandardDialogs, TheInputBoxCompletesFileNames) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("KORVANT.CFG"), "");
    testsupport::write_file(dir.file("OTHER.CFG"), "");
    const Dialogs dialogs = standard_dialogs();
    const QString typed = QString::fromStdString(dir.file("KOR"));
    const QString answer = [&] {
        QString given;
        with_modal_box(
            [&](QWidget* box) {
                auto* field = box->findChild<QLineEdit*>();
                ASSERT_TRUE(field);
                QCompleter* completer = field->completer();
                ASSERT_TRUE(completer);
                box->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(box));
                field->setFocus();
                EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
                field->clear();
                // At a typist's pace: the file system model reads a folder while the next keys come.
                for (QChar c : typed) {
                    QTest::keyClick(field, c.toLatin1());
                    QTest::qWait(20);
                }
                EXPECT_TRUE(QTest::qWaitFor([&] { return completer->completionCount() == 1; }, 5000));
                EXPECT_EQ(completer->currentCompletion(), QString::fromStdString(dir.file("KORVANT.CFG")));
                // Taking the completion from its list, as Enter on the list's row does.
                QAbstractItemView* popup = completer->popup();
                if (popup && popup->isVisible()) {
                    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
                    QTest::keyClick(popup, Qt::Key_Return);
                }
                EXPECT_EQ(field->text(), QString::fromStdString(dir.file("KORVANT.CFG")));
                qobject_cast<QDialog*>(box)->accept();
            },
            [&] { given = dialogs.ask("Open File", "Enter full path + filename of Korvant.Cfg", QString()); });
        return given;
    }();
    EXPECT_EQ(answer, QString::fromStdString(dir.file("KORVANT.CFG")));
}

TEST(StandardDialogs, TheMessageBoxHasItsTitleTextIconAndOneOk) {
    const Dialogs dialogs = standard_dialogs();
    with_modal_box(
        [](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), "STOP");
            EXPECT_EQ(box->text(), "No such file found");
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        },
        [&] { dialogs.tell(QMessageBox::Warning, "STOP", "No such file found"); });
}

}  // namespace
}  // namespace korwin
