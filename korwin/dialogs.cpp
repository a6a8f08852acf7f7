#include "korwin/dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <limits>

#include "korwin/form_builder.h"

namespace korwin {
namespace {

// The box made wide enough to show all of the text offered in `field` (a name about to be
// replaced, say), as far as the screen is wide.
void fit_to_text(QInputDialog& box, QLineEdit* field) {
    const QWidget* over = box.parentWidget();
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The field's least width holds one character besides its frame and margins: room for the cursor.
    const int wanted = field->fontMetrics().horizontalAdvance(field->text()) + field->minimumSizeHint().width();
    // Beside the field: the box's margins and its frame.
    const QStyle* style = box.style();
    const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box) +
                        style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box);
    const QMargins frame = frame_margins(&box);
    const int room = screen->availableGeometry().width() - margins - frame.left() - frame.right();
    field->setMinimumWidth(std::max(field->sizeHint().width(), std::min(wanted, room)));
}

// Names complete as they are typed, from the file system.
void complete_file_names(QLineEdit* field) {
    auto* files = new QFileSystemModel(field);
    files->setRootPath(QString());
    files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    auto* completer = new QCompleter(files, field);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    field->setCompleter(completer);
}

}  // namespace

Dialogs standard_dialogs() {
    return {
        .ask =
            [](const QString& title, const QString& prompt, const QString& text) {
                QInputDialog box(QApplication::activeWindow());
                box.setWindowTitle(title);
                box.setLabelText(prompt);
                box.setTextValue(text);
                // A file name has no length limit of its own.
                for (QLineEdit* field : box.findChildren<QLineEdit*>()) {
                    field->setMaxLength(std::numeric_limits<int>::max());
                    fit_to_text(box, field);
                    complete_file_names(field);
                }
                return box.exec() == QDialog::Accepted ? box.textValue() : QString();
            },
        .tell =
            [](QMessageBox::Icon icon, const QString& title, const QString& text) {
                QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
                box.exec();
            },
        .choose =
            [](const QString& title, const QString& text, QMessageBox::StandardButtons buttons) {
                QMessageBox box(QMessageBox::Question, title, text, buttons, QApplication::activeWindow());
                const int answer = box.exec();
                // Esc gives the escape button; a box closed otherwise gives no standard button.
                if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(answer)))
                    return static_cast<QMessageBox::StandardButton>(answer);
                return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
            },
    };
}

}  // namespace korwin
