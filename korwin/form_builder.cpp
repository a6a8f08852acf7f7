#include "korwin/form_builder.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "korwin/look.h"
#include "korwin/window_place.h"

namespace korwin {
namespace {

QRect pixels(Twips place) {
    return {to_pixels(place.left), to_pixels(place.top), to_pixels(place.width), to_pixels(place.height)};
}

}  // namespace

QMargins frame_margins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (handle && !handle->frameMargins().isNull()) return handle->frameMargins();
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != handle && other->isVisible() && !other->frameMargins().isNull()) return other->frameMargins();
    }
    return {};
}

void FormWindow::set_tab_order(TabStops stops) {
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    tab_order_.clear();
    for (const auto& stop : stops) tab_order_.push_back(stop.second);
    for (std::size_t i = 1; i < tab_order_.size(); ++i) QWidget::setTabOrder(tab_order_[i - 1], tab_order_[i]);
}

void FormWindow::stand_where(const FormWindow& other) {
    const QWindow* handle = other.windowHandle();
    const QPoint frame = handle ? handle->framePosition() : other.pos();
    place = frame;
    if (placing_ == Placing::before_first_show) return;
    requested_ = best_place();
    move(requested_);
    // Shown again, the frame may land off the place asked for: corrected as at the first show.
    if (windowHandle() && placing_ == Placing::done) {
        placing_ = Placing::until_exposed;
        corrections_left_ = 3;
        windowHandle()->installEventFilter(this);
    }
}

QWidget* FormWindow::first_tab_stop() const {
    const auto stop = std::find_if(tab_order_.begin(), tab_order_.end(), [this](QWidget* control) {
        return (control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(this);
    });
    return stop == tab_order_.end() ? nullptr : *stop;
}

QPoint FormWindow::best_place() const {
    const QScreen* on = screen();
    if (!on) return place;
    QRect clear;
    for (const QPointer<QWidget>& control : keep_clear) {
        if (control && control->isVisible()) clear |= QRect(control->mapToGlobal(QPoint()), control->size());
    }
    return place_window(place, size().grownBy(frame_margins(this)), on->availableGeometry(), clear);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (on_close && !on_close())
        event->ignore();
    else
        event->accept();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (on_resize) on_resize(event->size());
}

void FormWindow::setVisible(bool visible) {
    const bool first = visible && placing_ == Placing::before_first_show;
    if (first) {
        // Moved before it exists, a window has its frame put there, where the window manager adds one.
        requested_ = best_place();
        move(requested_);
        if (QWidget* stop = first_tab_stop()) stop->setFocus();
    }
    QWidget::setVisible(visible);
    if (first) {
        placing_ = Placing::until_exposed;
        windowHandle()->installEventFilter(this);
    }
}

void FormWindow::settle() {
    QWindow* handle = windowHandle();
    const QPoint best = best_place();
    const QPoint frame = handle->frameGeometry().topLeft();
    if (frame == best || corrections_left_ == 0) {
        placing_ = Placing::done;
        handle->removeEventFilter(this);
        return;
    }
    --corrections_left_;
    // A window manager may put the frame a little off the place asked for; asked again, it does so again.
    requested_ = best - (frame - requested_);
    handle->setFramePosition(requested_);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle()) return false;
    // Once the window is on the screen, its frame (where there is one) has its size, and the
    // windows to keep clear have theirs.
    if (event->type() == QEvent::Expose && placing_ == Placing::until_exposed) {
        placing_ = Placing::correcting;
        settle();
    } else if (event->type() == QEvent::Move && placing_ == Placing::correcting) {
        settle();
    }
    return false;
}

std::unique_ptr<FormWindow> make_form(const QString& name, const QString& caption, Twips place) {
    auto form = std::make_unique<FormWindow>();
    form->setObjectName(name);
    form->setWindowTitle(caption);
    form->caption = caption;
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

QPushButton* add_command_button(QWidget* form, const QString& name, const QString& caption, Twips place) {
    auto* button = add_control<QPushButton>(form, name, caption, place);
    // Outside a dialog only an auto-default button takes Enter; it also shows the heavier border
    // of the button that Enter would press.
    button->setAutoDefault(true);
    return button;
}

}  // namespace korwin
