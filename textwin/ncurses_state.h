#pragma once
// The one terminal the ncurses back end drives (inside the back end only).
#include <curses.h>

#include <cstdint>
#include <string>
#include <vector>

#include "textwin/device.h"
#include "textwin/terminal_diff.h"
#include "textwin/terminal_look.h"

namespace textwin {

struct TerminalState {
    bool open = false;
    SCREEN* screen = nullptr;
    bool utf8 = false;
    ColourDepth depth = ColourDepth::mono;
    std::string cursor_style;  // the terminal's cursor-style sequence (Ss); empty without one
    std::string cursor_reset;  // Se

    std::vector<uint8_t> cells;  // the screen segment the kit writes
    ShownCells shown;
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;
    bool cursor_known = false;  // false: the terminal's cursor is in an unknown state
    CursorLook cursor_shown = CursorLook::underline;
    int bells = 0;

    ConsoleInput console;
    bool has_lookahead = false;  // a key taken by "test for character"
    uint16_t lookahead = 0;
};

extern TerminalState g_terminal;

// Colour pairs for the attribute bytes; pair 0 stays the terminal's own.
void colour_pairs_init(ColourDepth depth);
// A full redraw on the next update: after a resize or a return from being stopped.
void redraw_everything();

}  // namespace textwin
