// How cells and the cursor look on a terminal, decided without one.
#include <gtest/gtest.h>

#include <vector>

#include "terminal/look.h"

namespace textwin {
namespace {

TEST(TerminalLook, PcColoursBecomeAnsiColoursWithRedAndBlueSwapped) {
    // The index is the PC colour. Bits 0 and 2 change places and bit 3, the bright one, stays:
    // blue 1 becomes 4, red 4 becomes 1, and bright blue 9 becomes 12.
    const std::vector<int> ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pc_to_ansi(pc), ansi[static_cast<std::size_t>(pc)]) << pc;
}

TEST(TerminalLook, AttributesFollowTheColourDepth) {
    struct Case {
        const char* name;
        uint8_t attr;
        ColourDepth depth;
        CellLook look;
    };
    // The low four bits of an attribute are the foreground, the next three the background and the
    // top bit is blinking. 0x1E is foreground 14 on background 1, which gives ANSI 11 on 4. With
    // eight colours, 14 splits into bright plus 6, so it becomes colour 3 in bold.
    const std::vector<Case> cases = {
        {"yellow on blue, 16", 0x1E, ColourDepth::sixteen, {.fg = 11, .bg = 4}},
        {"blinking, 16", 0x9E, ColourDepth::sixteen, {.fg = 11, .bg = 4, .blink = true}},
        {"yellow on blue, 8", 0x1E, ColourDepth::eight, {.fg = 3, .bg = 4, .bold = true}},
        {"light grey on red, 8", 0x47, ColourDepth::eight, {.fg = 7, .bg = 1}},
        {"mono normal", 0x07, ColourDepth::mono, {}},
        {"mono bright", 0x0F, ColourDepth::mono, {.bold = true}},
        {"mono reverse", 0x70, ColourDepth::mono, {.reverse = true}},
        {"mono blinking bright", 0x8F, ColourDepth::mono, {.bold = true, .blink = true}},
        {"mono underline", 0x01, ColourDepth::mono, {.underline = true}},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_look(c.attr, c.depth), c.look) << c.name;
}

TEST(TerminalLook, Utf8TerminalsGetTheCodePage437Glyphs) {
    struct Case {
        uint8_t ch;
        const char* glyph;
    };
    // Code 0 has to come out as a space, because a NUL byte would not fill its cell on a terminal.
    for (const Case& c : std::vector<Case>{{'A', "A"},
                                           {0x00, " "},
                                           {0xC9, "╔"},
                                           {0xCD, "═"},
                                           {0xF0, "≡"},
                                           {0xFE, "■"},
                                           {0xE1, "ß"},
                                           {0x82, "é"},
                                           {0x01, "☺"}}) {
        const Glyph glyph = cell_glyph(c.ch, true);
        EXPECT_EQ(glyph.text, c.glyph) << std::hex << int(c.ch);
        EXPECT_FALSE(glyph.line_drawing);
    }
}

TEST(TerminalLook, OtherTerminalsGetTheLineDrawingSetOrAscii) {
    struct Case {
        uint8_t ch;
        const char* stand_in;
        bool line_drawing;
    };
    // For line drawing the text is the letter of the VT100 set, not the character to show. That
    // set has single lines alone, so the double corner 0xC9 and the single corner 0xDA share 'l'.
    const std::vector<Case> cases = {
        {'A', "A", false},  {0xC9, "l", true},  {0xDA, "l", true},  {0xCD, "q", true}, {0xBA, "x", true},
        {0xBC, "j", true},  {0xC5, "n", true},  {0xB1, "a", true},  {0xFE, "~", true}, {0xF0, "=", false},
        {0x82, "e", false}, {0xE1, "B", false}, {0xFF, " ", false},
    };
    for (const Case& c : cases) {
        const Glyph glyph = cell_glyph(c.ch, false);
        EXPECT_EQ(glyph.text, c.stand_in) << std::hex << int(c.ch);
        EXPECT_EQ(glyph.line_drawing, c.line_drawing) << std::hex << int(c.ch);
    }
    for (int ch = 0; ch < 256; ++ch) {
        const Glyph glyph = cell_glyph(static_cast<uint8_t>(ch), false);
        ASSERT_EQ(glyph.text.size(), 1u);
        // A line-drawing letter is judged by its ASCII replacement, which is what a terminal
        // lacking that letter gets.
        const char shown = glyph.line_drawing ? line_drawing_ascii(glyph.text[0]) : glyph.text[0];
        const bool printable = shown >= 0x20 && shown < 0x7F && shown != '?';
        EXPECT_TRUE(printable || ch == '?' || ch == 0xA8) << "no stand-in for " << std::hex << ch;
    }
}

TEST(TerminalLook, UnderlineAndBlockCursorsStayApart) {
    struct Case {
        uint8_t start, end;
        CursorLook look;
    };
    // Start and end are scan lines. 6-7 and 11-12 are thin bars at the bottom of cells of
    // different heights, while 1-7 and 1-12 nearly fill theirs. Bit 0x20 in the start hides the
    // cursor, and an end before the start (6, 0) still counts as an underline.
    const std::vector<Case> cases = {
        {6, 7, CursorLook::underline}, {1, 7, CursorLook::block},     {11, 12, CursorLook::underline},
        {1, 12, CursorLook::block},    {0x20, 0, CursorLook::hidden}, {6, 0, CursorLook::underline},
        {0, 0x0A, CursorLook::block},
    };
    // The casts make a failure print numbers, as uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_EQ(cursor_look(c.start, c.end), c.look) << int(c.start) << "-" << int(c.end);
}

}  // namespace
}  // namespace textwin
