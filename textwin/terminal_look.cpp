#include "textwin/terminal_look.h"

#include <array>
#include <string_view>

#include "config/cp437.h"

namespace textwin {
namespace {

// Decodes one whole UTF-8 sequence, taking its length from the view's size, so the view must hold
// 1 to 4 bytes. Nothing is validated. E2 94 80 gives 0x2000 + 0x500 + 0 = U+2500.
char32_t decode_utf8(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    switch (s.size()) {
        case 1: return b(0);
        case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

struct Fallback {
    char32_t glyph;
    char ch;
    // When set, ch is a letter to be drawn in the line-drawing set ('q' is a horizontal line), not
    // a character to show as it is.
    bool acs;
};

// For terminals without UTF-8: each glyph that has a stand-in, as a letter of the terminal's
// line-drawing set (acs) or as plain ASCII. Double lines become single ones.
constexpr Fallback kFallbacks[] = {
    {U'─', 'q', true}, {U'═', 'q', true}, {U'│', 'x', true}, {U'║', 'x', true},
    {U'┌', 'l', true}, {U'╔', 'l', true}, {U'╒', 'l', true}, {U'╓', 'l', true},
    {U'┐', 'k', true}, {U'╗', 'k', true}, {U'╕', 'k', true}, {U'╖', 'k', true},
    {U'└', 'm', true}, {U'╚', 'm', true}, {U'╘', 'm', true}, {U'╙', 'm', true}, {U'∟', 'm', true},
    {U'┘', 'j', true}, {U'╝', 'j', true}, {U'╛', 'j', true}, {U'╜', 'j', true},
    {U'├', 't', true}, {U'╠', 't', true}, {U'╞', 't', true}, {U'╟', 't', true},
    {U'┤', 'u', true}, {U'╣', 'u', true}, {U'╡', 'u', true}, {U'╢', 'u', true},
    {U'┬', 'w', true}, {U'╦', 'w', true}, {U'╤', 'w', true}, {U'╥', 'w', true},
    {U'┴', 'v', true}, {U'╩', 'v', true}, {U'╧', 'v', true}, {U'╨', 'v', true},
    {U'┼', 'n', true}, {U'╬', 'n', true}, {U'╪', 'n', true}, {U'╫', 'n', true},
    {U'░', 'h', true}, {U'▒', 'a', true}, {U'▓', 'a', true}, {U'█', '0', true},
    {U'▄', '0', true}, {U'▀', '0', true}, {U'▌', '0', true}, {U'▐', '0', true},
    {U'■', '~', true}, {U'•', '~', true}, {U'∙', '~', true}, {U'·', '~', true},
    {U'°', 'f', true}, {U'±', 'g', true}, {U'≥', 'z', true}, {U'≤', 'y', true},
    {U'π', '{', true}, {U'£', '}', true}, {U'♦', '`', true},
    {U'↑', '-', true}, {U'▲', '-', true}, {U'↓', '.', true}, {U'▼', '.', true},
    {U'←', ',', true}, {U'◄', ',', true}, {U'→', '+', true}, {U'►', '+', true},
    {U'☺', 'o', false}, {U'☻', 'o', false}, {U'♥', 'v', false}, {U'♣', '*', false},
    {U'♠', '*', false}, {U'◘', '#', false}, {U'○', 'o', false}, {U'◙', '#', false},
    {U'♂', 'o', false}, {U'♀', '+', false}, {U'♪', 'd', false}, {U'♫', 'd', false},
    {U'☼', '*', false}, {U'↕', '|', false}, {U'‼', '!', false}, {U'¶', 'P', false},
    {U'§', 'S', false}, {U'▬', '_', false}, {U'↨', '|', false}, {U'↔', '-', false},
    {U'⌂', '^', false}, {U'Ç', 'C', false}, {U'ü', 'u', false}, {U'é', 'e', false},
    {U'â', 'a', false}, {U'ä', 'a', false}, {U'à', 'a', false}, {U'å', 'a', false},
    {U'ç', 'c', false}, {U'ê', 'e', false}, {U'ë', 'e', false}, {U'è', 'e', false},
    {U'ï', 'i', false}, {U'î', 'i', false}, {U'ì', 'i', false}, {U'Ä', 'A', false},
    {U'Å', 'A', false}, {U'É', 'E', false}, {U'æ', 'a', false}, {U'Æ', 'A', false},
    {U'ô', 'o', false}, {U'ö', 'o', false}, {U'ò', 'o', false}, {U'û', 'u', false},
    {U'ù', 'u', false}, {U'ÿ', 'y', false}, {U'Ö', 'O', false}, {U'Ü', 'U', false},
    {U'¢', 'c', false}, {U'¥', 'Y', false}, {U'₧', 'P', false}, {U'ƒ', 'f', false},
    {U'á', 'a', false}, {U'í', 'i', false}, {U'ó', 'o', false}, {U'ú', 'u', false},
    {U'ñ', 'n', false}, {U'Ñ', 'N', false}, {U'ª', 'a', false}, {U'º', 'o', false},
    {U'¿', '?', false}, {U'⌐', '-', false}, {U'¬', '-', false}, {U'½', '%', false},
    {U'¼', '%', false}, {U'¡', '!', false}, {U'«', '<', false}, {U'»', '>', false},
    {U'α', 'a', false}, {U'ß', 'B', false}, {U'Γ', 'G', false}, {U'Σ', 'S', false},
    {U'σ', 's', false}, {U'µ', 'u', false}, {U'τ', 't', false}, {U'Φ', 'F', false},
    {U'Θ', 'O', false}, {U'Ω', 'O', false}, {U'δ', 'd', false}, {U'∞', '8', false},
    {U'φ', 'f', false}, {U'ε', 'e', false}, {U'∩', 'n', false}, {U'≡', '=', false},
    {U'⌠', '(', false}, {U'⌡', ')', false}, {U'÷', '/', false}, {U'≈', '~', false},
    {U'√', 'v', false}, {U'ⁿ', 'n', false}, {U'²', '2', false}, {U'\u00A0', ' ', false},
};

// Both arrays are indexed by the code page 437 byte.
struct Glyphs {
    std::array<Fallback, 256> fallback;
    std::array<char, 256> fallback_text;  // the stand-ins, one byte each, for string views
};

// The table is a function-local static, built once and not changed afterwards, so views into
// fallback_text stay valid until the program exits.
const Glyphs& glyphs() {
    static const Glyphs table = [] {
        Glyphs g{};
        for (int b = 0; b < 256; ++b) {
            const char32_t u = decode_utf8(config::cp437_glyph(static_cast<unsigned char>(b)));
            // ASCII stands for itself and anything else starts as '?'; a match in kFallbacks then
            // replaces the whole entry. The search does not stop at a match, so a later duplicate
            // in the list would win.
            Fallback f{u, u < 0x80 ? static_cast<char>(u) : '?', false};
            for (const Fallback& candidate : kFallbacks)
                if (candidate.glyph == u) f = candidate;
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
constexpr LineDrawingAscii kLineDrawingAscii[] = {
    {'l', '+'}, {'k', '+'}, {'m', '+'}, {'j', '+'}, {'t', '+'}, {'u', '+'}, {'v', '+'}, {'w', '+'},
    {'n', '+'}, {'q', '-'}, {'x', '|'}, {'a', ':'}, {'h', '#'}, {'0', '#'}, {'~', 'o'}, {'f', '\''},
    {'g', '#'}, {'z', '>'}, {'y', '<'}, {'{', '*'}, {'}', 'f'}, {'`', '+'}, {'-', '^'}, {'.', 'v'},
    {',', '<'}, {'+', '>'},
};

}  // namespace

// Bits 1 (green) and 3 (intensity) stay, while bits 0 and 2 change places. PC 1 becomes 4, 6
// becomes 3 and 12 becomes 9. The same swap turns ANSI numbers back into PC ones.
int pc_to_ansi(int pc_colour) {
    return (pc_colour & 0x0A) | (pc_colour & 0x01) << 2 | (pc_colour & 0x04) >> 2;
}

// Bit 7 of the attribute is blink, so the background has three bits and never gets an intense
// colour. With 0x1F, sixteen colours give fg 15 on bg 4, and eight colours give fg 7 on bg 4 with
// bold in place of the intensity bit. Fields that a depth does not set keep the zero from the
// initialiser.
CellLook cell_look(uint8_t attr, ColourDepth depth) {
    CellLook look{};
    look.blink = (attr & 0x80) != 0;
    const int fg = attr & 0x07;
    const int bg = (attr >> 4) & 0x07;
    const bool intense = (attr & 0x08) != 0;
    switch (depth) {
        case ColourDepth::sixteen:
            look.fg = pc_to_ansi(attr & 0x0F);
            look.bg = pc_to_ansi(bg);
            break;
        case ColourDepth::eight:
            look.fg = pc_to_ansi(fg);
            look.bg = pc_to_ansi(bg);
            look.bold = intense;
            break;
        case ColourDepth::mono:
            // What an MDA shows for the attributes that attr_map leaves.
            look.bold = intense;
            // 0x70 is reversed, 0x01 underlined, 0x09 underlined and bold, and 0x07 plain. Other
            // colour combinations show as normal text.
            look.reverse = bg == 7;
            look.underline = bg == 0 && fg == 1;
            break;
    }
    return look;
}

// The fallback view is exactly one byte long and has no terminating zero. Its flag tells the
// caller whether that byte is a line-drawing letter or plain ASCII.
Glyph cell_glyph(uint8_t ch, bool utf8) {
    if (utf8) return {config::cp437_glyph(ch), false};
    const Glyphs& g = glyphs();
    return {std::string_view(&g.fallback_text[ch], 1), g.fallback[ch].acs};
}

// Meant for letters whose acs flag is set: a plain 'a' passed here would come back as ':'. A
// letter not in the table gives '?'.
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
