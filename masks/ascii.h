#pragma once
// Letter case for the kit's masks and keys and for the editor's reader: only the letters A-Z
// and a-z change; code page 437's accented letters are not letters here.
namespace textwin {

constexpr unsigned char ascii_upper(unsigned char ch) { return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch; }
constexpr unsigned char ascii_lower(unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch; }
constexpr bool ascii_letter(unsigned char ch) { return ascii_upper(ch) >= 'A' && ascii_upper(ch) <= 'Z'; }
constexpr bool ascii_digit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace textwin
