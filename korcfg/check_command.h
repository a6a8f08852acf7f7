#pragma once
// korcfg check: what each line of configuration files does to the editor's settings.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korcfg {

// The exit code of a check that warned.
inline constexpr int kCheckWarned = 2;

struct CheckOptions {
    bool quiet = false;  // warnings only
    bool json = false;
    std::vector<std::string> files;  // "-" is standard input
};

// Runs check over the files: 0 when nothing was warned of, kCheckWarned when something was, 1
// when a file cannot be read (the others are checked) or the findings cannot be written.
int check(const CheckOptions& options, std::ostream& out, std::ostream& err);

// For --help: the traps check warns of.
extern const std::string_view kCheckTraps;

}  // namespace korcfg
