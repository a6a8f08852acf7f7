#include "korwin/tests/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace korwin::testing_x11 {
namespace {

constexpr int kDisplayFd = 3;  // where Xvfb writes the number of the display it took
constexpr int kStartMs = 10000;

// `argv` started with its output thrown away, `inherited` (when not -1) as kDisplayFd.
pid_t spawn(std::vector<std::string> argv, const std::vector<std::string>& extra_env, int inherited, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (inherited >= 0) posix_spawn_file_actions_adddup2(&actions, inherited, kDisplayFd);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> args, envp;
    for (std::string& a : argv) args.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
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
    int error = 0;
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                    {}, pipe_fds[1], error);
    close(pipe_fds[1]);
    const std::string number = server_ > 0 ? read_display_number(pipe_fds[0]) : std::string();
    close(pipe_fds[0]);
    if (server_ <= 0) {
        why_not_ = error == ENOENT ? "Xvfb is not installed" : std::string("cannot start Xvfb: ") + std::strerror(error);
        return;
    }
    if (number.empty()) {
        why_not_ = "Xvfb did not start";
        stop(server_);
        return;
    }
    name_ = ":" + number;
    manager_ = spawn({"twm", "-f", KORVANT_SOURCE_DIR "/korwin/tests/twmrc"}, {"DISPLAY=" + name_}, -1, error);
}

XDisplay::~XDisplay() {
    stop(manager_);
    stop(server_);
}

}  // namespace korwin::testing_x11
