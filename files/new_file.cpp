#include "files/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace files {
namespace {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Short whatever the target's name, so that the longest name a directory takes can be written.
std::string temp_name(const std::string& directory, int attempt) {
    return directory + "/.korvant-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

constexpr int kTempNameAttempts = 100;

void drop_temp_name(NewFile& file) {
    if (!file.temp_path.empty()) unlink(file.temp_path.c_str());
    file.temp_path.clear();
}

NewFileStatus fail(NewFile& file, NewFileStatus status, int error) {
    file.error = error;
    file.fd.close();
    drop_temp_name(file);
    return status;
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
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    if (renameat2(AT_FDCWD, file.temp_path.c_str(), AT_FDCWD, file.path.c_str(), RENAME_NOREPLACE) != 0) return errno;
    file.temp_path.clear();
    return 0;
}

NewFileStatus flush(NewFile& file) {
    return fsync(file.fd.get()) == 0 ? NewFileStatus::ok : fail(file, NewFileStatus::write_failed, errno);
}

NewFileStatus close_file(NewFile& file) {
    const int error = file.fd.close();
    return error == 0 ? NewFileStatus::ok : fail(file, NewFileStatus::write_failed, error);
}

}  // namespace

NewFile::~NewFile() { drop_temp_name(*this); }

NewFileStatus new_file_open(NewFile& file, std::string path) {
    file.path = std::move(path);
    file.temp_path.clear();
    // Mode 0666 so the finished file gets the permissions the umask gives any new file.
    file.fd = Fd(open(directory_of(file.path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (file.fd) return NewFileStatus::ok;
    return new_file_open_named(file, file.path);
}

NewFileStatus new_file_open_named(NewFile& file, std::string path) {
    file.path = std::move(path);
    file.temp_path.clear();
    const std::string directory = directory_of(file.path);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        std::string temp = temp_name(directory, attempt);
        file.fd = Fd(open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.fd) {
            file.temp_path = std::move(temp);
            return NewFileStatus::ok;
        }
        if (errno != EEXIST) break;
    }
    return fail(file, NewFileStatus::cannot_create, errno);
}

NewFileStatus new_file_write(NewFile& file, std::string_view bytes) {
    return write_all(file.fd.get(), bytes) ? NewFileStatus::ok : fail(file, NewFileStatus::write_failed, errno);
}

NewFileStatus new_file_commit(NewFile& file) {
    if (flush(file) != NewFileStatus::ok) return NewFileStatus::write_failed;
    if (file.temp_path.empty()) {
        const int error = link_unnamed(file.fd, file.path);
        if (error != 0) return fail(file, error == EEXIST ? NewFileStatus::exists : NewFileStatus::write_failed, error);
        const int closed = file.fd.close();
        if (closed == 0) return NewFileStatus::ok;
        unlink(file.path.c_str());
        return fail(file, NewFileStatus::write_failed, closed);
    }
    if (close_file(file) != NewFileStatus::ok) return NewFileStatus::write_failed;
    const int error = claim_name(file);
    if (error == 0) return NewFileStatus::ok;
    return fail(file, error == EEXIST ? NewFileStatus::exists : NewFileStatus::write_failed, error);
}

NewFileStatus new_file_replace(NewFile& file) {
    if (flush(file) != NewFileStatus::ok) return NewFileStatus::write_failed;
    // rename() needs a name to move: the file without one gets a temporary name first.
    const std::string directory = directory_of(file.path);
    for (int attempt = 0; file.temp_path.empty(); ++attempt) {
        std::string temp = temp_name(directory, attempt);
        const int error = link_unnamed(file.fd, temp);
        if (error == 0) file.temp_path = std::move(temp);
        else if (error != EEXIST || attempt + 1 == kTempNameAttempts) return fail(file, NewFileStatus::write_failed, error);
    }
    if (close_file(file) != NewFileStatus::ok) return NewFileStatus::write_failed;
    if (rename(file.temp_path.c_str(), file.path.c_str()) != 0) return fail(file, NewFileStatus::write_failed, errno);
    file.temp_path.clear();
    return NewFileStatus::ok;
}

NewFileStatus new_file_save(NewFile& file, std::string path, std::string_view bytes) {
    NewFileStatus status = new_file_open(file, std::move(path));
    if (status == NewFileStatus::ok) status = new_file_write(file, bytes);
    if (status == NewFileStatus::ok) status = new_file_commit(file);
    return status;
}

}  // namespace files
