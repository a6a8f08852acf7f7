#include "korwin/form_builder.h"

#include <QCloseEvent>
#include <QScreen>

#include <algorithm>

#include "korwin/look.h"

namespace korwin {
namespace {

QRect pixels(Twips place) {
    return {to_pixels(place.left), to_pixels(place.top), to_pixels(place.width), to_pixels(place.height)};
}

}  // namespace

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (on_close) on_close();
}

// The window's frame is known once it is about to show. The list window's designed place lies
// far to the right, partly off many screens.
void FormWindow::showEvent(QShowEvent*) {
    if (placed_ || !screen()) return;
    placed_ = true;
    const QRect free = screen()->availableGeometry();
    const QSize frame = frameGeometry().size();
    // From here on move() places the frame.
    move(std::max(free.left(), std::min(place.x(), free.right() + 1 - frame.width())),
         std::max(free.top(), std::min(place.y(), free.bottom() + 1 - frame.height())));
}

std::unique_ptr<FormWindow> make_form(const QString& name, const QString& caption, Twips place) {
    auto form = std::make_unique<FormWindow>();
    form->setObjectName(name);
    form->setWindowTitle(caption);
    paint_form(form.get());
    const QRect rect = pixels(place);
    // The controls are placed by hand: the form keeps its designed size.
    form->setFixedSize(rect.size());
    form->place = rect.topLeft();
    return form;
}

void place_control(QWidget* control, QWidget* container, const QString& name, Twips place) {
    control->setObjectName(name);
    const QPoint offset = container->isWindow() ? QPoint() : container->mapTo(container->window(), QPoint());
    control->setGeometry(pixels(place).translated(-offset));
}

void set_tab_order(TabStops stops) {
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

}  // namespace korwin
