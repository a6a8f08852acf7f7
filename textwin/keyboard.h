#pragma once
// Keys as the PC keyboard service reports them: scan code x 256 + character (code page 437),
// 0 in the low byte for keys without a character.
#include <cstdint>

namespace textwin {

// The one table of key codes that the kit, the back ends and the tests name.
#define TEXTWIN_KEY_CODES(X)                       \
    X(KC_ESC, 0x011B, "Esc")                       \
    X(KC_BACKSPACE, 0x0E08, "Backspace")           \
    X(KC_CTRL_BACKSPACE, 0x0E7F, "Ctrl+Backspace") \
    X(KC_SHIFT_TAB, 0x0F00, "Shift+Tab")           \
    X(KC_TAB, 0x0F09, "Tab")                       \
    X(KC_CTRL_R, 0x1312, "Ctrl+R")                 \
    X(KC_CTRL_T, 0x1414, "Ctrl+T")                 \
    X(KC_CTRL_Y, 0x1519, "Ctrl+Y")                 \
    X(KC_CTRL_U, 0x1615, "Ctrl+U")                 \
    X(KC_CTRL_ENTER, 0x1C0A, "Ctrl+Enter")         \
    X(KC_ENTER, 0x1C0D, "Enter")                   \
    X(KC_CTRL_M, 0x320D, "Ctrl+M")                 \
    X(KC_PERIOD, 0x342E, ".")                      \
    X(KC_F1, 0x3B00, "F1")                         \
    X(KC_F2, 0x3C00, "F2")                         \
    X(KC_F3, 0x3D00, "F3")                         \
    X(KC_F4, 0x3E00, "F4")                         \
    X(KC_F5, 0x3F00, "F5")                         \
    X(KC_F6, 0x4000, "F6")                         \
    X(KC_F7, 0x4100, "F7")                         \
    X(KC_F8, 0x4200, "F8")                         \
    X(KC_F9, 0x4300, "F9")                         \
    X(KC_F10, 0x4400, "F10")                       \
    X(KC_HOME, 0x4700, "Home")                     \
    X(KC_UP, 0x4800, "Up")                         \
    X(KC_PGUP, 0x4900, "PgUp")                     \
    X(KC_LEFT, 0x4B00, "Left")                     \
    X(KC_RIGHT, 0x4D00, "Right")                   \
    X(KC_END, 0x4F00, "End")                       \
    X(KC_DOWN, 0x5000, "Down")                     \
    X(KC_PGDN, 0x5100, "PgDn")                     \
    X(KC_INS, 0x5200, "Ins")                       \
    X(KC_DEL, 0x5300, "Del")                       \
    X(KC_PAD_PERIOD, 0x532E, "keypad .")           \
    X(KC_CTRL_LEFT, 0x7300, "Ctrl+Left")           \
    X(KC_CTRL_RIGHT, 0x7400, "Ctrl+Right")         \
    X(KC_CTRL_END, 0x7500, "Ctrl+End")             \
    X(KC_CTRL_HOME, 0x7700, "Ctrl+Home")

#define TEXTWIN_KEY_CONSTANT(name, code, text) name = (code),
enum KeyCode : uint16_t { TEXTWIN_KEY_CODES(TEXTWIN_KEY_CONSTANT) };
#undef TEXTWIN_KEY_CONSTANT

constexpr unsigned char key_char(uint16_t key) { return key & 0xFF; }
constexpr uint8_t key_scan(uint16_t key) { return key >> 8; }

// Esc ends prompt_choice and form_read while this is on; nothing in the system turns it off.
extern uint8_t esc_enabled;

// Waits for a key and returns its code. Sets no status; needs no window.
uint16_t key_get();

// DOS console input: whether a character can be read without waiting, and the next character
// without echo (a key without a character reads as 0, then as its scan code).
bool key_char_ready();
uint8_t key_read_char();

// Waits for one of the allowed characters (compared in upper case), or Enter when there is a
// default, and echoes it at the window cursor. Returns it in upper case; 0 on Esc (WS_ESCAPE)
// or with no window open (WS_NO_WINDOW).
uint16_t prompt_choice(const char* allowed, uint16_t default_char);

// The name of a key of the table, or nullptr.
const char* key_name(uint16_t key);

// The code the PC keyboard gives for a character: a printable one with the scan code of its
// key on a US keyboard, a control character as Ctrl and its letter, bytes from 128 on (typed
// through Alt and the keypad on the PC) with scan code 0.
uint16_t key_for_char(unsigned char ch);

}  // namespace textwin
