#include "files/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

namespace files {
namespace {

// Short whatever the target's name, so that the longest name a directory takes can be written.
std::string temp_name(const std::string& directory, int attempt) {
    return directory + "/.korvant-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

constexpr int kTempNameAttempts = 100;

// The process that made a temporary name, when `name` is one: 0 when it is not.
pid_t maker_of(const char* name) {
    int pid = 0, attempt = 0, end = 0;
    if (std::sscanf(name, ".korvant-%d-%d.tmp%n", &pid, &attempt, &end) != 2 || name[end] != '\0' || pid <= 0) return 0;
    return pid;
}

// Temporary names that writers left when they were killed: their process is gone.
void remove_abandoned_temporaries(const std::string& directory) {
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    const std::unique_ptr<DIR, Closer> dir(opendir(directory.c_str()));
    if (!dir) return;
    while (const dirent* entry = readdir(dir.get())) {
        const pid_t pid = maker_of(entry->d_name);
        if (pid == 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir.get()), entry->d_name, 0);
    }
}

void drop_temp_name(NewFile& file) {
    if (!file.temp_path.empty()) unlink(file.temp_path.c_str());
    file.temp_path.clear();
}

bool fail_file(NewFile& file, Failure* failure, Step step, int error) {
    fail(failure, step, error, file.path);
    file.fd.close();
    drop_temp_name(file);
    return false;
}

// Gives the file without a name the name `name`, never replacing a file there: 0 or errno.
// Linking the descriptor itself needs privilege on older kernels; its link in /proc serves
// everyone else.
int link_unnamed(const Fd& fd, const std::string& name) {
    if (linkat(fd.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Moves the temporary name to `path` without ever replacing a file of that name: 0 or errno.
// A hard link does it on most file systems; FAT has none, but renames without replacing.
int claim_name(NewFile& file) {
    if (link(file.temp_path.c_str(), file.path.c_str()) == 0) {
        drop_temp_name(file);
        return 0;
    }
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;
    if (renameat2(AT_FDCWD, file.temp_path.c_str(), AT_FDCWD, file.path.c_str(), RENAME_NOREPLACE) != 0) return errno;
    file.temp_path.clear();
    return 0;
}

bool flush(NewFile& file, Failure* failure) {
    return fsync(file.fd.get()) == 0 || fail_file(file, failure, Step::write, errno);
}

bool close_file(NewFile& file, Failure* failure) {
    const int error = file.fd.close();
    return error == 0 || fail_file(file, failure, Step::write, error);
}

}  // namespace

NewFile::~NewFile() { drop_temp_name(*this); }

namespace {

bool open_named(NewFile& file, Failure* failure) {
    const std::string directory = directory_of(file.path);
    int error = 0;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        std::string temp = temp_name(directory, attempt);
        file.fd = Fd(open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.fd) {
            file.temp_path = std::move(temp);
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    return fail_file(file, failure, Step::create, error);
}

}  // namespace

bool new_file_open(NewFile& file, std::string path, Failure* failure) {
    file.path = std::move(path);
    file.temp_path.clear();
    remove_abandoned_temporaries(directory_of(file.path));
    // Mode 0666 so the finished file gets the permissions the umask gives any new file.
    file.fd = Fd(open(directory_of(file.path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    return file.fd || open_named(file, failure);
}

bool new_file_open_named(NewFile& file, std::string path, Failure* failure) {
    file.path = std::move(path);
    file.temp_path.clear();
    remove_abandoned_temporaries(directory_of(file.path));
    return open_named(file, failure);
}

bool new_file_write(NewFile& file, std::string_view bytes, Failure* failure) {
    return write_all(file.fd.get(), bytes) || fail_file(file, failure, Step::write, errno);
}

bool new_file_commit(NewFile& file, Failure* failure) {
    if (!flush(file, failure)) return false;
    if (file.temp_path.empty()) {
        const int error = link_unnamed(file.fd, file.path);
        if (error != 0) return fail_file(file, failure, Step::write, error);
        int closed = file.fd.close();
        if (closed == 0) closed = sync_directory_of(file.path);
        if (closed == 0) return true;
        unlink(file.path.c_str());
        return fail_file(file, failure, Step::write, closed);
    }
    if (!close_file(file, failure)) return false;
    int error = claim_name(file);
    if (error == 0) error = sync_directory_of(file.path);
    return error == 0 || fail_file(file, failure, Step::write, error);
}

bool new_file_replace(NewFile& file, Failure* failure) {
    if (!flush(file, failure)) return false;
    // rename() needs a name to move: the file without one gets a temporary name first.
    const std::string directory = directory_of(file.path);
    for (int attempt = 0; file.temp_path.empty(); ++attempt) {
        std::string temp = temp_name(directory, attempt);
        const int error = link_unnamed(file.fd, temp);
        if (error == 0)
            file.temp_path = std::move(temp);
        else if (error != EEXIST || attempt + 1 == kTempNameAttempts)
            return fail_file(file, failure, Step::write, error);
    }
    if (!close_file(file, failure)) return false;
    if (rename(file.temp_path.c_str(), file.path.c_str()) != 0) return fail_file(file, failure, Step::write, errno);
    file.temp_path.clear();
    // The rename is done; only its durability is in question, and that is reported.
    const int error = sync_directory_of(file.path);
    return error == 0 || fail(failure, Step::write, error, file.path);
}

bool new_file_save(NewFile& file, std::string path, std::string_view bytes, Failure* failure) {
    return new_file_open(file, std::move(path), failure) && new_file_write(file, bytes, failure) &&
           new_file_commit(file, failure);
}

}  // namespace files
