#include "ztag/archiver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ztag {

std::string archiver_program(const char* from_environment) {
    return from_environment != nullptr && *from_environment != '\0' ? from_environment : "zip";
}

namespace {

std::string program_path(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* search = std::getenv("PATH");
    // execvp's own search list when PATH is not set.
    std::string_view dirs = search != nullptr ? search : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty entry is the current directory, as for execvp.
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return program;
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace

Archiver prepare_archiver(const std::string& program) {
    Archiver archiver{program, program_path(program), {}};
    // An ignored signal stays ignored across exec, as from a shell. Naming all the others spares
    // the C library a query of every signal's handler for each archive.
    sigfillset(&archiver.to_default);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) sigdelset(&archiver.to_default, sig);
    }
    return archiver;
}

std::string archive_argument(std::string_view name) {
    // zip takes neither "-z.zip" nor "-- -z.zip" as an archive name.
    return (name.starts_with('-') ? "./" : "") + std::string(name);
}

bool archiver_succeeded(const ArchiverResult& result) {
    return result.start_error == 0 && result.signal == 0 && result.exit_code == 0;
}

std::string archiver_problem(const ArchiverResult& result) {
    if (result.start_error != 0) return std::string(": ") + std::strerror(result.start_error);
    if (result.signal != 0) return ": signal " + std::to_string(result.signal);
    return ": exit code " + std::to_string(result.exit_code);
}

ArchiverResult run_archiver(const Archiver& archiver, const std::string& archive, int comment_fd) {
    ArchiverResult result;
    if (lseek(comment_fd, 0, SEEK_SET) != 0) {
        result.start_error = errno;
        return result;
    }
    std::string switch_arg = "-z";
    std::string program_arg = archiver.program;
    std::string archive_arg = archive_argument(archive);
    char* argv[] = {program_arg.data(), switch_arg.data(), archive_arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, comment_fd, STDIN_FILENO);
    // zip -z prompts for the comment and shows the old one on standard output: noise in the middle of
    // our lines when the comment comes from a file. Its error messages go to standard error and stay.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &archiver.to_default);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    result.start_error = posix_spawnp(&pid, archiver.path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result.start_error != 0) return result;

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.start_error = errno;
            return result;
        }
    }
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    else result.exit_code = WEXITSTATUS(status);
    return result;
}

}  // namespace ztag
