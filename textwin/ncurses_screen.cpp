// Showing the cell buffer and the cursor on the terminal: only what changed, once per update.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "textwin/ncurses_device.h"
#include "textwin/ncurses_state.h"
#include "textwin/terminal_signals.h"

namespace textwin {
namespace {

// The numbering must stay in step with colour_pairs_init. Background 1 with foreground 6 is pair 1
// + 16 + 6 = 23 at sixteen colours and 1 + 8 + 6 = 15 at eight.
short pair_of(const CellLook& look, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::sixteen: return static_cast<short>(1 + look.bg * 16 + look.fg);
        case ColourDepth::eight: return static_cast<short>(1 + look.bg * 8 + look.fg);
        case ColourDepth::mono: break;
    }
    return 0;
}

// index counts cells row by row, two bytes each: cell 3 has its character in byte 6 and its
// attribute in byte 7. This only changes stdscr; the terminal sees it at doupdate.
void show_cell(int index) {
    const uint8_t ch = g_terminal.cells[static_cast<std::size_t>(2 * index)];
    const uint8_t attr = g_terminal.cells[static_cast<std::size_t>(2 * index + 1)];
    const CellLook look = cell_look(ch, attr, g_terminal.utf8, g_terminal.depth);
    attr_t a = A_NORMAL;
    if (look.acs) a |= A_ALTCHARSET;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    if (look.reverse) a |= A_REVERSE;
    if (look.underline) a |= A_UNDERLINE;
    const wchar_t text[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, a, pair_of(look, g_terminal.depth), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move on) but is written.
    mvwadd_wch(stdscr, index / kTerminalCols, index % kTerminalCols, &cell);
}

// Has to run after the cells are drawn, because adding a character moves the cursor of stdscr. The
// shape is sent only when it is unknown or has changed, the position is set each time.
void show_cursor() {
    TerminalState& t = g_terminal;
    const CursorLook look = cursor_look(t.cursor_start, t.cursor_end);
    if (!t.cursor_known || look != t.cursor_shown) {
        if (!t.cursor_known) curs_set(1);  // what the terminal was given back with
        if (look == CursorLook::hidden) {
            curs_set(0);
        } else if (!t.cursor_style.empty()) {
            // The style sequence picks a shape but does not show a hidden cursor, so curs_set(1)
            // has to follow.
            putp(tiparm(t.cursor_style.c_str(), look == CursorLook::block ? 1 : 3));  // blinking block, underline
            curs_set(1);
        } else {
            curs_set(look == CursorLook::block ? 2 : 1);
        }
        t.cursor_shown = look;
        t.cursor_known = true;
    }
    // Clamped because wmove refuses a position outside the window and would leave the cursor after
    // the last cell drawn.
    wmove(stdscr, std::min<int>(t.cursor_row, kTerminalRows - 1), std::min<int>(t.cursor_col, kTerminalCols - 1));
}

}  // namespace

// Backgrounds stop at 7, so this fills pairs 1 to 128 at sixteen colours and 1 to 64 at eight.
void colour_pairs_init(ColourDepth depth) {
    const int fg_count = depth == ColourDepth::sixteen ? 16 : 8;
    if (depth == ColourDepth::mono) return;
    start_color();
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < fg_count; ++fg)
            init_pair(static_cast<short>(1 + bg * fg_count + fg), static_cast<short>(fg), static_cast<short>(bg));
}

void redraw_everything() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    // Both records of what the terminal shows are dropped, so that cells and cursor shape are sent
    // anew; clearok makes the next doupdate clear the screen and repaint it.
    g_terminal.shown.valid = false;
    g_terminal.cursor_known = false;
    clearok(curscr, TRUE);
}

void ncurses_present() {
    TerminalState& t = g_terminal;
    if (!t.open) return;
    // Comes before cells_to_show, so that this same update already works with the invalidated
    // record.
    if (terminal_take_redraw_request()) redraw_everything();
    for (int index : cells_to_show(t.shown, t.cells.data())) show_cell(index);
    show_cursor();
    if (t.bells > 0) beep();
    // However many bells were counted since the last update, they sound as one beep.
    t.bells = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace textwin
