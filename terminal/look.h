#pragma once
// How a screen cell and the cursor look on a terminal, worked out without one (so it can be
// tested): code page 437 through config::cp437_glyph or, without UTF-8, the line-drawing set and
// ASCII; PC colours as ANSI colours; intensity, blink and the monochrome attributes.
#include <cstdint>
#include <string_view>

namespace textwin {

enum class ColourDepth { mono, eight, sixteen };

struct CellLook {
    int fg = -1, bg = -1;  // ANSI colours (fg 0-15 with sixteen colours, else 0-7); -1 in mono
    bool bold = false, blink = false, reverse = false, underline = false;
    bool operator==(const CellLook&) const = default;
};

// The PC numbers red and blue the other way round from ANSI (PC 1 is blue, ANSI 1 red).
int pc_to_ansi(int pc_colour);

CellLook cell_look(uint8_t attr, ColourDepth depth);

struct Glyph {
    std::string_view text;  // UTF-8, or one letter
    bool line_drawing;      // the letter is one of the VT100 line-drawing set
};
Glyph cell_glyph(uint8_t ch, bool utf8);
// What stands in for a line-drawing letter on a terminal that lacks it.
char line_drawing_ascii(char letter);

enum class CursorLook { hidden, underline, block };
// A cursor covering the lower half of the cell or less is an underline, more a block.
CursorLook cursor_look(uint8_t start, uint8_t end);

}  // namespace textwin
