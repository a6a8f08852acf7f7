#pragma once
// Reading UTF-8 text for display: where a character starts and how long it is.
#include <cstddef>
#include <string_view>

namespace config {

// The length of the well-formed UTF-8 character at the start of `text`, 0 when none starts there
// (a lone or cut-short continuation, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t utf8_length(std::string_view text);

}  // namespace config
