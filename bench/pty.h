#pragma once
// Running a program in a pseudo-terminal of 80x25 (TERM=xterm-256color, a UTF-8 locale) and
// counting the bytes it writes to the terminal, for the terminal-output benchmarks.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct PtyChild {
    pid_t pid = -1;
    int master = -1;  // the terminal's side; reads do not block
};

// Forks with a new pseudo-terminal as the child's terminal, its environment set as above (NO_COLOR
// removed). Returns in both: in the child with pid 0.
PtyChild pty_fork();
// Runs argv in a new pseudo-terminal, in directory `cwd`.
PtyChild pty_exec(const std::vector<std::string>& argv, const std::string& cwd);

// Bytes that reach the terminal until the child writes a byte on `ready` (it is about to wait for
// a key), or ends; -1 on a time-out, -(bytes + 1) when it ended.
long pty_bytes_until_ready(int master, int ready);
// Bytes that reach the terminal until it has stayed quiet for `quiet_ms`; -1 when the child ended
// or nothing came within 10 seconds.
long pty_bytes_until_quiet(int master, int quiet_ms);
// Types bytes as the keyboard would.
void pty_type(int master, std::string_view bytes);
// Waits for the child's end; its exit code, or -1.
int pty_wait(const PtyChild& child);

}  // namespace bench
