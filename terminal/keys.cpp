/*
 * Turns what a terminal sends for a key into a 16-bit PC key code, scan code in the high byte and
 * character in the low one. There is one entry for each form of input: an ncurses key code, a
 * character, what follows ESC [ or ESC O, and a character with Alt. Characters sent with modifiers
 * are reduced to the plain or Alt form where no special case applies. `key` is written only when
 * the result is TerminalKey::key; Ctrl+C comes back as interrupt for the caller to act on. No
 * state is kept between calls.
 */
#include "terminal/keys.h"

#include <curses.h>

#include <string_view>

#include "format/cp437.h"
#include "masks/ascii.h"
#include "textwin/keyboard.h"

namespace textwin {
namespace {

TerminalKey give(uint16_t code, uint16_t* key) {
    *key = code;
    return TerminalKey::key;
}

// Modifier bits of the xterm encoding, whose parameter is 1 + the bits.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// Up to three numbers separated by ';'; a missing one is 1, as the terminals mean it.
struct CsiParams {
    int n[3] = {1, 1, 1};
    int count = 0;
};

bool parse_params(std::string_view params, CsiParams& out) {
    // -1 means no digit yet, which keeps a missing number apart from a 0. "1;5" gives 1, 5, 1 with
    // count 2; an empty string gives three ones with count 1.
    int value = -1;
    for (const char c : params) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            // The highest Unicode code point is the limit. Checking after each digit also keeps
            // value * 10 from overflowing.
            if (value > 0x10FFFF) return false;
        } else if (c == ';' && out.count < 2) {
            if (value >= 0) out.n[out.count] = value;
            ++out.count;
            value = -1;
        } else {
            return false;  // private or sub-parameters: not a key
        }
    }
    if (value >= 0) out.n[out.count] = value;
    ++out.count;
    return true;
}

// A key given as a character and modifiers (CSI 27;m;c ~ and CSI c;m u).
TerminalKey modified_char(uint32_t ch, int mods, uint8_t backspace, uint16_t* key) {
    const bool ctrl = mods & kCtrl, shift = mods & kShift, alt = mods & kAlt;
    switch (ch) {
    case 13: return give(ctrl ? KC_CTRL_ENTER : KC_ENTER, key);
    case 9: return give(shift ? KC_SHIFT_TAB : KC_TAB, key);
    case 8:
    // The Backspace key sends either 8 or 127; the other of the two stands for Ctrl+Backspace, as
    // does either one with Ctrl.
    case 127: return give(ctrl || ch != backspace ? KC_CTRL_BACKSPACE : KC_BACKSPACE, key);
    case 27: return give(KC_ESC, key);
    default: break;
    }
    // A terminal may send the unshifted letter with a Shift bit: CSI 97;2u is 'A'. Other
    // characters are taken as sent.
    if (ch < 128 && ascii_letter(static_cast<unsigned char>(ch)) && shift)
        ch = ascii_upper(static_cast<unsigned char>(ch));
    // After upper-casing, only '@' to '_' have a control character. CSI 99;5u turns 'c' into 3, so
    // Ctrl+C interrupts in this form too. Ctrl is tested before Alt and wins when both are held.
    if (ctrl && ch >= '@' && ch < 128 && ascii_upper(static_cast<unsigned char>(ch)) <= '_') {
        return key_from_char(ascii_upper(static_cast<unsigned char>(ch)) & 0x1F, backspace, key);
    }
    if (alt) return key_from_alt(ch, key);
    return key_from_char(ch, backspace, key);
}

// CSI n ~ with n as xterm and the Linux console number their editing and function keys.
TerminalKey tilde_key(int n, bool ctrl, uint16_t* key) {
    switch (n) {
    case 1:
    case 7: return give(ctrl ? KC_CTRL_HOME : KC_HOME, key);
    case 4:
    case 8: return give(ctrl ? KC_CTRL_END : KC_END, key);
    case 2: return give(KC_INS, key);
    case 3: return give(KC_DEL, key);
    case 5: return give(KC_PGUP, key);
    case 6: return give(KC_PGDN, key);
    default: break;
    }
    // The scan code is in the high byte, so neighbouring function keys lie 0x100 apart: 13 gives
    // KC_F1 + 0x200, which is F3. The numbering leaves out 16, hence two ranges.
    if (n >= 11 && n <= 15) return give(static_cast<uint16_t>(KC_F1 + ((n - 11) << 8)), key);
    if (n >= 17 && n <= 21) return give(static_cast<uint16_t>(KC_F6 + ((n - 17) << 8)), key);
    return TerminalKey::none;
}

// CSI 1;m X, the cursor block and F1-F4 with modifiers. The PC keyboard service reports no
// Ctrl+Up or Ctrl+Down.
TerminalKey letter_key(char final, bool ctrl, uint16_t* key) {
    switch (final) {
    case 'A': return ctrl ? TerminalKey::none : give(KC_UP, key);
    case 'B': return ctrl ? TerminalKey::none : give(KC_DOWN, key);
    case 'C': return give(ctrl ? KC_CTRL_RIGHT : KC_RIGHT, key);
    case 'D': return give(ctrl ? KC_CTRL_LEFT : KC_LEFT, key);
    case 'H': return give(ctrl ? KC_CTRL_HOME : KC_HOME, key);
    case 'F': return give(ctrl ? KC_CTRL_END : KC_END, key);
    case 'Z': return give(KC_SHIFT_TAB, key);
    case 'P':
    case 'Q':
    case 'R':
    // 'R' is two after 'P' and gives F3; Ctrl makes no difference here.
    case 'S': return give(static_cast<uint16_t>(KC_F1 + ((final - 'P') << 8)), key);
    default: return TerminalKey::none;
    }
}

}  // namespace

TerminalKey key_from_function(int code, std::string_view name, uint16_t* key) {
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return give(static_cast<uint16_t>(KC_F1 + ((code - KEY_F(1)) << 8)), key);
    switch (code) {
    case KEY_UP: return give(KC_UP, key);
    case KEY_DOWN: return give(KC_DOWN, key);
    case KEY_LEFT: return give(KC_LEFT, key);
    case KEY_RIGHT: return give(KC_RIGHT, key);
    case KEY_HOME:
    case KEY_A1: return give(KC_HOME, key);
    case KEY_END:
    case KEY_C1: return give(KC_END, key);
    case KEY_PPAGE:
    case KEY_A3: return give(KC_PGUP, key);
    case KEY_NPAGE:
    case KEY_C3: return give(KC_PGDN, key);
    case KEY_IC: return give(KC_INS, key);
    case KEY_DC: return give(KC_DEL, key);
    case KEY_BTAB: return give(KC_SHIFT_TAB, key);
    case KEY_BACKSPACE: return give(KC_BACKSPACE, key);
    case KEY_ENTER: return give(KC_ENTER, key);
    default: break;
    }
    // ncurses assigns codes to these extended keys at run time, so there is no constant to compare
    // with and only the name identifies them.
    if (name == "kLFT5") return give(KC_CTRL_LEFT, key);
    if (name == "kRIT5") return give(KC_CTRL_RIGHT, key);
    if (name == "kHOM5") return give(KC_CTRL_HOME, key);
    if (name == "kEND5") return give(KC_CTRL_END, key);
    return TerminalKey::none;
}

TerminalKey key_from_char(uint32_t ch, uint8_t backspace, uint16_t* key) {
    switch (ch) {
    case 3: return TerminalKey::interrupt;
    case '\r': return give(KC_ENTER, key);
    // Enter sends '\r' and stays distinct from '\n' only because ncurses_open calls nonl(); curses
    // would otherwise turn one into the other on input.
    case '\n': return give(KC_CTRL_ENTER, key);
    case '\t': return give(KC_TAB, key);
    case 27: return give(KC_ESC, key);
    case 8:
    case 127: return give(ch == backspace ? KC_BACKSPACE : KC_CTRL_BACKSPACE, key);
    default: break;
    }
    if (ch < 0x7F) return give(key_for_char(static_cast<unsigned char>(ch)), key);
    // Beyond ASCII, as the PC's Alt+keypad entry gives a character: without a scan code.
    unsigned char byte = 0;
    // For example é, U+00E9, is 0x82 in code page 437 and gives 0x0082. A character that the code
    // page lacks gives no key.
    return config::cp437_from_codepoint(ch, byte) ? give(byte, key) : TerminalKey::none;
}

TerminalKey key_from_csi(std::string_view params, char final, uint8_t backspace, uint16_t* key) {
    CsiParams p;
    if (!parse_params(params, p)) return TerminalKey::none;
    // Parameter 5 gives 4, Ctrl alone; a missing one counts as 1 and gives no modifiers.
    const int mods = p.n[1] - 1;
    if (final == 'u') return modified_char(static_cast<uint32_t>(p.n[0]), mods, backspace, key);
    // CSI 27;5;13~ is Ctrl+Enter: the modifiers come second and the character third. The count is
    // checked because a missing third number would read as character 1.
    if (final == '~' && p.n[0] == 27 && p.count == 3) {
        return modified_char(static_cast<uint32_t>(p.n[2]), mods, backspace, key);
    }
    if (final == '~') return tilde_key(p.n[0], mods & kCtrl, key);
    return letter_key(final, mods & kCtrl, key);
}

TerminalKey key_from_ss3(char final, uint16_t* key) {
    // p..y are the keypad's 0..9; then . + - * / Enter; the PC reports them with Num Lock on.
    static constexpr struct {
        char final;
        uint16_t code;
    } kKeypad[] = {
        {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133},   {'t', 0x4B34},        {'u', 0x4C35},
        {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939},   {'n', KC_PAD_PERIOD}, {'k', 0x4E2B},
        {'m', 0x4A2D}, {'j', 0x372A}, {'o', 0x352F}, {'M', KC_ENTER},
    };
    // The keypad codes carry their character too: 'w' gives 0x4737, whose low byte is '7'. Finals
    // not in the table are cursor keys or F1 to F4, which have no modifiers in this form.
    for (const auto& k : kKeypad) {
        if (k.final == final) return give(k.code, key);
    }
    return letter_key(final, false, key);
}

TerminalKey key_from_alt(uint32_t ch, uint16_t* key) {
    // The range test comes first, as the cast would otherwise fold U+0141 into 0x41 and take it
    // for an 'A'.
    if (ch >= 128 || !(ascii_letter(static_cast<unsigned char>(ch)) || ascii_digit(static_cast<unsigned char>(ch)))) {
        return TerminalKey::none;
    }
    // Alt with a letter gives its scan code; Alt with 1..9, 0 the codes 0x78..0x81.
    if (ascii_digit(static_cast<unsigned char>(ch)))
        return give(static_cast<uint16_t>((0x78 + (ch == '0' ? 9 : ch - '1')) << 8), key);
    // The character byte stays 0, which sets Alt+A (0x1E00) apart from a plain 'a' (0x1E61).
    return give(static_cast<uint16_t>(key_scan(key_for_char(static_cast<unsigned char>(ch))) << 8), key);
}

}  // namespace textwin
