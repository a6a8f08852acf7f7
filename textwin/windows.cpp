// The window stack: opening, closing, borders and shadows.
#include "textwin/windows.h"

#include "textwin/alloc.h"
#include "textwin/help.h"

namespace textwin {

// The style number is the row index, so the rows must stay in the order of the BORDER_ values. The
// last row is all spaces: box_draw with BORDER_NONE blanks the edge.
const uint8_t border_styles[6][8] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9}, {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD}, {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF}, {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
};

// The top of a list linked through below and above, null when no window is open. win_open and
// win_close change it together with win_count.
WindowRecord* win_active = nullptr;
int16_t win_count = 0;

namespace {

constexpr uint8_t kNoShadow = 0xFF;

// Guards the index into border_styles, so it must pass before a style is used there.
bool valid_style(int16_t style) { return style >= BORDER_SINGLE && style <= BORDER_NONE; }

// The cells a shadow covers, in the shadow buffer's order: two cells right of each row below the
// top, then the row under the window, two columns further right.
template <typename Visit>
void for_each_shadow_cell(const WindowRecord& w, Visit visit) {
    for (int r = w.top + 1; r <= w.bottom; ++r)
        for (int c = w.right + 1; c <= w.right + 2; ++c) visit(static_cast<int16_t>(r), static_cast<int16_t>(c));
    for (int c = w.left + 2; c <= w.right + 2; ++c) visit(static_cast<int16_t>(w.bottom + 1), static_cast<int16_t>(c));
}

}  // namespace

void box_draw(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t attr) {
    if (!valid_style(style)) return;
    const uint8_t* c = border_styles[style];
    const uint8_t a = attr_map(attr);
    // The edges stop short of the corners, which are drawn last from their own entries. A box two
    // columns wide therefore has corners and sides but no horizontal run.
    for (int col = left + 1; col <= right - 1; ++col) {
        screen_put_cell(top, static_cast<int16_t>(col), a, c[1]);
        screen_put_cell(bottom, static_cast<int16_t>(col), a, c[6]);
    }
    for (int row = top + 1; row <= bottom - 1; ++row) {
        screen_put_cell(static_cast<int16_t>(row), left, a, c[3]);
        screen_put_cell(static_cast<int16_t>(row), right, a, c[4]);
    }
    screen_put_cell(top, left, a, c[0]);
    screen_put_cell(top, right, a, c[2]);
    screen_put_cell(bottom, left, a, c[5]);
    screen_put_cell(bottom, right, a, c[7]);
}

// Everything that can fail is done before the record joins the stack or anything is drawn, so a
// failed call leaves the screen, the stack and the handle counter as they were.
int16_t win_open(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t border_attr,
                 int16_t attr) {
    if (!valid_style(style)) {
        win_set_status(WS_BAD_STYLE);
        return 0;
    }
    const int b = style == BORDER_NONE ? 0 : 1;
    // A bordered window needs at least two rows and two columns: top 5 and bottom 5 give 4 < 5 and
    // are refused, while bottom 6 passes although no interior is left.
    if (bottom - b < top || right - b < left) {
        win_set_status(WS_BAD_POSITION);
        return 0;
    }
    const uint8_t frame = attr_map(border_attr);
    const uint8_t inside = attr_map(attr);
    auto* w = kit_new<WindowRecord>();
    if (w == nullptr) {
        win_set_status(WS_NO_MEMORY);
        return 0;
    }
    // The screen must be saved before the border and the fill go over it, since win_close restores
    // from this copy.
    SaveBuffer* saved = screen_save(top, left, bottom, right);
    if (saved == nullptr) {
        kit_free(w);
        win_set_status(WS_NO_MEMORY);
        return 0;
    }
    w->below = win_active;
    if (win_active != nullptr) win_active->above = w;
    win_active = w;
    if (b == 1) box_draw(top, left, bottom, right, style, frame);
    screen_fill(static_cast<int16_t>(top + b), static_cast<int16_t>(left + b), static_cast<int16_t>(bottom - b),
                static_cast<int16_t>(right - b), fill_char, inside);

    ++win_last_handle;
    w->saved = saved;
    w->handle = win_last_handle;
    w->top = static_cast<uint8_t>(top);
    w->left = static_cast<uint8_t>(left);
    w->bottom = static_cast<uint8_t>(bottom);
    w->right = static_cast<uint8_t>(right);
    w->style = static_cast<uint8_t>(style);
    w->attr = inside;
    w->border_attr = frame;
    w->border = static_cast<uint8_t>(b);
    w->row = static_cast<uint8_t>(top + b);
    w->col = static_cast<uint8_t>(left + b);
    w->text_attr = inside;
    w->shadow_attr = kNoShadow;
    ++win_count;
    // win_goto works on win_active and reads its rectangle and border, so those are set first. It
    // refuses a window with no interior; the status is set again afterwards because the opening
    // itself still succeeded.
    win_goto(0, 0);
    win_set_status(WS_OK);
    return w->handle;
}

int16_t win_close() {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    // The shadow lies outside the saved rectangle, so screen_restore would leave it standing.
    // win_shadow_remove works on win_active, so it must run before this window leaves the stack.
    if (w->shadow != nullptr) win_shadow_remove();
    screen_restore(w->saved);
    --win_count;
    win_active = w->below;
    if (win_active != nullptr) win_active->above = nullptr;
    kit_free(w);
    // The uncovered window gets its cursor back from its record. A help value of 0 leaves
    // help_category unchanged.
    if (win_active != nullptr) {
        cursor_set_pos(win_active->row, win_active->col);
        if (win_active->help != 0) help_category = win_active->help;
    }
    return win_set_status(WS_OK);
}

int16_t win_close_all() {
    // Windows go from the top down, so each restore finds the screen as it was while that window
    // was on top.
    if (win_active == nullptr) return win_set_status(WS_NO_WINDOW);
    while (win_active != nullptr) win_close();
    return win_set_status(WS_OK);
}

int16_t win_shadow(int16_t attr) {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    // A second shadow would save the first one's cells as if they were the screen beneath. The
    // existing one stays, and the new attr is ignored.
    if (w->shadow != nullptr) return win_set_status(WS_OK);
    // This count must match what for_each_shadow_cell visits. Rows 5 to 7 and columns 10 to 20
    // give 2 * 2 + 11 = 15: two cells beside rows 6 and 7, then columns 12 to 22 of row 8.
    const long cells = static_cast<long>(w->bottom - w->top) * 2 + (w->right - w->left + 1);
    auto* buffer = static_cast<Cell*>(kit_alloc(cells * sizeof(Cell)));
    if (buffer == nullptr) return win_set_status(WS_NO_MEMORY);
    const uint8_t a = attr_map(attr);
    Cell* next = buffer;
    for_each_shadow_cell(*w, [&](int16_t r, int16_t c) {
        const Cell old = screen_get_cell(r, c);
        *next++ = old;
        // The character stays and takes the shadow's attribute, but bit 7 of its old attribute is
        // kept: a cell 0x9F41 under a = 0x08 becomes character 0x41 with attribute 0x88.
        screen_put_cell(r, c, static_cast<int16_t>(a | ((old >> 8) & 0x80)), static_cast<int16_t>(old & 0xFF));
    });
    w->shadow = buffer;
    w->shadow_attr = a;
    return win_set_status(WS_OK);
}

int16_t win_shadow_remove() {
    WindowRecord* w = win_active;
    if (w == nullptr) return win_set_status(WS_NO_WINDOW);
    if (w->shadow == nullptr) return win_set_status(WS_OK);
    // Put back as saved: translating the attributes again would change cells on a monochrome
    // screen that were not drawn through the kit.
    const Cell* next = w->shadow;
    // The same walk as in win_shadow keeps the buffer and the cells in step; a change to the order
    // must reach both.
    for_each_shadow_cell(*w, [&](int16_t r, int16_t c) { screen_set_cell(r, c, *next++); });
    kit_free(w->shadow);
    // A null pointer marks the window as having no shadow, so win_shadow can add one again.
    w->shadow = nullptr;
    w->shadow_attr = kNoShadow;
    return win_set_status(WS_OK);
}

}  // namespace textwin
