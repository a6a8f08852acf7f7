// Terminal keys as PC key codes.
#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "textwin/terminal_keys.h"

namespace textwin {
namespace {

// Enter gives 0x1C0D whether it comes as a character or as a curses key. Characters beyond ASCII
// become their code page 437 byte with a zero high byte, as é gives 0x0082; arrow keys have a zero
// low byte instead.
TEST(TerminalKeys, KeysBecomePcKeyCodes) {
    struct Case {
        bool function_key;
        uint32_t code;
        uint16_t key;
    };
    const std::vector<Case> cases = {
        {false, 'a', 0x1E61},      {false, 'A', 0x1E41},      {false, 'y', 0x1579},     {false, 'N', 0x314E},
        {false, '1', 0x0231},      {false, '!', 0x0221},      {false, ' ', 0x3920},     {false, '.', 0x342E},
        {false, '\\', 0x2B5C},     {false, '~', 0x297E},      {false, '\r', 0x1C0D},    {false, '\t', 0x0F09},
        {false, 27, 0x011B},       {true, KEY_ENTER, 0x1C0D}, {true, KEY_UP, 0x4800},   {true, KEY_DOWN, 0x5000},
        {true, KEY_LEFT, 0x4B00},  {true, KEY_RIGHT, 0x4D00}, {false, U'é', 0x0082},    {false, U'█', 0x00DB},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a result left from the case before cannot pass.
        uint16_t key = 0;
        EXPECT_TRUE(key_from_terminal(c.function_key, c.code, &key)) << std::hex << c.code;
        EXPECT_EQ(key, c.key) << std::hex << c.code;
    }
    uint16_t key = 0;
    EXPECT_FALSE(key_from_terminal(false, U'€', &key)) << "not in code page 437";
    // The input is Unicode, so 0x85 must not pass through as the code page 437 byte of the same
    // value.
    EXPECT_FALSE(key_from_terminal(false, 0x85, &key)) << "a C1 control";
}

}  // namespace
}  // namespace textwin
