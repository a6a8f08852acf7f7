#include "format/cp437.h"

#include <langinfo.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace config {
namespace {

// clang-format off
constexpr std::array<const char*, 256> kGlyphs = {
    " ", "\xe2\x98\xba", "\xe2\x98\xbb", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3", "\xe2\x99\xa0", "\xe2\x80\xa2",  // 00 . . . . . . . .
    "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x97\x99", "\xe2\x99\x82", "\xe2\x99\x80", "\xe2\x99\xaa", "\xe2\x99\xab", "\xe2\x98\xbc",  // 08 . . . . . . . .
    "\xe2\x96\xba", "\xe2\x97\x84", "\xe2\x86\x95", "\xe2\x80\xbc", "\xc2\xb6", "\xc2\xa7", "\xe2\x96\xac", "\xe2\x86\xa8",  // 10 . . . . . . . .
    "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x92", "\xe2\x86\x90", "\xe2\x88\x9f", "\xe2\x86\x94", "\xe2\x96\xb2", "\xe2\x96\xbc",  // 18 . . . . . . . .
    " ", "!", "\"", "#", "$", "%", "&", "'",  // 20   ! " # $ % & '
    "(", ")", "*", "+", ",", "-", ".", "/",  // 28 ( ) * + , - . /
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30 0 1 2 3 4 5 6 7
    "8", "9", ":", ";", "<", "=", ">", "?",  // 38 8 9 : ; < = > ?
    "@", "A", "B", "C", "D", "E", "F", "G",  // 40 @ A B C D E F G
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48 H I J K L M N O
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50 P Q R S T U V W
    "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 58 X Y Z [ \ ] ^ _
    "`", "a", "b", "c", "d", "e", "f", "g",  // 60 ` a b c d e f g
    "h", "i", "j", "k", "l", "m", "n", "o",  // 68 h i j k l m n o
    "p", "q", "r", "s", "t", "u", "v", "w",  // 70 p q r s t u v w
    "x", "y", "z", "{", "|", "}", "~", "\xe2\x8c\x82",  // 78 x y z { | } ~ ⌂
    "\xc3\x87", "\xc3\xbc", "\xc3\xa9", "\xc3\xa2", "\xc3\xa4", "\xc3\xa0", "\xc3\xa5", "\xc3\xa7",  // 80 Ç ü é â ä à å ç
    "\xc3\xaa", "\xc3\xab", "\xc3\xa8", "\xc3\xaf", "\xc3\xae", "\xc3\xac", "\xc3\x84", "\xc3\x85",  // 88 ê ë è ï î ì Ä Å
    "\xc3\x89", "\xc3\xa6", "\xc3\x86", "\xc3\xb4", "\xc3\xb6", "\xc3\xb2", "\xc3\xbb", "\xc3\xb9",  // 90 É æ Æ ô ö ò û ù
    "\xc3\xbf", "\xc3\x96", "\xc3\x9c", "\xc2\xa2", "\xc2\xa3", "\xc2\xa5", "\xe2\x82\xa7", "\xc6\x92",  // 98 ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "\xc3\xa1", "\xc3\xad", "\xc3\xb3", "\xc3\xba", "\xc3\xb1", "\xc3\x91", "\xc2\xaa", "\xc2\xba",  // A0 á í ó ú ñ Ñ ª º
    "\xc2\xbf", "\xe2\x8c\x90", "\xc2\xac", "\xc2\xbd", "\xc2\xbc", "\xc2\xa1", "\xc2\xab", "\xc2\xbb",  // A8 ¿ ⌐ ¬ ½ ¼ ¡ « »
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",  // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90",  // B8 ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",  // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7",  // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99", "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab",  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",  // D8 ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "\xce\xb1", "\xc3\x9f", "\xce\x93", "\xcf\x80", "\xce\xa3", "\xcf\x83", "\xc2\xb5", "\xcf\x84",  // E0 α ß Γ π Σ σ µ τ
    "\xce\xa6", "\xce\x98", "\xce\xa9", "\xce\xb4", "\xe2\x88\x9e", "\xcf\x86", "\xce\xb5", "\xe2\x88\xa9",  // E8 Φ Θ Ω δ ∞ φ ε ∩
    "\xe2\x89\xa1", "\xc2\xb1", "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7", "\xe2\x89\x88",  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    "\xc2\xb0", "\xe2\x88\x99", "\xc2\xb7", "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2", "\xe2\x96\xa0", "\xc2\xa0",  // F8 ° ∙ · √ ⁿ ² ■ .
};
// clang-format on

const std::unordered_map<std::string_view, unsigned char>& high_half_codes() {
    static const auto codes = [] {
        std::unordered_map<std::string_view, unsigned char> m;
        for (int b = 0x80; b <= 0xFF; ++b) m.emplace(kGlyphs[b], static_cast<unsigned char>(b));
        return m;
    }();
    return codes;
}

// Length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string_view cp437_glyph(unsigned char byte) { return kGlyphs[byte]; }

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            out.append(kGlyphs[b]);
    }
    return out;
}

bool utf8_to_cp437(std::string_view utf8, std::string& out) {
    out.clear();
    const auto& codes = high_half_codes();
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = utf8_length(static_cast<unsigned char>(utf8[i]));
        if (n == 0 || i + n > utf8.size()) return false;
        if (n == 1) {
            out.push_back(utf8[i]);
        } else {
            const auto it = codes.find(utf8.substr(i, n));
            if (it == codes.end()) return false;
            out.push_back(static_cast<char>(it->second));
        }
        i += n;
    }
    return true;
}

bool locale_is_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace config

namespace config {
namespace {

// The code point of one well-formed UTF-8 sequence.
char32_t code_point_of(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    char32_t c = utf8.size() == 1 ? lead : lead & (0x7F >> utf8.size());
    for (std::size_t i = 1; i < utf8.size(); ++i) c = c << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return c;
}

}  // namespace

bool cp437_from_codepoint(char32_t code_point, unsigned char& byte) {
    if (code_point < 0x80) {
        byte = static_cast<unsigned char>(code_point);
        return true;
    }
    static const auto codes = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0x80; b <= 0xFF; ++b) m.emplace(code_point_of(kGlyphs[b]), static_cast<unsigned char>(b));
        return m;
    }();
    const auto it = codes.find(code_point);
    if (it == codes.end()) return false;
    byte = it->second;
    return true;
}

}  // namespace config
