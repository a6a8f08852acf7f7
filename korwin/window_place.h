#pragma once
// Where a window goes on the screen when the place it was designed for does not suit.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace korwin {

// The top left corner for a window (frame included) of `size` designed to stand at `designed`:
// there when the window then lies on `screen`; otherwise the place on the screen nearest to it
// that leaves `keep_clear` uncovered; where the screen has no such place, the one nearest to it.
QPoint place_window(QPoint designed, QSize size, QRect screen, QRect keep_clear);

}  // namespace korwin
