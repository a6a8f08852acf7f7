#pragma once
// The modal boxes the editor asks and tells through; tests put scripted ones in their place.
#include <QMessageBox>
#include <QString>

#include <functional>

namespace korwin {

struct Dialogs {
    // An input box for a file name with OK and Cancel, its field filled with `text`; Cancel gives empty text.
    std::function<QString(const QString& title, const QString& prompt, const QString& text)> ask;
    // A message box with one OK button.
    std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)> tell;
    // A question box with `buttons`; Esc and the window's close give Cancel (or No where there is no Cancel).
    std::function<QMessageBox::StandardButton(const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        choose;
};

// QInputDialog (completing file names as they are typed) and QMessageBox over the active window.
Dialogs standard_dialogs();

}  // namespace korwin
