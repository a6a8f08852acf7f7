#pragma once
// Code page 437, the character set of KORVANT.CFG and of the PC text screen.
// Bytes stay code page 437 everywhere; these turn them into UTF-8 only for display.
#include <string>
#include <string_view>

namespace config {

// UTF-8 form of the glyph the PC shows for a byte (0x01-0x1F and 0x7F are symbols there).
std::string_view cp437_glyph(unsigned char byte);

// Text to UTF-8: bytes below 0x80 (controls included) stay as they are.
std::string cp437_to_utf8(std::string_view bytes);

// UTF-8 back to code page 437 bytes; false, with `out` unspecified, when the text is not
// valid UTF-8 or holds a character that code page 437 lacks.
bool utf8_to_cp437(std::string_view utf8, std::string& out);

// Whether the character set of the current locale (LC_CTYPE, as the program set it up) is
// UTF-8, so that code page 437 text is shown decoded.
bool locale_is_utf8();

}  // namespace config

namespace config {

// The byte utf8_to_cp437 gives for the one character `code_point`; false when code page 437
// lacks it.
bool cp437_from_codepoint(char32_t code_point, unsigned char& byte);

}  // namespace config
