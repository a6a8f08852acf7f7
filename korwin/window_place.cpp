#include "korwin/window_place.h"

#include <algorithm>
#include <array>
#include <limits>

namespace korwin {
namespace {

// `point` moved into `corners` (the top left corners allowed) by the shortest way.
QPoint clamp(QPoint point, QRect corners) {
    return {std::clamp(point.x(), corners.left(), corners.right()),
            std::clamp(point.y(), corners.top(), corners.bottom())};
}

long long distance2(QPoint a, QPoint b) {
    const long long dx = a.x() - b.x();
    const long long dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

}  // namespace

QPoint place_window(QPoint designed, QSize size, QRect screen, QRect keep_clear) {
    if (screen.contains(QRect(designed, size))) return designed;
    // The corners that keep the window on the screen (or as far on as it fits).
    const QRect corners(screen.left(), screen.top(), std::max(1, screen.width() - size.width() + 1),
                        std::max(1, screen.height() - size.height() + 1));
    const QPoint nearest = clamp(designed, corners);
    if (keep_clear.isEmpty() || !QRect(nearest, size).intersects(keep_clear)) return nearest;
    // Beside keep_clear on one of its four sides: each side leaves a band of corners.
    const std::array<QRect, 4> beside = {
        QRect(QPoint(corners.left(), corners.top()), QPoint(keep_clear.left() - size.width(), corners.bottom())),
        QRect(QPoint(keep_clear.right() + 1, corners.top()), corners.bottomRight()),
        QRect(QPoint(corners.left(), corners.top()), QPoint(corners.right(), keep_clear.top() - size.height())),
        QRect(QPoint(corners.left(), keep_clear.bottom() + 1), corners.bottomRight()),
    };
    QPoint best = nearest;
    long long best_distance = std::numeric_limits<long long>::max();
    for (const QRect& band : beside) {
        if (!band.isValid()) continue;  // no room on that side (& would turn the band round)
        const QRect allowed = band & corners;
        if (allowed.isEmpty()) continue;
        const QPoint candidate = clamp(designed, allowed);
        if (distance2(candidate, designed) < best_distance) {
            best = candidate;
            best_distance = distance2(candidate, designed);
        }
    }
    return best;
}

}  // namespace korwin
