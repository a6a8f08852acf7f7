#include "terminal/look.h"

#include <array>
#include <string_view>

#include "format/cp437.h"

namespace textwin {
namespace {

// The flag decides how ch is read: 'v' with acs is the tee drawn for ┴, while 'v' without it is
// the plain letter that stands for ♥.
struct Fallback {
    std::string_view glyph;
    char ch;
    bool acs;
};

// For terminals without UTF-8: each glyph that has a stand-in, as a letter of the terminal's
// line-drawing set (acs) or as plain ASCII. Double lines become single ones.
// clang-format off
constexpr Fallback kFallbacks[] = {
    {"─", 'q', true}, {"═", 'q', true}, {"│", 'x', true}, {"║", 'x', true},
    {"┌", 'l', true}, {"╔", 'l', true}, {"╒", 'l', true}, {"╓", 'l', true},
    {"┐", 'k', true}, {"╗", 'k', true}, {"╕", 'k', true}, {"╖", 'k', true},
    {"└", 'm', true}, {"╚", 'm', true}, {"╘", 'm', true}, {"╙", 'm', true}, {"∟", 'm', true},
    {"┘", 'j', true}, {"╝", 'j', true}, {"╛", 'j', true}, {"╜", 'j', true},
    {"├", 't', true}, {"╠", 't', true}, {"╞", 't', true}, {"╟", 't', true},
    {"┤", 'u', true}, {"╣", 'u', true}, {"╡", 'u', true}, {"╢", 'u', true},
    {"┬", 'w', true}, {"╦", 'w', true}, {"╤", 'w', true}, {"╥", 'w', true},
    {"┴", 'v', true}, {"╩", 'v', true}, {"╧", 'v', true}, {"╨", 'v', true},
    {"┼", 'n', true}, {"╬", 'n', true}, {"╪", 'n', true}, {"╫", 'n', true},
    {"░", 'h', true}, {"▒", 'a', true}, {"▓", 'a', true}, {"█", '0', true},
    {"▄", '0', true}, {"▀", '0', true}, {"▌", '0', true}, {"▐", '0', true},
    {"■", '~', true}, {"•", '~', true}, {"∙", '~', true}, {"·", '~', true},
    {"°", 'f', true}, {"±", 'g', true}, {"≥", 'z', true}, {"≤", 'y', true},
    {"π", '{', true}, {"£", '}', true}, {"♦", '`', true},
    {"↑", '-', true}, {"▲", '-', true}, {"↓", '.', true}, {"▼", '.', true},
    {"←", ',', true}, {"◄", ',', true}, {"→", '+', true}, {"►", '+', true},
    {"☺", 'o', false}, {"☻", 'o', false}, {"♥", 'v', false}, {"♣", '*', false},
    {"♠", '*', false}, {"◘", '#', false}, {"○", 'o', false}, {"◙", '#', false},
    {"♂", 'o', false}, {"♀", '+', false}, {"♪", 'd', false}, {"♫", 'd', false},
    {"☼", '*', false}, {"↕", '|', false}, {"‼", '!', false}, {"¶", 'P', false},
    {"§", 'S', false}, {"▬", '_', false}, {"↨", '|', false}, {"↔", '-', false},
    {"⌂", '^', false}, {"Ç", 'C', false}, {"ü", 'u', false}, {"é", 'e', false},
    {"â", 'a', false}, {"ä", 'a', false}, {"à", 'a', false}, {"å", 'a', false},
    {"ç", 'c', false}, {"ê", 'e', false}, {"ë", 'e', false}, {"è", 'e', false},
    {"ï", 'i', false}, {"î", 'i', false}, {"ì", 'i', false}, {"Ä", 'A', false},
    {"Å", 'A', false}, {"É", 'E', false}, {"æ", 'a', false}, {"Æ", 'A', false},
    {"ô", 'o', false}, {"ö", 'o', false}, {"ò", 'o', false}, {"û", 'u', false},
    {"ù", 'u', false}, {"ÿ", 'y', false}, {"Ö", 'O', false}, {"Ü", 'U', false},
    {"¢", 'c', false}, {"¥", 'Y', false}, {"₧", 'P', false}, {"ƒ", 'f', false},
    {"á", 'a', false}, {"í", 'i', false}, {"ó", 'o', false}, {"ú", 'u', false},
    {"ñ", 'n', false}, {"Ñ", 'N', false}, {"ª", 'a', false}, {"º", 'o', false},
    {"¿", '?', false}, {"⌐", '-', false}, {"¬", '-', false}, {"½", '%', false},
    {"¼", '%', false}, {"¡", '!', false}, {"«", '<', false}, {"»", '>', false},
    {"α", 'a', false}, {"ß", 'B', false}, {"Γ", 'G', false}, {"Σ", 'S', false},
    {"σ", 's', false}, {"µ", 'u', false}, {"τ", 't', false}, {"Φ", 'F', false},
    {"Θ", 'O', false}, {"Ω", 'O', false}, {"δ", 'd', false}, {"∞", '8', false},
    {"φ", 'f', false}, {"ε", 'e', false}, {"∩", 'n', false}, {"≡", '=', false},
    {"⌠", '(', false}, {"⌡", ')', false}, {"÷", '/', false}, {"≈", '~', false},
    {"√", 'v', false}, {"ⁿ", 'n', false}, {"²", '2', false}, {"\u00A0", ' ', false},
};
// clang-format on

struct Glyphs {
    std::array<Fallback, 256> fallback;
    // Holds the same bytes as the ch members of fallback, index for index; cell_glyph returns
    // views into it, so it has to outlive the call.
    std::array<char, 256> fallback_text;  // the stand-ins, one byte each, for string views
};

// Works out all 256 bytes once, in a function-local static, so that the search through kFallbacks
// is not repeated for each cell.
const Glyphs& glyphs() {
    static const Glyphs table = [] {
        Glyphs g{};
        for (int b = 0; b < 256; ++b) {
            const std::string_view glyph = config::cp437_glyph(static_cast<unsigned char>(b));
            Fallback f{glyph, glyph.size() == 1 ? glyph[0] : '?', false};
            // Rows match on the exact UTF-8 bytes, so a row spelled with a look-alike code point
            // would have no effect.
            for (const Fallback& candidate : kFallbacks)
                if (candidate.glyph == glyph) f = candidate;
            g.fallback[static_cast<std::size_t>(b)] = f;
            g.fallback_text[static_cast<std::size_t>(b)] = f.ch;
        }
        return g;
    }();
    return table;
}

// ASCII for the line-drawing letters, as curses has it for terminals without the set.
struct LineDrawingAscii {
    char letter, ascii;
};
// Covers every letter that kFallbacks flags as acs, so a new letter there needs an entry here too.
// For example, ═ becomes 'q' and then '-'.
constexpr LineDrawingAscii kLineDrawingAscii[] = {
    {'l', '+'}, {'k', '+'}, {'m', '+'}, {'j', '+'}, {'t', '+'}, {'u', '+'}, {'v', '+'},  {'w', '+'}, {'n', '+'},
    {'q', '-'}, {'x', '|'}, {'a', ':'}, {'h', '#'}, {'0', '#'}, {'~', 'o'}, {'f', '\''}, {'g', '#'}, {'z', '>'},
    {'y', '<'}, {'{', '*'}, {'}', 'f'}, {'`', '+'}, {'-', '^'}, {'.', 'v'}, {',', '<'},  {'+', '>'},
};

}  // namespace

// Bits 1 (green) and 3 (intensity) stay put while bits 0 and 2 change places: 1 gives 4, and 12
// (binary 1100) gives 9 (1001).
int pc_to_ansi(int pc_colour) { return (pc_colour & 0x0A) | (pc_colour & 0x01) << 2 | (pc_colour & 0x04) >> 2; }

CellLook cell_look(uint8_t attr, ColourDepth depth) {
    CellLook look{};
    // Bit 7 is taken as blink, which leaves the background three bits, 0 to 7.
    look.blink = (attr & 0x80) != 0;
    const int fg = attr & 0x07;
    const int bg = (attr >> 4) & 0x07;
    const bool intense = (attr & 0x08) != 0;
    switch (depth) {
    case ColourDepth::sixteen:
        // Intensity travels as bit 3 of the colour number, so bold stays off. Attribute 0x1E gives
        // foreground 14, ANSI 11, on background 1, ANSI 4.
        look.fg = pc_to_ansi(attr & 0x0F);
        look.bg = pc_to_ansi(bg);
        break;
    case ColourDepth::eight:
        look.fg = pc_to_ansi(fg);
        look.bg = pc_to_ansi(bg);
        // With eight colours the intensity bit has to become bold: 0x1E gives colour 6, ANSI 3,
        // and bold.
        look.bold = intense;
        break;
    case ColourDepth::mono:
        // What an MDA shows for the attributes that attr_map leaves.
        look.bold = intense;
        // The colours keep their -1 here. Attribute 0x70 comes out reversed, and 0x09 bold and
        // underlined.
        look.reverse = bg == 7;
        look.underline = bg == 0 && fg == 1;
        break;
    }
    return look;
}

Glyph cell_glyph(uint8_t ch, bool utf8) {
    if (utf8) return {config::cp437_glyph(ch), false};
    const Glyphs& g = glyphs();
    return {std::string_view(&g.fallback_text[ch], 1), g.fallback[ch].acs};
}

char line_drawing_ascii(char letter) {
    for (const LineDrawingAscii& l : kLineDrawingAscii)
        if (l.letter == letter) return l.ascii;
    return '?';
}

CursorLook cursor_look(uint8_t start, uint8_t end) {
    if (start & 0x20) return CursorLook::hidden;
    return (start & 0x1F) <= (end & 0x1F) / 2 ? CursorLook::block : CursorLook::underline;
}

}  // namespace textwin
