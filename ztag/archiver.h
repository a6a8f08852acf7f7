#pragma once
// Running the outside archiver on one archive: `PROGRAM -z ARCHIVE`, comment on standard input.
#include <sys/types.h>

#include <csignal>
#include <string>
#include <string_view>

#include "files/file_io.h"

namespace ztag {

// The program to run: $ZTAG_ARCHIVER; empty (unset or empty) when ztag writes the comments itself.
std::string archiver_program(const char* from_environment);

// What starting the program needs, worked out once for a whole pass rather than per archive.
struct Archiver {
    std::string program;  // as given, for argv[0] and messages
    std::string path;     // where it is: found along $PATH as a shell's command table would
    sigset_t to_default;  // the signals it gets at their default: all but those ignored here
};

// A name without "/" is looked up along $PATH like execvp, the first executable regular file;
// when there is none, the name stays, so that starting it reports why.
Archiver prepare_archiver(const std::string& program);

// Why the prepared program cannot be run ("not found", or the system's words), empty when it can.
std::string archiver_cannot_run(const Archiver& archiver);

// The archive name as one argument that the archiver cannot take for a switch.
std::string archive_argument(std::string_view name);

struct ArchiverResult {
    int start_error = 0;  // errno when the program could not be started
    int exit_code = 0;
    int signal = 0;      // the signal that ended it
    std::string output;  // what it printed, on standard output and standard error, when it failed
};

bool archiver_succeeded(const ArchiverResult& result);

// What went wrong, for the end of a message: ": exit code 3", ": signal 9", ": No such file...".
std::string archiver_problem(const ArchiverResult& result);

// The files an archiver runs with: its own copy of the comment file's bytes as standard input
// (archivers side by side would share the offset of one file), and the file that takes what it
// prints. Made once for each archiver that runs at once, and used again by the next.
struct ArchiverFiles {
    files::Fd input;
    files::Fd output;
};

// False, with errno set, when they cannot be made.
bool make_archiver_files(std::string_view input, ArchiverFiles& files);

// Starts the program directly, no shell, in a process group of its own (so that a stop signal
// reaches whatever it starts too), with the files rewound: standard input from
// `files.input`, standard output and standard error into `files.output`. Info-ZIP prints its
// errors and warnings on standard output, its prompt and the old comment there too: all is kept,
// to be shown only when it fails. 0, or the errno of why it could not be started.
int start_archiver(const Archiver& archiver, const std::string& archive, const ArchiverFiles& files, pid_t& pid);

// The result of an archiver that ran with `files` and ended with the wait status `status`.
ArchiverResult archiver_ended(const ArchiverFiles& files, int status);

}  // namespace ztag
