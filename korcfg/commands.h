#pragma once
// korcfg: the editor's reader and writers for scripts and for people without a desktop.
#include <ostream>
#include <string>
#include <vector>

namespace korcfg {

// Runs one command line (without the program name). Results go to `out`, messages to `err`;
// gives the exit code: 0 on success, 1 on any error, after which nothing has been written, and
// for check kCheckWarned when it warned.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace korcfg
