#pragma once
// Runs a program the way a user or a script would, for tests of whole programs.
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exit_code = -1;      // the program's exit code, or 128 + signal when a signal ended it
    bool timed_out = false;  // killed after the time limit
    std::string out;         // standard output, bytes as written
    std::string err;         // standard error
};

struct ProcessOptions {
    std::string cwd;                 // empty: the test's own directory
    std::vector<std::string> env;    // "NAME=value" added to (or replacing in) the test's environment
    std::vector<std::string> unset;  // names removed from the environment
    std::string input;               // standard input; closed after it
    int timeout_ms = 30000;
};

// argv[0] is a path or a name found on PATH. The program starts with every signal at its default
// action, as a shell starts it.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Full path of a program built into build/bin.
std::string bin_path(const std::string& program);

// argv wrapped so that the program's writes to files fail as on a full disk: the file size limit
// is `blocks` of 512 bytes (0: not a byte fits). SIGXFSZ keeps the disposition a shell gives it:
// a program that does not turn the limit into a write error (EFBIG) itself is killed by it.
// Pipes are not affected.
std::vector<std::string> with_full_disk(const std::vector<std::string>& argv, int blocks = 0);

// argv run under valgrind's memcheck: a memory error or a block lost for good (definitely or
// indirectly) makes the exit code kMemcheckFailed. The report goes to `log_file` (%p in it
// stands for the process id).
inline constexpr int kMemcheckFailed = 42;
std::vector<std::string> under_memcheck(const std::vector<std::string>& argv, const std::string& log_file);

// argv run under strace, which kills it with SIGKILL at the `when`th call of `syscall` (in any of
// its processes). LeakSanitizer cannot run under ptrace, so a sanitized build's leak check is off
// in the traced program.
std::vector<std::string> killed_at(const std::string& syscall, int when, const std::vector<std::string>& argv);

// argv wrapped so that permissions and ownership hold for the program even when the tests run as
// root (root's capabilities to override them, and to give files away, are dropped); unchanged for
// any other user.
std::vector<std::string> without_root_override(const std::vector<std::string>& argv);

}  // namespace testsupport
