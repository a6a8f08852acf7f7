#pragma once
// How a screen cell and the cursor look on a terminal, worked out without one (so it can be tested):
// code page 437 through config::cp437_glyph or, without UTF-8, the line-drawing set and ASCII;
// PC colours as ANSI colours; intensity, blink and the monochrome attributes.
#include <cstdint>

namespace textwin {

enum class ColourDepth { mono, eight, sixteen };

struct CellLook {
    char32_t glyph;  // a Unicode character, or with `acs` the terminal's line-drawing letter
    bool acs;
    int fg, bg;      // ANSI colour numbers (fg 0-15 with sixteen colours, else 0-7); unused in mono
    bool bold, blink, reverse, underline;
};

// The PC numbers red and blue the other way round from ANSI (PC 1 is blue, ANSI 1 red).
int pc_to_ansi(int pc_colour);

CellLook cell_look(uint8_t ch, uint8_t attr, bool utf8, ColourDepth depth);

enum class CursorLook { hidden, underline, block };
// A cursor covering the lower half of the cell or less is an underline, more a block.
CursorLook cursor_look(uint8_t start, uint8_t end);

}  // namespace textwin
