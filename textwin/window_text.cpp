// Positions and text inside the active window and on its border.
#include <algorithm>
#include <cstring>

#include "textwin/alloc.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// First border column of the title for a text of n characters over w border columns.
int title_start(int first, int w, int n, int16_t position) {
    // A border column is left free beside the text while there is room. With w = 10 and n = 4,
    // left gives first + 1, centred first + 3 and right first + 5, which ends one column short of
    // the last. A text longer than w starts at first in each case.
    switch (position) {
    case TITLE_LEFT: return n <= w - 3 ? first + 1 : first;
    case TITLE_CENTRED: return n <= w - 2 ? first + w / 2 - n / 2 : first;
    default: {
        int d = w - n;
        if (d > 2) --d;
        return n <= w ? first + d : first;
    }
    }
}

int text_length(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

int16_t win_title(const char* text, int16_t position, int16_t attr) {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    const uint8_t a = attr_map(attr);
    const bool drawn = text != nullptr && w->border != 0;
    // The corners are not part of the title's room: a window from column 0 to 79 has first = 1 and
    // width = 78.
    const int first = w->left + 1;
    const int width = w->right - w->left - 1;
    const int n = drawn ? text_length(text) : 0;
    // The cut copy is made before anything is wiped, so a failure leaves screen and record as they were.
    char* cut = nullptr;
    if (drawn) {
        cut = static_cast<char*>(kit_alloc(static_cast<std::size_t>(std::max(n, width)) + 1));
        if (cut == nullptr) return win_set_status(WS_NO_MEMORY);
        // The copy keeps the shorter of text and width, so 100 characters over 78 columns keep 78.
        // title_start still gets the full n, and for such a text it returns first.
        const int kept = std::clamp(width, 0, n);
        std::memcpy(cut, text, static_cast<std::size_t>(kept));
        cut[kept] = '\0';
    }
    // Redrawing the border wipes the old title, so it must come before the new one is written. A
    // first title has nothing to wipe and skips it, which also spares any text win_border_text put
    // there.
    if (w->border != 0 && (text == nullptr || w->title != nullptr))
        box_draw(w->top, w->left, w->bottom, w->right, w->style, w->border_attr);
    if (drawn) {
        screen_put_string(w->top, static_cast<int16_t>(title_start(first, width, n, position)), a, cut);
        kit_free(cut);
    }
    // The record is updated even on a borderless window, where nothing was drawn. A null text
    // clears it, so the next title needs no redraw.
    w->title = text;
    w->title_pos = static_cast<uint8_t>(position);
    w->title_attr = a;
    return win_set_status(WS_OK);
}

int16_t win_goto(int16_t row, int16_t col) {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    if (!win_position_valid(*w, row, col)) return win_set_status(WS_BAD_POSITION);
    // The record holds screen coordinates, which win_close uses to put the cursor back when this
    // window is uncovered. With top 5 and a border of 1, window row 2 is stored as 8.
    w->row = static_cast<uint8_t>(interior_top(*w) + row);
    w->col = static_cast<uint8_t>(interior_left(*w) + col);
    cursor_set_pos(w->row, w->col);
    return win_set_status(WS_OK);
}

int16_t win_get_cursor(int16_t* row, int16_t* col) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    int16_t r = 0, c = 0;
    // The position comes from cursor_get_pos, not from the record, so a cursor that was moved
    // without win_goto can give values outside the interior, even negative ones.
    cursor_get_pos(&r, &c);
    *row = static_cast<int16_t>(r - interior_top(*w));
    *col = static_cast<int16_t>(c - interior_left(*w));
    return win_set_status(WS_OK);
}

int16_t win_put_char(int16_t row, int16_t col, int16_t attr, int16_t ch) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    if (!win_position_valid(*w, row, col)) return win_set_status(WS_BAD_POSITION);
    // The window's own cursor stays where it was; only win_goto among these functions moves it.
    screen_put_cell(static_cast<int16_t>(interior_top(*w) + row), static_cast<int16_t>(interior_left(*w) + col), attr,
                    ch);
    return win_set_status(WS_OK);
}

int16_t win_print_at(int16_t row, int16_t col, int16_t attr, const char* text) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    if (!win_position_valid(*w, row, col)) return win_set_status(WS_BAD_POSITION);
    const auto r = static_cast<int16_t>(interior_top(*w) + row);
    const int c = interior_left(*w) + col;
    // Both ends count: from column 70 to an interior that ends at 78 there is room for 9
    // characters. The position check above guarantees at least 1.
    const int room = interior_right(*w) - c + 1;
    if (text_length(text) <= room) {
        screen_put_string(r, static_cast<int16_t>(c), attr, text);
        return win_set_status(WS_OK);
    }
    // A text that is too long is still shown as far as it fits, and the status tells the caller it
    // was cut. The cast to uint8_t keeps characters above 0x7F from turning negative where char is
    // signed.
    for (int i = 0; i < room; ++i) screen_put_cell(r, static_cast<int16_t>(c + i), attr, static_cast<uint8_t>(text[i]));
    return win_set_status(WS_TOO_LONG);
}

int16_t win_print_centred(int16_t row, int16_t attr, const char* text) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    // Column 0 stands in for the column, which is not known yet; this checks the row and that the
    // interior is not empty.
    if (!win_position_valid(*w, row, 0)) return win_set_status(WS_BAD_POSITION);
    const int width = interior_right(*w) - interior_left(*w) + 1;
    const int n = text_length(text);
    // Unlike win_print_at, a text that is too wide is refused whole, with nothing drawn. Otherwise
    // a width of 20 and 5 characters start at interior column 10 - 2 = 8.
    if (n > width) return win_set_status(WS_TOO_LONG);
    screen_put_string(static_cast<int16_t>(interior_top(*w) + row),
                      static_cast<int16_t>(interior_left(*w) + width / 2 - n / 2), attr, text);
    return win_set_status(WS_OK);
}

int16_t win_border_text(const char* text, int16_t bottom, int16_t offset, int16_t attr) {
    const WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    if (w->border == 0) return win_set_status(WS_NO_BORDER);
    // This is the last screen column the text would cover: left 10, offset 2 and 5 characters give
    // 16. A text may run as far as the right corner. Nothing is recorded, so a later border redraw
    // by win_title wipes it.
    const auto reach = static_cast<uint16_t>(text_length(text) + w->left + offset - 1);
    if (reach > w->right) return win_set_status(WS_TOO_LONG);
    screen_put_string(bottom != 0 ? w->bottom : w->top, static_cast<int16_t>(w->left + offset), attr, text);
    return win_set_status(WS_OK);
}

}  // namespace textwin
