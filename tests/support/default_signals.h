#pragma once
// A program run with every signal at its default action, as a user's shell starts it, whatever
// the test process (which ignores SIGPIPE for its own pipes) or the caller of ctest ignores.
#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> with_default_signals(const std::vector<std::string>& argv);

}  // namespace testsupport
