/*
 * Puts env with --default-signal in front of a command, so env resets the signals before executing
 * it.
 */
#include "tests/support/default_signals.h"

namespace testsupport {

std::vector<std::string> with_default_signals(const std::vector<std::string>& argv) {
    std::vector<std::string> wrapped{"env", "--default-signal"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

}  // namespace testsupport
