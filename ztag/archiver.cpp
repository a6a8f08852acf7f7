#include "ztag/archiver.h"

#include <fcntl.h>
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
    return from_environment != nullptr ? from_environment : "";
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

// A file in memory above the standard streams (close-on-exec), so that no write meant for a
// missing standard output lands in it and the archiver's standard streams can be set from it.
// None, with errno set, when that fails.
files::Fd memory_file(const char* name) {
    files::Fd file(memfd_create(name, MFD_CLOEXEC));
    if (!file || file.get() > STDERR_FILENO) return file;
    return files::Fd(fcntl(file.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

// What the archiver wrote from the start of `fd` up to where it left off.
std::string read_written(int fd) {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    std::string text(end > 0 ? static_cast<std::size_t>(end) : 0, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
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

std::string archiver_cannot_run(const Archiver& archiver) {
    if (archiver.path.find('/') == std::string::npos) return "not found";
    struct stat st;
    if (stat(archiver.path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode) || access(archiver.path.c_str(), X_OK) != 0) return std::strerror(EACCES);
    return "";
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

bool make_archiver_files(std::string_view input, ArchiverFiles& files) {
    files.input = memory_file("ztag-comment");
    files.output = memory_file("ztag-archiver-output");
    return files.input && files.output && files::write_all(files.input.get(), input);
}

int start_archiver(const Archiver& archiver, const std::string& archive, const ArchiverFiles& files, pid_t& pid) {
    if (lseek(files.input.get(), 0, SEEK_SET) != 0 || lseek(files.output.get(), 0, SEEK_SET) != 0)
        return errno != 0 ? errno : EIO;
    std::string switch_arg = "-z";
    std::string program_arg = archiver.program;
    std::string archive_arg = archive_argument(archive);
    char* argv[] = {program_arg.data(), switch_arg.data(), archive_arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, files.input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, files.output.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, files.output.get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &archiver.to_default);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const int error = posix_spawnp(&pid, archiver.path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

ArchiverResult archiver_ended(const ArchiverFiles& files, int status) {
    ArchiverResult result;
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    else
        result.exit_code = WEXITSTATUS(status);
    if (!archiver_succeeded(result)) result.output = read_written(files.output.get());
    return result;
}

}  // namespace ztag
