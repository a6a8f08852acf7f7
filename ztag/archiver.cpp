#include "ztag/archiver.h"

#include <spawn.h>
#include <sys/mman.h>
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

Fd memory_file(const char* name) { return above_standard_streams(memfd_create(name, MFD_CLOEXEC)); }

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Each archiver reads its own copy: side by side, they would share the offset of one file.
Fd input_file(std::string_view input) {
    Fd file = memory_file("ztag-comment");
    if (file.valid() && (!write_all(file.get(), input) || lseek(file.get(), 0, SEEK_SET) != 0)) file.reset();
    return file;
}

std::string read_all(int fd) {
    std::string text;
    char buf[4096];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buf, static_cast<std::size_t>(n));
        at += n;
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

StartedArchiver start_archiver(const Archiver& archiver, const std::string& archive, std::string_view input) {
    StartedArchiver started;
    const Fd in = input_file(input);
    started.output = memory_file("ztag-archiver-output");
    if (!in.valid() || !started.output.valid()) {
        started.start_error = errno != 0 ? errno : EIO;
        return started;
    }
    std::string switch_arg = "-z";
    std::string program_arg = archiver.program;
    std::string archive_arg = archive_argument(archive);
    char* argv[] = {program_arg.data(), switch_arg.data(), archive_arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, started.output.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, started.output.get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &archiver.to_default);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    started.start_error = posix_spawnp(&started.pid, archiver.path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

ArchiverResult archiver_ended(const StartedArchiver& started, int status) {
    ArchiverResult result;
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    else result.exit_code = WEXITSTATUS(status);
    if (!archiver_succeeded(result)) result.output = read_all(started.output.get());
    return result;
}

}  // namespace ztag
