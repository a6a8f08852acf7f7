#pragma once
// The command line's usage text.
#include <string>
#include <vector>

namespace ztag {

// No argument, or a "?" anywhere in the first one.
bool asks_for_usage(const std::vector<std::string>& args);

// Code page 437 bytes; on a UTF-8 terminal decoded so that 0xE1 shows as "ß".
std::string usage_text(bool utf8_terminal);

}  // namespace ztag
