#pragma once
// Writes screen updates to a terminal with the fewest bytes it can: only the cells that changed,
// the shortest cursor move to each, and only the attribute changes between neighbouring cells
// (the terminal keeps the last attributes between updates). Pure: the terminal's sequences come
// in, the bytes go out.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terminal/look.h"

namespace textwin {

// The terminal's sequences, from its description.
struct TerminalSequences {
    bool utf8 = true;
    ColourDepth depth = ColourDepth::sixteen;
    std::string reset;                       // every attribute and colour off
    std::array<std::string, 16> foreground;  // by ANSI colour (0-7 only with eight colours)
    std::array<std::string, 8> background;
    std::string bold, blink, reverse, underline;
    std::string line_drawing_on, line_drawing_off;
    std::array<char, 128> line_drawing{};  // the terminal's character for each VT100 letter; 0: none
    std::string blank_screen;
    std::string cursor_hide, cursor_show, cursor_very_visible;
    std::string cursor_underline, cursor_block;  // the cursor-style sequence; empty without one
    std::string ring;                            // the bell
    std::function<std::string(int row, int col)> cursor_to;
    std::function<std::string(int col)> column;  // each may be empty
    std::function<std::string(int n)> right, left;
    std::string erase_to_end;                 // blanks the rest of the row
    std::function<std::string(int n)> erase;  // blanks n cells, the cursor stays; may be empty
    bool erases_in_colour = false;            // erased cells take the current background colour
    bool writes_last_cell = true;             // the bottom-right cell can be written without scrolling
};

// What the terminal is known to show besides the cells.
struct WriterState {
    bool position_known = false;
    int row = 0, col = 0;
    bool look_known = false;
    CellLook look;
    bool line_drawing = false;
    bool cursor_known = false;
    CursorLook cursor = CursorLook::underline;
};

struct CursorPlace {
    int row, col;
    CursorLook look;
};

// Appends the bytes that show the cells `changed` (indices row * 80 + column) of the 80x25
// `segment`, ring `bells` (once), and leave the cursor at `cursor`.
void write_update(const TerminalSequences& seq, WriterState& state, const uint8_t* segment,
                  const std::vector<int>& changed, CursorPlace cursor, int bells, std::string& out);

}  // namespace textwin
