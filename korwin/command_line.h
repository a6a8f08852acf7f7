#pragma once
// korwin's command line: --help, --version and an optional FILE. Qt's own options (-platform,
// -style, ...) are taken by QApplication before.
#include <optional>
#include <string>

namespace korwin {

// The FILE to read at start, byte for byte as given; nothing without one. Run before QApplication
// exists, under a QCoreApplication: it needs no display. After --help or --version, or with the
// usage on a wrong command line (an unknown option, a second FILE), the process ends here. Qt's
// own options (-platform, -style, ...) pass, for QApplication to take.
std::optional<std::string> file_from_command_line(int argc, char** argv);

}  // namespace korwin
