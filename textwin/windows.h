#pragma once
// Windows: a stack of overlapping rectangles on the screen, each with its own border, title,
// shadow, cursor and attributes. Only the top one (win_active) is worked on, and only it can be
// closed; closing brings back exactly what lay beneath. Positions are relative to the interior.
#include <cstdint>

#include "textwin/video.h"

namespace textwin {

// Status of the last kit operation, for the whole kit.
enum : int16_t {
    WS_OK = 0,
    WS_ESCAPE = 1,        // the user pressed Esc
    WS_NO_MEMORY = 2,     // no room for a record or buffer
    WS_NO_WINDOW = 4,     // no window is open
    WS_BAD_POSITION = 5,  // a position outside the interior, or a window with no room inside
    WS_BAD_MASK = 6,      // a field's format mask is not valid
    WS_NO_FIELDS = 7,     // the form has no fields
    WS_TOO_LONG = 8,      // the text does not fit
    WS_BAD_STYLE = 9,     // border style outside 0-5
    WS_NO_BORDER = 10,    // the active window has no border
    WS_NO_FORM = 19,      // no form begun on the active window
    WS_NO_HELP = 20,      // no help facility is set up
    WS_HELP_FULL = 21,    // the help-category stack is full
    WS_HELP_EMPTY = 22,   // the help-category stack is empty
};

enum : int16_t {
    BORDER_SINGLE = 0,
    BORDER_DOUBLE = 1,
    BORDER_SINGLE_ACROSS = 2,  // single across, double down
    BORDER_DOUBLE_ACROSS = 3,  // double across, single down
    BORDER_BLOCK = 4,
    BORDER_NONE = 5,
};

// Title positions for win_title; any other value places it right.
enum : int16_t { TITLE_LEFT = 1, TITLE_CENTRED = 2, TITLE_RIGHT = 3 };

// Per style: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
extern const uint8_t border_styles[6][8];

struct FormRecord;  // the form layer's record

struct WindowRecord {
    WindowRecord* below;  // the window beneath; none for the first
    WindowRecord* above;  // the window on top; none for the active one
    FormRecord* form;     // the form begun on this window (owned by the form layer)
    SaveBuffer* saved;    // the screen under the window before it opened
    Cell* shadow;         // what the shadow covers; none without a shadow
    const char* title;    // the caller's text, not copied; only its presence is used later
    int16_t handle;
    int16_t help;                      // help category handed to help_category when this window is revealed
    uint8_t top, left, bottom, right;  // screen rectangle, border included
    uint8_t style;
    uint8_t attr;         // interior colour for opening, clearing and scrolling (mapped)
    uint8_t border_attr;  // (mapped)
    uint8_t border;       // border width: 1, or 0 for style 5
    uint8_t row, col;     // the window cursor, screen coordinates
    uint8_t text_attr;    // attribute for cursor-driven output (mapped)
    uint8_t title_pos;
    uint8_t title_attr;   // (mapped)
    uint8_t shadow_attr;  // (mapped); 0xFF without a shadow
};

extern WindowRecord* win_active;
extern int16_t win_last_handle;
extern int16_t win_status;
extern int16_t win_count;
extern uint8_t fill_char;

// The interior of a window in screen coordinates, for the layers above.
inline int interior_top(const WindowRecord& w) { return w.top + w.border; }
inline int interior_left(const WindowRecord& w) { return w.left + w.border; }
inline int interior_bottom(const WindowRecord& w) { return w.bottom - w.border; }
inline int interior_right(const WindowRecord& w) { return w.right - w.border; }
// Whether the window has an interior cell at all: a bordered window two rows or two columns
// wide is all border.
inline bool interior_has_room(const WindowRecord& w) {
    return interior_bottom(w) >= interior_top(w) && interior_right(w) >= interior_left(w);
}
// Whether window position (row, col) lies inside the interior.
inline bool win_position_valid(const WindowRecord& w, int row, int col) {
    return row >= 0 && row <= interior_bottom(w) - interior_top(w) && col >= 0 &&
           col <= interior_right(w) - interior_left(w);
}
// Stores a status and returns it: every kit operation ends through this.
inline int16_t win_set_status(int16_t status) { return win_status = status; }

void box_draw(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t attr);

// Returns the new window's handle (1 or more), or 0 on failure.
int16_t win_open(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t border_attr,
                 int16_t attr);
int16_t win_close();
int16_t win_close_all();

int16_t win_title(const char* text, int16_t position, int16_t attr);
int16_t win_shadow(int16_t attr);
int16_t win_shadow_remove();

int16_t win_goto(int16_t row, int16_t col);
int16_t win_get_cursor(int16_t* row, int16_t* col);
int16_t win_put_char(int16_t row, int16_t col, int16_t attr, int16_t ch);
int16_t win_print_at(int16_t row, int16_t col, int16_t attr, const char* text);
int16_t win_print_centred(int16_t row, int16_t attr, const char* text);
// win_border_text's border: the top one, or (any non-zero value) the bottom one.
enum : int16_t { EDGE_TOP = 0, EDGE_BOTTOM = 1 };
// On the bottom border (bottom non-zero) or the top one, from screen column left + offset.
int16_t win_border_text(const char* text, int16_t bottom, int16_t offset, int16_t attr);

}  // namespace textwin
