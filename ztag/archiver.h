#pragma once
// Running the outside archiver on one archive: `PROGRAM -z ARCHIVE`, comment on standard input.
#include <string>
#include <string_view>

namespace ztag {

// The program to run: $ZTAG_ARCHIVER when set and not empty, else Info-ZIP's zip.
std::string archiver_program(const char* from_environment);

// The archive name as one argument that the archiver cannot take for a switch.
std::string archive_argument(std::string_view name);

struct ArchiverResult {
    int start_error = 0;  // errno when the program could not be started
    int exit_code = 0;
    int signal = 0;       // the signal that ended it
};

bool archiver_succeeded(const ArchiverResult& result);

// What went wrong, for the end of a message: ": exit code 3", ": signal 9", ": No such file...".
std::string archiver_problem(const ArchiverResult& result);

// Starts the program directly (no shell) with standard input on `comment_fd` rewound to its
// start, the other standard streams shared with ours, and waits for it.
ArchiverResult run_archiver(const std::string& program, const std::string& archive, int comment_fd);

}  // namespace ztag
