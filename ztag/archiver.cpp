#include "ztag/archiver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ztag {

std::string archiver_program(const char* from_environment) {
    return from_environment != nullptr && *from_environment != '\0' ? from_environment : "zip";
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

ArchiverResult run_archiver(const std::string& program, const std::string& archive, int comment_fd) {
    ArchiverResult result;
    if (lseek(comment_fd, 0, SEEK_SET) != 0) {
        result.start_error = errno;
        return result;
    }
    std::string switch_arg = "-z";
    std::string program_arg = program;
    std::string archive_arg = archive_argument(archive);
    char* argv[] = {program_arg.data(), switch_arg.data(), archive_arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, comment_fd, STDIN_FILENO);
    // zip -z prompts for the comment and shows the old one on standard output: noise in the middle of
    // our lines when the comment comes from a file. Its error messages go to standard error and stay.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    result.start_error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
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
