#include "korwin/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <limits>

namespace korwin {

Dialogs standard_dialogs() {
    return {
        .ask =
            [](const QString& title, const QString& prompt, const QString& text) {
                QInputDialog box(QApplication::activeWindow());
                box.setWindowTitle(title);
                box.setLabelText(prompt);
                box.setTextValue(text);
                // A file name has no length limit of its own.
                for (QLineEdit* field : box.findChildren<QLineEdit*>()) field->setMaxLength(std::numeric_limits<int>::max());
                return box.exec() == QDialog::Accepted ? box.textValue() : QString();
            },
        .tell =
            [](QMessageBox::Icon icon, const QString& title, const QString& text) {
                QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
                box.exec();
            },
    };
}

}  // namespace korwin
