#pragma once
// korwin_bench's watch on a widget: runs a step once the widget has been painted for the first
// time, after that paint is done.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace bench {

class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> then) : then_(std::move(then)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, std::move(then_));
            then_ = nullptr;
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace bench
