#pragma once
// The state of the terminal the ncurses back end drives (inside the back end only); the device
// operations reach it through their context.
#include <curses.h>

#include <cstdint>
#include <vector>

#include "terminal/diff.h"
#include "terminal/info.h"
#include "terminal/writer.h"
#include "textwin/device.h"

namespace textwin {

struct TerminalState {
    bool open = false;
    SCREEN* screen = nullptr;
    TerminalInfo info;  // its description, read before the terminal was taken

    std::vector<uint8_t> cells;  // the screen segment the kit writes
    ShownCells shown;
    WriterState writer;
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;
    int bells = 0;

    ConsoleInput console;
    bool has_lookahead = false;  // a key taken by "test for character"
    uint16_t lookahead = 0;
};

// The state behind a terminal device's context.
inline TerminalState& terminal_of(void* ctx) { return *static_cast<TerminalState*>(ctx); }

// Shows the cells that changed since the last update (every wait for a key does this first).
void terminal_present(TerminalState& t);

}  // namespace textwin
