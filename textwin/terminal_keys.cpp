/*
 * Translates one terminal key into a PC key code, with the scan code in the high byte and the
 * character in the low one. key_from_terminal sends curses keys to function_key_code, finds
 * printable ASCII in the keyboard rows and takes other characters through UTF-8 to code page 437.
 * A key without a translation returns false and leaves *key as it was.
 */
#include "textwin/terminal_keys.h"

#include <curses.h>

#include <string>
#include <string_view>

#include "config/cp437.h"

namespace textwin {
namespace {

constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kTab = 0x0F09;
constexpr uint16_t kEsc = 0x011B;

// The US keyboard: each row of keys from its first scan code, unshifted and shifted.
struct KeyRow {
    // Scan codes run on along a row, so a key's code is first_scan plus its index; both strings
    // must list the keys in the same order.
    uint8_t first_scan;
    std::string_view plain, shifted;
};
constexpr KeyRow kKeyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

// 'a' and 'A' both give 0x1E; '~' is at index 11 of that row, so 0x1E + 11 = 0x29.
uint8_t scan_code_of(char ch) {
    for (const KeyRow& row : kKeyRows) {
        for (const std::string_view keys : {row.plain, row.shifted}) {
            const auto at = keys.find(ch);
            if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan + at);
        }
    }
    return 0;
}

// U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
std::string utf8_of(uint32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | code >> 6);
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | code >> 12);
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | code >> 18);
        s += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

bool function_key_code(uint32_t code, uint16_t* key) {
    switch (code) {
        case KEY_UP: *key = 0x4800; return true;
        case KEY_DOWN: *key = 0x5000; return true;
        case KEY_LEFT: *key = 0x4B00; return true;
        case KEY_RIGHT: *key = 0x4D00; return true;
        case KEY_ENTER: *key = kEnter; return true;
        default: return false;
    }
}

}  // namespace

bool key_from_terminal(bool function_key, uint32_t code, uint16_t* key) {
    // Must come first: KEY_* values overlap Unicode, KEY_UP being 259, which is also U+0103.
    if (function_key) return function_key_code(code, key);
    switch (code) {
        case '\r': *key = kEnter; return true;
        case '\t': *key = kTab; return true;
        case 27: *key = kEsc; return true;
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        *key = static_cast<uint16_t>(scan_code_of(static_cast<char>(code)) << 8 | code);
        return true;
    }
    // Characters beyond ASCII arrive as the PC's Alt+number entry would give them: no scan code.
    std::string cp437;
    // Refuses the control codes left over, 0x7F to 0x9F, and characters that code page 437 lacks.
    if (code < 0xA0 || !config::utf8_to_cp437(utf8_of(code), cp437) || cp437.size() != 1) return false;
    *key = static_cast<unsigned char>(cp437[0]);
    return true;
}

}  // namespace textwin
