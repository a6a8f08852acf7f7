/*
 * Checks the conversions between code page 437 and UTF-8 in both directions, for single characters
 * and for whole text. Expected glyphs are written as UTF-8 literals and code page bytes as hex
 * escapes. The locale test changes process-wide state and puts it back at its end.
 */
#include "format/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

namespace {

// The cases 0x01 and 0x7F show that a single glyph lookup gives symbols for bytes which the text
// conversion leaves alone as controls.
TEST(Cp437, GlyphsOfTheCharactersTheScreensUse) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0xDA, "┌"}, {0xC4, "─"}, {0xBF, "┐"}, {0xB3, "│"}, {0xC0, "└"}, {0xD9, "┘"}, {0xC9, "╔"}, {0xCD, "═"},
        {0xBB, "╗"}, {0xBA, "║"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xF0, "≡"}, {0xFE, "■"}, {0xE1, "ß"}, {0xDC, "▄"},
        {0xDF, "▀"}, {0xDD, "▌"}, {0xDE, "▐"}, {0x01, "☺"}, {0x7F, "⌂"}, {'A', "A"},  {' ', " "},
    };
    for (const auto& c : cases) EXPECT_EQ(config::cp437_glyph(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, DecodingKeepsAsciiAndControlsAndMapsTheHighHalf) {
    EXPECT_EQ(config::cp437_to_utf8("a\r\n\t;"), "a\r\n\t;");
    EXPECT_EQ(config::cp437_to_utf8("\xDA\xC4\xBF 5.0\xE1"), "┌─┐ 5.0ß");
}

// Bytes below 0x80 pass through unchanged, the others go through the glyph table and back. Two
// high bytes sharing one glyph would fail here, because the reverse map keeps only the first of
// them.
TEST(Cp437, EveryHighByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(config::utf8_to_cp437(config::cp437_to_utf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp437, TextWithoutACodePage437FormIsRefused) {
    std::string out;
    EXPECT_FALSE(config::utf8_to_cp437("C:\\€.CFG", out));  // the euro sign is not in the set
    // The lead byte 0xC3 announces two bytes, but the text ends after one.
    EXPECT_FALSE(config::utf8_to_cp437("\xC3", out));       // cut-off sequence
    EXPECT_FALSE(config::utf8_to_cp437("\xFF", out));       // not UTF-8 at all
    EXPECT_TRUE(config::utf8_to_cp437("C:\\ÄRGER.CFG", out));
    EXPECT_EQ(out, "C:\\\x8ERGER.CFG");
}

TEST(Cp437, LocaleIsUtf8FollowsTheCharacterSetOfLcCtype) {
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_FALSE(config::locale_is_utf8());
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_TRUE(config::locale_is_utf8());
    std::setlocale(LC_CTYPE, before.c_str());
}

TEST(Cp437, OneCharacterByItsCodePointGivesTheByteOfItsGlyph) {
    struct Case {
        char32_t code_point;
        // Wider than a byte so that -1 stays distinct from 0xFF, which is a valid result.
        int byte;  // -1: refused
    };
    const Case cases[] = {
        {U'A', 'A'},   {U'\a', 0x07},       {U'\x7F', 0x7F}, {U'Ç', 0x80},
        {U'₧', 0x9E},  {U'░', 0xB0},        {U'╬', 0xCE},    {U'α', 0xE0},
        {U'■', 0xFE},  {U'\u00A0', 0xFF},   {U'€', -1},      {U'☺', -1} /* the glyph of 0x01, a control in text */,
        {U'\x9F', -1}, {U'\U0010FFFF', -1},
    };
    for (const Case& c : cases) {
        unsigned char byte = 0;
        // C++20 deletes stream output of char32_t, so the failure message prints the code point as
        // a plain number.
        const auto shown = static_cast<uint32_t>(c.code_point);
        EXPECT_EQ(config::cp437_from_codepoint(c.code_point, byte), c.byte >= 0) << std::hex << shown;
        if (c.byte >= 0) {
            EXPECT_EQ(byte, c.byte) << std::hex << shown;
        }
    }
}

}  // namespace
