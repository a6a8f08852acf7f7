#pragma once
// Running a program from a benchmark: one child, waited for, timed and measured.
#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct SpawnOptions {
    std::string stdin_file;   // the child's standard input, when not empty
    std::string stdout_file;  // its standard output (created or emptied), when not empty
    bool capture = false;     // its standard output into SpawnResult::out instead
};

struct SpawnResult {
    int exit = -1;                                  // -1 when the program could not start or was killed by a signal
    std::chrono::steady_clock::time_point started;  // just before the child was started
    double seconds = 0;                             // from `started` until the child had been waited for
    long peak_kib = 0;                              // the child's peak resident memory
    std::string out;                                // with `capture`
};

// Runs argv[0], found on PATH when it has no slash, with the rest of argv as its arguments.
SpawnResult run(const std::vector<std::string>& argv, const SpawnOptions& options = {});

}  // namespace bench
