#include "korwin/look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>

namespace korwin {
namespace {

const QColor kFormGrey{192, 192, 192};
const QColor kLabelBlue{0, 0, 255};
const QColor kListWhite{255, 255, 255};
const QColor kListText{64, 64, 64};
const QColor kFocusedBox{255, 255, 255};

void set_colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void apply_look() {
    // "Windows" draws the bevels of the 3-D control pack; Fusion is the fallback of every Qt build.
    for (const char* name : {"Windows", "Fusion"}) {
        if (QStyle* style = QStyleFactory::create(name)) {
            QApplication::setStyle(style);
            return;
        }
    }
}

}  // namespace

void prepare_application() {
    QApplication::setQuitOnLastWindowClosed(false);
    apply_look();
}

void paint_form(QWidget* form) {
    QPalette palette = form->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) palette.setColor(role, kFormGrey);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

void paint_label(QLabel* label) { set_colour(label, QPalette::WindowText, kLabelBlue); }

void paint_text_box(QLineEdit* box) {
    set_colour(box, QPalette::Base, kFormGrey);
    // The grey box shows little of the focus but a thin cursor: it turns white while it has it.
    QObject::connect(qApp, &QApplication::focusChanged, box, [box](const QWidget* old, const QWidget* now) {
        if (old == box || now == box) set_colour(box, QPalette::Base, now == box ? kFocusedBox : kFormGrey);
    });
}

void paint_list(QWidget* list) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, kListWhite);
    palette.setColor(QPalette::Text, kListText);
    list->setPalette(palette);
}

}  // namespace korwin
