#pragma once
// The character steps shared by win_putch and win_print_coded (inside the kit only).
#include <cstdint>

#include "textwin/windows.h"

namespace textwin {

// A window cursor in screen coordinates, wide enough to step past the interior before settling.
struct TextCursor {
    int row;
    int col;
};

inline TextCursor cursor_of(const WindowRecord& w) { return {w.row, w.col}; }
inline void store_cursor(WindowRecord& w, TextCursor at) {
    w.row = static_cast<uint8_t>(at.row);
    w.col = static_cast<uint8_t>(at.col);
}

// Whether cursor-driven output can go to the active window: WS_NO_WINDOW without one,
// WS_BAD_POSITION when it has no interior cell for the cursor to stand on, else WS_OK.
int16_t output_window_status(const WindowRecord* w);

// Acts on one byte at the cursor: a control moves it (or rings), any other byte is written.
void output_byte(const WindowRecord& w, TextCursor& at, uint8_t ch);
// Wraps past the last column and scrolls past the last row.
void output_settle(const WindowRecord& w, TextCursor& at);

}  // namespace textwin
