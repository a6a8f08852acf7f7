#pragma once
// Text for a terminal, with its control characters made visible, so that a byte of a file or of
// a file name cannot move the cursor, clear the screen or break a FILE:LINE: line.
#include <string>
#include <string_view>

namespace korcfg {

// `text` with each byte of a control character written as cat -v writes it: 0-31 as ^@ to ^_,
// 127 as ^?, and a C1 control (U+0080 to U+009F, in UTF-8 the bytes C2 80 to C2 9F, or a byte
// 0x80 to 0x9F that is no part of a UTF-8 character) as M-B and M-^@ to M-^_. Everything else
// is kept byte for byte.
std::string visible(std::string_view text);

}  // namespace korcfg
