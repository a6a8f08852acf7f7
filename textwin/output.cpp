/*
 * Writes characters into the active window and clears or scrolls its interior. A character is
 * worked out on a local copy of the cursor: output_byte applies it, output_settle wraps and
 * scrolls until the position is inside the interior again, and only then is the copy stored in the
 * window record and the screen cursor moved. The clearing functions write cells directly and so
 * bypass wrapping and scrolling. Results travel through win_status as well as the return value.
 */
#include "textwin/output.h"

#include <algorithm>

#include "textwin/output_steps.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {

// Callers use the result as a condition, which relies on WS_OK being 0.
int16_t output_window_status(const WindowRecord* w) {
    if (w == nullptr) return WS_NO_WINDOW;
    // Its cursor would stand on the border, and the text would overwrite it.
    return interior_has_room(*w) ? WS_OK : WS_BAD_POSITION;
}

// May leave the position past the right edge or one row below the bottom, so output_settle must
// run before it is stored or used for another byte.
void output_byte(const WindowRecord& w, TextCursor& at, uint8_t ch) {
    switch (ch) {
    case 7: sound_bell(); break;
    case 8:
        // Backspace only moves, it erases nothing. From the left edge it goes to the end of the
        // row above; in the top left corner it stays put.
        if (at.row == interior_top(w) && at.col == interior_left(w)) break;
        if (at.col == interior_left(w)) {
            at.col = interior_right(w);
            --at.row;
        } else {
            --at.col;
        }
        break;
    case 9: {
        const int x = at.col - interior_left(w);
        // tab_next counts from the interior's first column, so only the distance is added to the
        // screen column. With tab_width 8, x = 5 gives 8 - 5 = 3 columns.
        at.col += tab_next(static_cast<int16_t>(x), tab_width) - x;
        break;
    }
    case 10:
        ++at.row;
        at.col = interior_left(w);
        break;
    case 13: at.col = interior_left(w); break;
    default: screen_put_cell(static_cast<int16_t>(at.row), static_cast<int16_t>(at.col), w.text_attr, ch); ++at.col;
    }
}

// The column goes first, since a wrap adds a row that may then need the scroll. One scroll is
// enough because a single byte moves down at most one row.
void output_settle(const WindowRecord& w, TextCursor& at) {
    if (at.col > interior_right(w)) {
        at.col = interior_left(w);
        ++at.row;
    }
    if (at.row > interior_bottom(w)) {
        // Scrolls win_active, not w, so w must be the active window. The row steps back to stay on
        // the bottom line.
        win_scroll(1);
        --at.row;
    }
}

int16_t win_putch(int16_t ch) {
    WindowRecord* w = win_active;
    if (const int16_t status = output_window_status(w)) return win_set_status(status);
    TextCursor at = cursor_of(*w);
    output_byte(*w, at, static_cast<uint8_t>(ch));
    output_settle(*w, at);
    store_cursor(*w, at);
    cursor_set_pos(w->row, w->col);
    return win_set_status(WS_OK);
}

int16_t win_putch_repeat(int16_t ch, int16_t count) {
    if (win_active == nullptr) return win_set_status(WS_NO_WINDOW);
    // A failing call does not stop the loop, and a negative count acts like 0.
    for (int i = 0; i < count; ++i) win_putch(ch);
    return win_status;
}

int16_t win_text_attr(int16_t attr) {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    w->text_attr = attr_map(attr);
    return win_set_status(WS_OK);
}

int16_t win_clear(int16_t attr) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    screen_fill(static_cast<int16_t>(interior_top(*w)), static_cast<int16_t>(interior_left(*w)),
                static_cast<int16_t>(interior_bottom(*w)), static_cast<int16_t>(interior_right(*w)), fill_char, attr);
    win_goto(0, 0);
    return win_set_status(WS_OK);
}

int16_t win_clear_eol() {
    const WindowRecord* w = win_active;
    if (const int16_t status = output_window_status(w)) return win_set_status(status);
    for (int c = w->col; c <= interior_right(*w); ++c)
        screen_put_cell(w->row, static_cast<int16_t>(c), w->text_attr, fill_char);
    return win_set_status(WS_OK);
}

int16_t win_clear_eos() {
    const WindowRecord* w = win_active;
    if (const int16_t status = output_window_status(w)) return win_set_status(status);
    // The record holds screen positions but win_goto takes interior ones: with the interior's top
    // at 5, screen row 7 becomes 2. Saved here because the loop below moves the cursor.
    const auto r0 = static_cast<int16_t>(w->row - interior_top(*w));
    const auto c0 = static_cast<int16_t>(w->col - interior_left(*w));
    win_clear_eol();
    for (int r = r0 + 1; r <= interior_bottom(*w) - interior_top(*w); ++r) {
        win_goto(static_cast<int16_t>(r), 0);
        win_clear_eol();
    }
    win_goto(r0, c0);
    return win_set_status(WS_OK);
}

int16_t win_scroll(int16_t lines) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    // Nothing to move for no lines (the PC's scroll call would blank the whole rectangle instead).
    if (lines > 0) {
        const int height = w->bottom - w->top + 1;
        screen_scroll_up(static_cast<int16_t>(std::min<int>(lines, height)), w->attr,
                         static_cast<int16_t>(interior_top(*w)), static_cast<int16_t>(interior_left(*w)),
                         static_cast<int16_t>(interior_bottom(*w)), static_cast<int16_t>(interior_right(*w)));
    }
    return win_set_status(WS_OK);
}

int16_t tab_next(int16_t x, int16_t w) {
    // Stops less than one column apart make no sense; the next column is the next stop then.
    if (w <= 0) return static_cast<int16_t>(x + 1);
    // For w = 8, x = 5 gives 13 - 5 = 8, and x = 8 gives 16 - 0 = 16, so a column already on a
    // stop moves to the next one.
    const int next = x + w;
    return static_cast<int16_t>(next - next % w);
}

}  // namespace textwin
