#pragma once
// korcfg check: what each line of configuration files does to the editor's settings.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korcfg {

// The exit code of a check that warned.
inline constexpr int kCheckWarned = 2;

// Runs `check [--quiet] [--json] FILE...`: 0 when nothing was warned of, kCheckWarned when
// something was, 1 on a usage error or a file that cannot be read (the others are checked).
int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// For korcfg --help: the traps check warns of.
extern const std::string_view kCheckTraps;

}  // namespace korcfg
