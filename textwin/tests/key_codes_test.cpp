// The key-code table and the codes the PC gives for characters.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "textwin/keyboard.h"

namespace textwin {
namespace {

// Each code carries the character in its low byte and a key number in its high byte: 'a' and 'A'
// are 0x1E61 and 0x1E41, one key with two characters. 0xE1 has no key of its own, so its high byte
// is 0.
TEST(KeyCodes, CharactersGetThePcCodes) {
    const struct {
        unsigned char ch;
        uint16_t code;
    } cases[] = {
        {'a', 0x1E61},     {'A', 0x1E41},     {'z', 0x2C7A},
        {'1', 0x0231},     {'0', 0x0B30},     {' ', 0x3920},
        {'.', KC_PERIOD},  {'-', 0x0C2D},     {'~', 0x297E},
        {'?', 0x353F},     {'\\', 0x2B5C},    {0x12, KC_CTRL_R},
        {0x14, KC_CTRL_T}, {0x19, KC_CTRL_Y}, {0x15, KC_CTRL_U},
        {0x0D, KC_CTRL_M}, {0x08, 0x2308},    {0x7F, KC_CTRL_BACKSPACE},
        {0xE1, 0x00E1},    {0x00, 0x0300},
    };
    for (const auto& c : cases) EXPECT_EQ(key_for_char(c.ch), c.code) << int(c.ch);
    // Printable ASCII must survive the round trip through key_char and have a nonzero key number.
    for (int ch = 32; ch <= 126; ++ch) {
        EXPECT_EQ(key_char(key_for_char(ch)), ch);
        EXPECT_NE(key_scan(key_for_char(ch)), 0) << ch;
    }
}

TEST(KeyCodes, TheTableHasOneNamePerCode) {
    EXPECT_STREQ(key_name(KC_F10), "F10");
    EXPECT_STREQ(key_name(0x0F00), "Shift+Tab");
    EXPECT_EQ(key_name(0x1E61), nullptr);
    std::set<std::string> names;
// insert().second is false for a name already in the set, so two table entries with one name fail.
#define COLLECT(name, code, text) EXPECT_TRUE(names.insert(key_name(code)).second) << (text);
    TEXTWIN_KEY_CODES(COLLECT)
#undef COLLECT
}

}  // namespace
}  // namespace textwin
