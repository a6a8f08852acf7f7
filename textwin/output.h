#pragma once
// Cursor-driven output on the active window: characters go to the window cursor in the window's
// text attribute, the cursor moves on, wraps at the interior's right edge and scrolls the interior
// past its bottom. With no window open every operation sets and returns WS_NO_WINDOW.
#include <cstdint>

namespace textwin {

// Distance between tab stops, counted from the interior's first column.
extern uint8_t tab_width;

// One character at the cursor; 7, 8, 9, 10 and 13 act as bell, backspace, tab, line feed and
// carriage return, every other byte (ESC included) is written.
int16_t win_putch(int16_t ch);
// win_putch count times; returns the status the last one left (unchanged when count is 0).
int16_t win_putch_repeat(int16_t ch, int16_t count);
// Text at the cursor, with control characters and escape sequences: ESC + and ESC -
// (attribute up/down), ESC A/B/F a (attribute, background, foreground from a), ESC I, ESC L, ESC X
// (intensity, blink, reverse), ESC C n and ESC R n (column, row), ESC D ch n (repeat),
// ESC E L/S/W (clear to end of line, of window, whole window). Argument bytes are signed.
int16_t win_print_coded(const char* text);
int16_t win_text_attr(int16_t attr);
// Blanks the interior in attr and homes the cursor; text_attr stays.
int16_t win_clear(int16_t attr);
// From the cursor to the end of its row, and to the end of the interior, in text_attr; the cursor stays.
int16_t win_clear_eol();
int16_t win_clear_eos();
// Moves the interior up; freed lines blank in the window attribute.
int16_t win_scroll(int16_t lines);
// The next tab stop strictly after column x for stops every w columns.
int16_t tab_next(int16_t x, int16_t w);

}  // namespace textwin
