/*
 * Takes a NewFile through open, write and then either commit or replace. Its fd and temp_path
 * record what is still owned, and fail releases whatever they name, so each step clears a field
 * once that resource is gone. A failed step leaves nothing to write to or rename, so the sequence
 * has to stop there, as new_file_save does.
 */
#include "config/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace config {
namespace {

// `error` is passed by value, so the caller's errno is captured before close and unlink can change
// it.
NewFileStatus fail(NewFile& file, NewFileStatus status, int error) {
    file.error = error;
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.temp_path.empty()) unlink(file.temp_path.c_str());
    file.temp_path.clear();
    return status;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Without this a write that makes no progress would loop forever; errno is set because the
        // caller reports it.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went out, the next round offers the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives the complete temporary file its name without ever replacing a file of that name.
// A hard link does it on most file systems; FAT has none, but renames without replacing.
int claim_name(const std::string& temp_path, const std::string& path) {
    if (link(temp_path.c_str(), path.c_str()) == 0) {
        unlink(temp_path.c_str());
        return 0;
    }
    // Only errors that can mean links are unsupported here lead to the rename; others, EEXIST
    // among them, are final.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    if (renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

}  // namespace

NewFileStatus new_file_open(NewFile& file, std::string path) {
    file.path = std::move(path);
    file.temp_path.clear();
    // Mode 0666 so the finished file gets the permissions the umask gives any new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "a.conf" and process 42 the first try is "a.conf.42-0.tmp", in the target's own
        // directory, so link and rename stay within one file system.
        const std::string temp = file.path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        file.fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            // Recorded only once created, so fail never unlinks a file that someone else made.
            file.temp_path = temp;
            return NewFileStatus::ok;
        }
        if (errno != EEXIST) break;
    }
    return fail(file, NewFileStatus::cannot_create, errno);
}

NewFileStatus new_file_write(NewFile& file, std::string_view bytes) {
    if (!write_all(file.fd, bytes)) return fail(file, NewFileStatus::write_failed, errno);
    return NewFileStatus::ok;
}

namespace {

// The content on disk and the temporary file closed.
NewFileStatus finish(NewFile& file) {
    // Flushed before the name is given, so a crash cannot leave the name on content that never
    // reached the disk.
    if (fsync(file.fd) != 0) return fail(file, NewFileStatus::write_failed, errno);
    const int fd = file.fd;
    // Cleared before closing: Linux frees the descriptor even when close reports an error, and a
    // second close in fail could hit an unrelated file.
    file.fd = -1;
    if (close(fd) != 0) return fail(file, NewFileStatus::write_failed, errno);
    return NewFileStatus::ok;
}

}  // namespace

NewFileStatus new_file_commit(NewFile& file) {
    const NewFileStatus finished = finish(file);
    if (finished != NewFileStatus::ok) return finished;
    const int error = claim_name(file.temp_path, file.path);
    if (error == 0) {
        file.temp_path.clear();
        return NewFileStatus::ok;
    }
    return fail(file, error == EEXIST ? NewFileStatus::exists : NewFileStatus::write_failed, error);
}

NewFileStatus new_file_replace(NewFile& file) {
    struct stat old;
    // Done while the descriptor is open and before the rename, so the name never shows other
    // permissions: an old 0600 file stays 0600. With no old file, the mode from opening stands.
    if (stat(file.path.c_str(), &old) == 0 && fchmod(file.fd, old.st_mode & 07777) != 0)
        return fail(file, NewFileStatus::write_failed, errno);
    const NewFileStatus finished = finish(file);
    if (finished != NewFileStatus::ok) return finished;
    if (rename(file.temp_path.c_str(), file.path.c_str()) != 0) return fail(file, NewFileStatus::write_failed, errno);
    file.temp_path.clear();
    return NewFileStatus::ok;
}

NewFileStatus new_file_save(NewFile& file, std::string path, std::string_view bytes,
                            NewFileStatus (*commit_or_replace)(NewFile&)) {
    NewFileStatus status = new_file_open(file, std::move(path));
    if (status == NewFileStatus::ok) status = new_file_write(file, bytes);
    if (status == NewFileStatus::ok) status = commit_or_replace(file);
    return status;
}

}  // namespace config
