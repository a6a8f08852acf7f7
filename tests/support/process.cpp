/*
 * Starts a child with its three standard streams on pipes, feeds and drains them in one poll loop
 * until both outputs close or time runs out, then reaps it and turns its status into an exit code.
 * The argument and environment strings are built first and stay alive through the spawn, which
 * takes raw pointers into them. The wrappers start nothing: they return a longer argv with a tool
 * or shell in front of the command, to be passed to run_process.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>

namespace testsupport {
namespace {

// Removals come before additions, so a name in both `unset` and `env` ends up set. The map keeps
// one value per name.
std::vector<std::string> merged_environment(const ProcessOptions& options) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Only the first '=' splits, so "A=b=c" gives A the value "b=c".
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : options.unset) vars.erase(name);
    for (const auto& entry : options.env) {
        // An entry without '=' sets an empty value: substr(0, npos) takes the whole entry as the
        // name.
        const auto eq = entry.find('=');
        vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
    return out;
}

// The result points into `strings`, which must outlive it unchanged. The null pointer at the end
// marks where the array stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    int in[2], out[2], err[2];
    // Close-on-exec keeps this process's pipe ends out of the child, which would never see the end
    // of its input while holding the write end itself. The dup2 copies made below do not carry the
    // flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Takes effect in the child only; this process keeps its own directory.
    if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());

    // The program gets every signal at its default action, as a shell starts it, whatever this
    // process (SIGPIPE, below) or the caller of ctest ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> args = argv;
    std::vector<std::string> env = merged_environment(options);
    auto argp = pointers(args);
    auto envp = pointers(env);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno, hence strerror(rc) below. argv must
    // hold at least the program's name.
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copies now. Keeping the output write ends open here would stop the
    // reads below from ever reaching the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        result.err = std::string("cannot start ") + args[0] + ": " + std::strerror(rc);
        return result;
    }

    // Feed the input and drain both outputs together, so no pipe can fill up and stall the program.
    signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, writing to a program that has closed its input fails with an error
    // that the loop can handle. The setting stays for the rest of this process.
    std::size_t written = 0;
    int in_fd = in[1];
    if (options.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    int open_outputs = 2;
    // Ends when both outputs reach their end, not when the program exits: a background process
    // that inherited them keeps the loop going, at most until the deadline.
    while (open_outputs > 0) {
        // poll() skips negative descriptors, so closed ones drop out on their own.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
        // Worked out anew each round, so output does not extend the limit: with 200 ms allowed and
        // 150 gone, poll() gets 50.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        // A failed poll(), for example one interrupted by a signal, just goes round again with the
        // time that is left.
        if (poll(fds, in_fd >= 0 ? 3 : 2, static_cast<int>(left)) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP can come without POLLIN once the writers are gone; the read then returns 0
            // and the branch below closes this end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
                --open_outputs;
            }
        }
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in_fd, options.input.data() + written, options.input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // After an error the rest of the input is dropped, and the loop goes on collecting
            // output.
            if (n < 0 || written == options.input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    // Descriptors can still be open here after a timeout, or when the outputs closed before all
    // input was taken.
    if (in_fd >= 0) close(in_fd);
    if (out[0] >= 0) close(out[0]);
    if (err[0] >= 0) close(err[0]);

    int status = 0;
    // Also reaps a program killed above: one still running at the deadline gives 128 + 9 = 137
    // beside timed_out.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exit_code = 128 + WTERMSIG(status);
    return result;
}

std::string bin_path(const std::string& program) { return std::string(KORVANT_BIN_DIR) + "/" + program; }

std::vector<std::string> with_full_disk(const std::vector<std::string>& argv, int blocks) {
    // The second "sh" becomes $0, so "$@" is exactly argv, each argument intact. The limit
    // survives exec, and since exec replaces the shell, the exit status is the program's own.
    std::vector<std::string> wrapped{"sh", "-c", "ulimit -f " + std::to_string(blocks) + "; exec \"$@\"", "sh"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

std::vector<std::string> under_memcheck(const std::vector<std::string>& argv, const std::string& log_file) {
    // The log file keeps the report out of the program's standard error. Without --error-exitcode
    // valgrind would pass on the program's own exit code even after finding errors.
    std::vector<std::string> wrapped{"valgrind",
                                     "--tool=memcheck",
                                     "--leak-check=full",
                                     "--errors-for-leak-kinds=definite,indirect",
                                     "--error-exitcode=" + std::to_string(kMemcheckFailed),
                                     "--log-file=" + log_file};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

std::vector<std::string> killed_at(const std::string& syscall, int when, const std::vector<std::string>& argv) {
    // The trace itself is thrown away, so standard error holds only what the program writes. For
    // "rename" and 3 the last option reads inject=rename:signal=SIGKILL:when=3.
    std::vector<std::string> wrapped{"strace", "-f",
                                     "-o",     "/dev/null",
                                     "-E",     "ASAN_OPTIONS=detect_leaks=0",
                                     "-e",     "inject=" + syscall + ":signal=SIGKILL:when=" + std::to_string(when)};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

std::vector<std::string> without_root_override(const std::vector<std::string>& argv) {
    if (geteuid() != 0) return argv;
    // Root gets capabilities at exec only within the bounding set, so the dropped ones are gone
    // once setpriv executes the program. The "--" keeps the program's own options from being read
    // as setpriv's.
    std::vector<std::string> wrapped{"setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner,-chown", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

}  // namespace testsupport
