#pragma once
// The command line's usage text.
#include <string>
#include <vector>

namespace ztag {

// No argument, or a "?" anywhere in the first one.
bool asks_for_usage(const std::vector<std::string>& args);

enum class Command { usage, version, pass };

// What the command line asks for: the usage text (also for --help and -h), the version, or a pass
// with `comment_file`. "--" first lets a comment file named like an option through.
Command read_command_line(const std::vector<std::string>& args, std::string& comment_file);

// "ztag VERSION" and a line end.
std::string version_text();

// Code page 437 bytes; on a UTF-8 terminal decoded so that 0xE1 shows as "ß".
std::string usage_text(bool utf8_terminal);

}  // namespace ztag
