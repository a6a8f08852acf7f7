#pragma once
// korwin's command line: --help, --version and an optional FILE. Qt's own options (-platform,
// -style, ...) are taken by QApplication before.
#include <optional>
#include <string>

namespace korwin {

// Whether the command line asks only for --help or --version (before a "--"): those are answered
// without a display, so that they work over ssh and in scripts.
bool asks_for_help_or_version(int argc, char** argv);

// The FILE to read at start, byte for byte as given; nothing without one. After --help or
// --version, or on a wrong command line, the process ends here with what Qt's parser prints.
std::optional<std::string> file_from_command_line(int argc, char** argv);

}  // namespace korwin
