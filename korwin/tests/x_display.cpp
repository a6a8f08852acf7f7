#include "korwin/tests/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace korwin::testing_x11 {
namespace {

constexpr int kDisplayFd = 3;  // where Xvfb writes the number of the display it took
constexpr int kStartMs = 10000;
constexpr int kNotInstalled = 127;  // the exit code of a child whose program is missing

// `argv` started with its output thrown away and `display_fd` (when not -1) as kDisplayFd. It ends
// with the test, also when the test crashes. Run before the test has threads, so fork is safe.
pid_t spawn(std::vector<std::string> argv, const std::string& display, int display_fd) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (display_fd >= 0) dup2(display_fd, kDisplayFd);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    execvp(args[0], args.data());
    _exit(errno == ENOENT ? kNotInstalled : 126);
}

// Ends the child, if still running; gives its wait status.
int stop(pid_t& pid) {
    int status = 0;
    if (pid <= 0) return status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
}

// The display number Xvfb writes once it is ready, with its line end.
std::string read_display_number(int fd) {
    std::string number;
    while (number.empty() || number.back() != '\n') {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        char c;
        if (poll(&ready, 1, kStartMs) != 1 || read(fd, &c, 1) != 1) return {};
        number += c;
    }
    number.pop_back();
    return number;
}

}  // namespace

XDisplay::XDisplay(int width, int height) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        why_not_ = std::strerror(errno);
        return;
    }
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                    {}, pipe_fds[1]);
    close(pipe_fds[1]);
    const std::string number = server_ > 0 ? read_display_number(pipe_fds[0]) : std::string();
    close(pipe_fds[0]);
    if (number.empty()) {
        const int status = stop(server_);
        why_not_ =
            WIFEXITED(status) && WEXITSTATUS(status) == kNotInstalled ? "Xvfb is not installed" : "Xvfb did not start";
        return;
    }
    name_ = ":" + number;
    manager_ = spawn({"twm", "-f", KORVANT_SOURCE_DIR "/korwin/tests/twmrc"}, name_, -1);
}

XDisplay::~XDisplay() {
    stop(manager_);
    stop(server_);
}

}  // namespace korwin::testing_x11
