/*
 * Runs a program in a new pseudo-terminal and counts the bytes it writes there. pty_fork makes the
 * terminal, pty_exec starts a program in it, and the master descriptor then carries both typed
 * keys and output. A count covers what has arrived since the last read, so a key's cost comes from
 * counting right after typing it. pty_wait comes last, since it closes the master.
 */
#include "bench/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace bench {

PtyChild pty_fork() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    PtyChild child;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
    } else if (child.pid > 0) {
        // The draining loop in pty_bytes_until_ready ends when read finds nothing left, which
        // needs a master that does not block.
        fcntl(child.master, F_SETFL, fcntl(child.master, F_GETFL) | O_NONBLOCK);
    }
    return child;
}

PtyChild pty_exec(const std::vector<std::string>& argv, const std::string& cwd) {
    PtyChild child = pty_fork();
    if (child.pid != 0) return child;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (chdir(cwd.c_str()) == 0) execvp(args[0], args.data());
    // Reached only when chdir or execvp failed; returning would let the child run on in the
    // caller's code.
    _exit(127);
}

long pty_bytes_until_ready(int master, int ready) {
    long bytes = 0;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {ready, POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0) return -1;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) bytes += n;
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c;
            const bool waiting = read(ready, &c, 1) == 1;
            // Everything written before the report is already in the terminal's buffer.
            for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) bytes += n;
            // After 40 bytes: 40 when the child reported, -41 when `ready` reached its end
            // instead.
            return waiting ? bytes : -bytes - 1;
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) return -1;
    }
}

long pty_bytes_until_quiet(int master, int quiet_ms) {
    long bytes = 0;
    char buf[4096];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        // The first byte may take 10 seconds; after that, one gap of quiet_ms ends the count.
        const int ready = poll(&fd, 1, bytes == 0 ? 10000 : quiet_ms);
        if (ready == 0) return bytes == 0 ? -1 : bytes;
        if (ready < 0 || !(fd.revents & POLLIN)) return -1;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return -1;
        bytes += n;
    }
}

void pty_type(int master, std::string_view bytes) { (void)!write(master, bytes.data(), bytes.size()); }

int pty_wait(const PtyChild& child) {
    int status = 0;
    if (waitpid(child.pid, &status, 0) != child.pid) return -1;
    close(child.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bench
