// Terminal keys as PC key codes, without a terminal.
#include <curses.h>
#include <gtest/gtest.h>

#include "terminal/keys.h"
#include "textwin/keyboard.h"

namespace textwin {
namespace {

// Handed over as the backspace byte in both helpers, so tests get this kind of terminal unless
// they pass another byte.
constexpr uint8_t kDel = 127;  // Backspace sends ^? on the terminals of today

// Folds each result other than TerminalKey::key into 0xFFFF, so "no key" and "interrupt" look
// alike here. A test that must tell them apart calls key_from_char itself.
uint16_t from_char(uint32_t ch, uint8_t backspace = kDel) {
    uint16_t key = 0;
    return key_from_char(ch, backspace, &key) == TerminalKey::key ? key : 0xFFFF;
}

// Works like from_char, with the backspace byte fixed at kDel. params is the text between ESC [
// and the final byte, so "1;5" with 'D' stands for ESC [ 1 ; 5 D.
uint16_t from_csi(const char* params, char final) {
    uint16_t key = 0;
    return key_from_csi(params, final, kDel, &key) == TerminalKey::key ? key : 0xFFFF;
}

// A key code has the scan code in its high byte and the character in its low byte: 'a' and 'A'
// share 0x1E and differ in 0x61 and 0x41. Characters typed by no single key, such as é, have scan
// code 0 and their code page 437 byte, 0x82.
TEST(TerminalKeys, CharactersAndControlCharacters) {
    const struct {
        uint32_t ch;
        uint16_t key;
    } printable[] = {
        {'a', 0x1E61},    {'A', 0x1E41},  {'y', 0x1579}, {'N', 0x314E},  {'1', 0x0231},  {'!', 0x0221},  {' ', 0x3920},
        {'.', KC_PERIOD}, {'\\', 0x2B5C}, {'~', 0x297E}, {U'é', 0x0082}, {U'█', 0x00DB}, {U'≡', 0x00F0},
    };
    for (const auto& c : printable) EXPECT_EQ(from_char(c.ch), c.key) << std::hex << c.ch;
    EXPECT_EQ(from_char('\r'), KC_ENTER);
    EXPECT_EQ(from_char('\n'), KC_CTRL_ENTER);
    EXPECT_EQ(from_char('\t'), KC_TAB);
    EXPECT_EQ(from_char(27), KC_ESC);
    EXPECT_EQ(from_char(127), KC_BACKSPACE);
    // Bytes 8 and 127 trade places with the backspace argument: the one the terminal sends for
    // Backspace is the plain key, the other is Ctrl+Backspace.
    EXPECT_EQ(from_char(8), KC_CTRL_BACKSPACE);
    EXPECT_EQ(from_char(8, 8), KC_BACKSPACE) << "a terminal whose Backspace sends ^H";
    EXPECT_EQ(from_char(127, 8), KC_CTRL_BACKSPACE);
    // A control byte is the letter's place in the alphabet: 0x12 is 18, R, and 0x19 is 25, Y.
    EXPECT_EQ(from_char(0x12), KC_CTRL_R);
    EXPECT_EQ(from_char(0x19), KC_CTRL_Y);
    EXPECT_EQ(from_char(U'€'), 0xFFFF) << "not in code page 437";
    EXPECT_EQ(from_char(0x85), 0xFFFF) << "a C1 control";
    // Byte 3 is Ctrl+C, and from_char would hide the interrupt behind 0xFFFF.
    uint16_t key = 0;
    EXPECT_EQ(key_from_char(3, kDel, &key), TerminalKey::interrupt);
}

TEST(TerminalKeys, FunctionKeysAndExtendedNames) {
    // The codes from 600 up lie above the range curses names itself, as ncurses gives extended
    // keys their codes at run time. There the name has to identify the key.
    const struct {
        int code;
        const char* name;
        uint16_t key;
    } cases[] = {
        {KEY_UP, "", KC_UP},          {KEY_DOWN, "", KC_DOWN},       {KEY_LEFT, "", KC_LEFT},
        {KEY_RIGHT, "", KC_RIGHT},    {KEY_HOME, "", KC_HOME},       {KEY_END, "", KC_END},
        {KEY_PPAGE, "", KC_PGUP},     {KEY_NPAGE, "", KC_PGDN},      {KEY_IC, "", KC_INS},
        {KEY_DC, "", KC_DEL},         {KEY_BTAB, "", KC_SHIFT_TAB},  {KEY_BACKSPACE, "", KC_BACKSPACE},
        {KEY_ENTER, "", KC_ENTER},    {KEY_F(1), "", KC_F1},         {KEY_F(10), "", KC_F10},
        {600, "kLFT5", KC_CTRL_LEFT}, {601, "kRIT5", KC_CTRL_RIGHT}, {602, "kHOM5", KC_CTRL_HOME},
        {603, "kEND5", KC_CTRL_END},
    };
    for (const auto& c : cases) {
        uint16_t key = 0;
        // ASSERT ends the test here, so the next line compares a key that was really delivered.
        ASSERT_EQ(key_from_function(c.code, c.name, &key), TerminalKey::key) << c.code << c.name;
        EXPECT_EQ(key, c.key) << c.code << c.name;
    }
    uint16_t key = 0;
    EXPECT_EQ(key_from_function(KEY_F(11), "", &key), TerminalKey::none) << "not delivered by the PC service";
    EXPECT_EQ(key_from_function(604, "kUP5", &key), TerminalKey::none);
}

TEST(TerminalKeys, ModifiedKeySequences) {
    // The modifier parameter is one plus a bit mask, with Shift 1 and Ctrl 4, so 5 means Ctrl and
    // 2 means Shift. This form puts the modifier before the character code 13, the 'u' form below
    // puts it after.
    EXPECT_EQ(from_csi("27;5;13", '~'), KC_CTRL_ENTER) << "xterm modifyOtherKeys";
    EXPECT_EQ(from_csi("13;5", 'u'), KC_CTRL_ENTER) << "kitty";
    EXPECT_EQ(from_csi("13", 'u'), KC_ENTER);
    EXPECT_EQ(from_csi("9;2", 'u'), KC_SHIFT_TAB);
    EXPECT_EQ(from_csi("127;5", 'u'), KC_CTRL_BACKSPACE);
    // 106 is 'j', and Ctrl+J is byte 10, which from_char also turns into Ctrl+Enter.
    EXPECT_EQ(from_csi("27;5;106", '~'), KC_CTRL_ENTER) << "Ctrl+J is the fallback for Ctrl+Enter";
    EXPECT_EQ(from_csi("121;5", 'u'), KC_CTRL_Y);
    EXPECT_EQ(from_csi("97;2", 'u'), 0x1E41) << "Shift+a";
    EXPECT_EQ(from_csi("1;5", 'D'), KC_CTRL_LEFT);
    EXPECT_EQ(from_csi("1;5", 'H'), KC_CTRL_HOME);
    // Shift adds nothing to an arrow key, so the plain key comes back.
    EXPECT_EQ(from_csi("1;2", 'C'), KC_RIGHT);
    EXPECT_EQ(from_csi("", 'Z'), KC_SHIFT_TAB);
    EXPECT_EQ(from_csi("4;5", '~'), KC_CTRL_END);
    EXPECT_EQ(from_csi("21", '~'), KC_F10);
    EXPECT_EQ(from_csi("1;5", 'A'), 0xFFFF) << "no Ctrl+Up from the PC service";
    EXPECT_EQ(from_csi("?1;2", 'c'), 0xFFFF) << "a terminal's answer, not a key";
    EXPECT_EQ(from_csi("23", '~'), 0xFFFF) << "F11";
    uint16_t key = 0;
    EXPECT_EQ(key_from_csi("99;5", 'u', kDel, &key), TerminalKey::interrupt) << "Ctrl+C";
    ASSERT_EQ(key_from_alt('x', &key), TerminalKey::key);
    // Alt keys have a low byte of 0, and the scan code alone tells them apart.
    EXPECT_EQ(key, 0x2D00);
    ASSERT_EQ(key_from_alt('1', &key), TerminalKey::key);
    EXPECT_EQ(key, 0x7800);
    // ESC [ opens a control sequence, so this pair cannot stand for Alt+[.
    EXPECT_EQ(key_from_alt('[', &key), TerminalKey::none);
    ASSERT_EQ(key_from_ss3('n', &key), TerminalKey::key);
    EXPECT_EQ(key, KC_PAD_PERIOD) << "the keypad in application mode";
    ASSERT_EQ(key_from_ss3('D', &key), TerminalKey::key);
    EXPECT_EQ(key, KC_LEFT);
}

}  // namespace
}  // namespace textwin
