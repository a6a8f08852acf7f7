#pragma once
// korwin's command line: --help, --version and an optional FILE. Qt's own options (-platform,
// -style, ...) are taken by QApplication before.
#include <optional>
#include <string>

namespace korwin {

// The FILE to read at start, byte for byte as given; nothing without one. After --help or
// --version, or on a wrong command line, the process ends here with what Qt's parser prints.
std::optional<std::string> file_from_command_line(int argc, char** argv);

}  // namespace korwin
