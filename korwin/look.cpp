/*
 * Sets the application's icon, style and quit rule, and colours single widgets through their
 * palettes. The paint functions change a copy of the widget's palette and set it back, so the
 * roles they do not name keep their colours. A text box is the one widget whose colour changes
 * later, as the focus comes and goes.
 */
#include "korwin/look.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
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

// The suite's icon (dist/korwin.svg), drawn here: the platform may have no SVG reader, and the
// icon theme has it only once the package is installed.
QIcon painted_icon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1a, 0x2f, 0x8a);
    const QColor white(0xe8, 0xec, 0xff);
    const QColor yellow(0xf4, 0xd2, 0x3c);
    const QColor cyan(0x2b, 0xb3, 0xc0);
    p.setPen(QPen(QColor(0x0c, 0x1a, 0x55), 2));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 7, 7);
    p.setPen(QPen(white, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 9, 46, 46));
    p.drawRect(QRectF(12, 12, 40, 40));
    p.setPen(Qt::NoPen);
    // Blue over the top edges of both frames, at y 9 and 12, opens a gap from x 18 to 46 for the
    // yellow bar drawn next.
    p.fillRect(QRectF(18, 8, 28, 5), blue);
    p.setBrush(yellow);
    p.drawRoundedRect(QRectF(20, 9.2, 24, 2.6), 1, 1);
    p.setBrush(white);
    for (const QRectF& label : {QRectF(16, 19, 18, 3), QRectF(16, 30.5, 14, 3), QRectF(16, 42, 20, 3)})
        p.drawRoundedRect(label, 1, 1);
    p.setBrush(cyan);
    // Each box is centred on its label: the first label runs from y 19 to 22 and its box from 16
    // to 25, both with their middle at 20.5.
    for (const double y : {16.0, 27.5, 39.0}) p.drawRoundedRect(QRectF(38, y, 9, 9), 1, 1);
    p.setPen(QPen(yellow, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const double y : {20.6, 43.6}) p.drawPolyline(QPolygonF({{39.8, y}, {42.1, y + 2.4}, {45.7, y - 2.6}}));
    p.drawLine(QPointF(40.5, 32), QPointF(44.5, 32));
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

void apply_look() {
    // "Windows" draws the bevels of the 3-D control pack; Fusion is the fallback of every Qt build.
    for (const char* name : {"Windows", "Fusion"}) {
        // create() gives null for a style this Qt lacks, and the loop tries the next name.
        // setStyle() takes ownership of the style made.
        if (QStyle* style = QStyleFactory::create(name)) {
            QApplication::setStyle(style);
            return;
        }
    }
}

}  // namespace

void prepare_application() {
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon::fromTheme("korwin", painted_icon()));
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

// The box is also the context of the connection below, so the connection ends with the box and the
// lambda is not called with a dead pointer.
void paint_text_box(QLineEdit* box) {
    set_colour(box, QPalette::Base, kFormGrey);
    // The grey box shows little of the focus but a thin cursor: it turns white while it has it.
    QObject::connect(qApp, &QApplication::focusChanged, box, [box](const QWidget* old, const QWidget* now) {
        // The signal tells of focus changes in the whole application, so those that do not touch
        // this box are passed over. When the focus goes to no widget at all, `now` is null and the
        // box turns grey.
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
