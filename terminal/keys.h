#pragma once
// Terminal input as PC key codes (scan code * 256 + character). This is the one place where
// terminal keys are translated; keys it does not know are passed over.
#include <cstdint>
#include <string_view>

namespace textwin {

enum class TerminalKey : uint8_t {
    none,       // no PC key: passed over
    key,        // the PC key code is in *key
    interrupt,  // Ctrl+C: the program ends at once
};

// A key that ncurses found through the terminal's description: a curses KEY_* code, with the
// capability name keyname() gives for the extended ones (kLFT5 for Ctrl+Left, ...).
TerminalKey key_from_function(int code, std::string_view name, uint16_t* key);
// A typed character (Unicode). `backspace` is the byte the terminal's Backspace key sends
// (^? or ^H); the other of the two is Ctrl+Backspace. CR is Enter and LF Ctrl+Enter.
TerminalKey key_from_char(uint32_t ch, uint8_t backspace, uint16_t* key);
// A control sequence ESC [ params final that the terminal's description does not list:
// modified keys as xterm sends them (CSI 27;m;c ~, CSI 1;m X, CSI n;m ~) and as kitty does
// (CSI c;m u).
TerminalKey key_from_csi(std::string_view params, char final, uint8_t backspace, uint16_t* key);
// ESC O final, SS3, for a key the description does not list: the numeric keypad in application
// mode (digits with the scan codes of the keypad, as with Num Lock on), cursor keys, F1-F4.
TerminalKey key_from_ss3(char final, uint16_t* key);
// ESC and a character together: that character with Alt held.
TerminalKey key_from_alt(uint32_t ch, uint16_t* key);

}  // namespace textwin
