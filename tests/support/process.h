#pragma once
// Runs a program the way a user or a script would, for tests of whole programs.
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exit_code = -1;     // the program's exit code, or 128 + signal when a signal ended it
    bool timed_out = false; // killed after the time limit
    std::string out;        // standard output, bytes as written
    std::string err;        // standard error
};

struct ProcessOptions {
    std::string cwd;                 // empty: the test's own directory
    std::vector<std::string> env;    // "NAME=value" added to (or replacing in) the test's environment
    std::vector<std::string> unset;  // names removed from the environment
    std::string input;               // standard input; closed after it
    int timeout_ms = 30000;
};

// argv[0] is a path or a name found on PATH.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Full path of a program built into build/bin.
std::string bin_path(const std::string& program);

}  // namespace testsupport
