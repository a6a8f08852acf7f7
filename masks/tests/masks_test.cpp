// Format masks on bare strings: parsing, the character classes, what a position takes, the
// whole-field check and the re-justification of numeric work copies.
#include <gtest/gtest.h>

#include <string>

#include "masks/masks.h"

namespace textwin {
namespace {

struct ParseCase {
    const char* mask;
    uint16_t length, width, point_pos;
};

TEST(MaskParse, CountsPositionsColumnsAndThePoint) {
    const ParseCase cases[] = {
        {"##'/'##'/'##", 6, 8, 7},
        {"9999.99", 6, 7, 5},
        {"99 99", 4, 4, 5},
        {"'('999') '999'-'9999", 10, 14, 11},
        {"\"/\"#", 1, 2, 2},
        {"'-'", 0, 1, 1},
        {".99", 2, 3, 1},
        {"99.", 2, 3, 3},
        {"<YN>", 1, 1, 2},
        {"[ ]*", 2, 2, 3},
        {"<<'\">", 1, 1, 2},  // members may be brackets and quotes
        {"''#", 1, 1, 2},
        {"", 0, 0, 1},
        {"#?%*AULMPXDTHYFW9", 17, 17, 18},
    };
    for (const ParseCase& c : cases) {
        const MaskShape s = mask_parse(c.mask);
        EXPECT_EQ(s.length, c.length) << c.mask;
        EXPECT_EQ(s.width, c.width) << c.mask;
        EXPECT_EQ(s.point_pos, c.point_pos) << c.mask;
    }
}

TEST(MaskParse, InvalidMasksGiveZeros) {
    for (const char* mask :
         {"##/##/##", "99.9.9", "<AB", "[AB", "'abc", "\"abc'", "#-#", "u", "#x", "9,9", "##>", "\t#"}) {
        const MaskShape s = mask_parse(mask);
        EXPECT_EQ(s.length, 0) << mask;
        EXPECT_EQ(s.width, 0) << mask;
        EXPECT_EQ(s.point_pos, 0) << mask;
    }
}

// 65536 positions and 100 more counted as 100 in 16 bits: the field's work copy was made for 100
// and drawing the field walked the whole mask, reading far past the copy's end.
TEST(MaskParse, MasksLongerThanTheRecordsCountsAreInvalid) {
    for (const std::string& mask : {std::string(65536 + 100, '#'), std::string(70000, ' ') + "#"}) {
        const MaskShape s = mask_parse(mask.c_str());
        EXPECT_EQ(s.length, 0) << mask.size();
        EXPECT_EQ(s.width, 0) << mask.size();
        EXPECT_EQ(s.point_pos, 0) << mask.size();
    }
    const std::string longest = std::string(0xFFFF - 1, ' ') + "#";
    EXPECT_EQ(mask_parse(longest.c_str()).length, 1);
}

std::string range(int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += static_cast<char>(c);
    return s;
}

TEST(MaskCharOk, EveryFormatCharacterAgainstEveryByte) {
    const std::string digits = "0123456789";
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string reserved = "*?;,=+<>|/[]\"";
    std::string all_but_nul = range(1, 255);
    std::string file_chars, wild_chars;
    for (char c : all_but_nul) {
        if (reserved.find(c) == std::string::npos) file_chars += c;
        if (reserved.substr(2).find(c) == std::string::npos) wild_chars += c;
    }
    const struct {
        char format;
        std::string accepted;
    } classes[] = {
        {'#', digits},
        {'9', digits + "+-."},
        {'%', digits + " "},
        {'*', range(32, 126)},
        {'?', range(0, 255)},
        {'A', letters + " "},
        {'U', letters + " "},
        {'L', letters + " "},
        {'M', letters + " "},
        {'P', letters + digits + " "},
        {'X', letters + digits + " "},
        {'D', digits + "-/"},
        {'T', digits + " ()-"},
        {'H', digits + "ABCDEFabcdef"},
        {'Y', "YNyn"},
        {'F', file_chars},
        {'W', wild_chars},
    };
    std::string formats;
    for (const auto& cls : classes) {
        formats += cls.format;
        for (int ch = 0; ch < 256; ++ch) {
            const bool expected = cls.accepted.find(static_cast<char>(ch)) != std::string::npos;
            EXPECT_EQ(mask_char_ok(static_cast<unsigned char>(ch), cls.format), expected ? 1 : 0)
                << "format " << cls.format << " byte " << ch;
        }
    }
    for (int f = 0; f < 256; ++f) {
        if (f != 0 && formats.find(static_cast<char>(f)) != std::string::npos) continue;
        EXPECT_EQ(mask_char_ok('1', static_cast<char>(f)), -1) << "not a format character: " << f;
    }
}

TEST(CaseMixed, UpperAtTheStartAndAfterSeparatorsLowerElsewhere) {
    const char work[] = "a b,c-d.e/f_gh";
    EXPECT_EQ(case_mixed(work, work, 'a'), 'A');
    for (int sep : {2, 4, 6, 8, 10, 12}) EXPECT_EQ(case_mixed(work, work + sep, 'x'), 'X') << sep;
    EXPECT_EQ(case_mixed(work, work + 1, 'X'), 'x');
    EXPECT_EQ(case_mixed(work, work + 13, 'Q'), 'q');
    EXPECT_EQ(case_mixed(work, work + 13, '7'), '7');
    EXPECT_EQ(case_mixed(work, work, 0x84), 0x84);  // code page 437 letters do not change
}

// What a position takes: converted by its own format character or by the field's code, then
// checked; sets compare after the conversion; a blank is taken everywhere.
TEST(MaskAcceptAt, ConvertsByThePositionOrTheFieldThenChecks) {
    const char work[] = "ab-c";
    const struct {
        const char* item;
        int16_t conversion;
        int at;  // the position in `work`
        unsigned char typed, ch;
        bool accepted;
    } cases[] = {
        {"U", CONVERT_NONE, 0, 'y', 'Y', true},  {"L", CONVERT_NONE, 0, 'Y', 'y', true},
        {"X", 'U', 0, 'y', 'Y', true},           {"X", 'L', 0, 'Q', 'q', true},
        {"M", CONVERT_NONE, 0, 'a', 'A', true},  {"M", CONVERT_NONE, 1, 'A', 'a', true},
        {"X", 'M', 3, 'c', 'C', true},           {"<YN>", CONVERT_NONE, 0, 'y', 'y', false},
        {"<YN>", 'U', 0, 'y', 'Y', true},        {"[YN]", 'U', 0, 'n', 'N', false},
        {"#", CONVERT_NONE, 0, ' ', ' ', true},  {"#", CONVERT_NONE, 0, 'x', 'x', false},
        {"U", CONVERT_NONE, 0, '1', '1', false}, {"*", 'U', 0, 0x84, 0x84, false},
    };
    for (const auto& c : cases) {
        const MaskAccept got = mask_accept_at(c.item, static_cast<uint8_t>(c.conversion), work, work + c.at, c.typed);
        EXPECT_EQ(got.ch, c.ch) << c.item << " " << c.typed;
        EXPECT_EQ(got.accepted, c.accepted) << c.item << " " << c.typed;
    }
}

TEST(AllBlank, OnlyTheSixWhiteSpaceCharacters) {
    EXPECT_TRUE(all_blank(""));
    EXPECT_TRUE(all_blank(" \t\n\v\f\r"));
    EXPECT_FALSE(all_blank("   x"));
    EXPECT_FALSE(all_blank(" \xff"));
}

struct CheckCase {
    const char* mask;
    const char* work;
    uint8_t conversion;
    uint16_t result;
};

TEST(MaskCheck, FirstCharacterThatDoesNotFit) {
    const CheckCase cases[] = {
        {"##'/'##'/'##", "121224", 0, 0},
        {"##'/'##'/'##", "12x224", 0, 3},
        {"###", "   ", 0, 0},  // a blank field passes whatever the mask
        {"###", " \t ", 0, 0},
        {"###", "1 3", 0, 2},     // a stored space fails "#"
        {"###", "1 3", '9', 0},   // ... except in a numeric field
        {"%%%", "1 3", 0, 0},     // a class that admits spaces
        {"<YN>#", " 1", '9', 1},  // a set never takes a space by the numeric rule
        {"<YN>", "y", 0, 1},      // members compare exactly
        {"[YN]#", "y1", 0, 0},
        {"[ ]#", " 1", 0, 1},
        {"9999.99", "  1250", '9', 0},
        {"UUU", "A1 ", 0, 2},
        {"'(' 999 ')'", "12a", 0, 3},
        {"FFF", "A*B", 0, 2},
        {"WWW", "A*B", 0, 0},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(mask_check(c.mask, c.work, c.conversion), c.result) << c.mask << " / \"" << c.work << "\"";
    }
}

struct JustifyCase {
    const char* mask;
    const char* before;
    uint16_t from;  // 0-based; the length for "blank nothing"
    const char* after;
};

std::string justified(const JustifyCase& c) {
    const MaskShape s = mask_parse(c.mask);
    std::string work = c.before;
    numeric_justify(work.data(), s.length, s.point_pos, c.from);
    return work;
}

TEST(NumericJustify, RightJustifiesTheIntegerPartAndFillsTheFraction) {
    const JustifyCase cases[] = {
        {"9999", "12  ", 4, "  12"},     {"9999", "1 2 ", 4, "  12"},
        {"9999", "0012", 4, "  12"},     {"9999", "    ", 4, "   0"},
        {"9999", "-005", 4, "-005"},     {"9999", "0000", 4, "   0"},
        {"999.99", "12 5 ", 5, " 1250"}, {"999.99", "     ", 5, "  000"},
        {"999.99", "12345", 2, " 1200"},                          // everything from the cursor on is blanked first
        {"999.99", "12345", 0, "  000"}, {".99", " 5", 2, "50"},  // no integer part
        {"99.", "5 ", 2, " 5"},                                   // no fraction part
    };
    for (const JustifyCase& c : cases) EXPECT_EQ(justified(c), c.after) << c.mask << " / \"" << c.before << "\"";
}

TEST(IntegerJustify, BlanksFromThePositionAndLeavesTheFraction) {
    std::string work = "12000";  // 999.99, the cursor on the third position
    integer_justify(work.data(), 4, 2);
    EXPECT_EQ(work, " 1200");
    work = "1 2 7";
    integer_justify(work.data(), 4, 5);  // from beyond the integer part: nothing blanked
    EXPECT_EQ(work, " 12 7");
    work = ".5";
    integer_justify(work.data(), 1, 0);  // the mask begins with the point
    EXPECT_EQ(work, ".5");
}

}  // namespace
}  // namespace textwin
