#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "files/file_io.h"
#include "files/journal.h"
#include "files/new_file.h"

namespace files {
namespace {

// The name of the file that `path` stands for: through symbolic links the file they name.
int resolve(const std::string& path, std::string& target) {
    struct stat st;
    const bool exists = lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (!exists || !S_ISLNK(st.st_mode)) {
        target = path;
        return 0;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return errno == ENOENT ? kDanglingLink : errno;
    target = resolved.get();
    return 0;
}

// Gives the new file the owner and group of the old one, where they differ: 0 or errno.
int take_owner(const NewFile& file, const struct stat& old) {
    struct stat now;
    if (fstat(file.fd.get(), &now) != 0) return errno;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return 0;
    return fchown(file.fd.get(), old.st_uid, old.st_gid) == 0 ? 0 : errno;
}

// The names of the extended attributes of `fd`: 0 or errno. A file system without them has none.
int attribute_names(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> list;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? 0 : errno;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return errno;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        if (!name.empty()) names.push_back(name);
    }
    return 0;
}

int attribute_value(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != ERANGE) return errno;
    }
}

// Gives the new file exactly the extended attributes of the old one (its POSIX ACL among them,
// as system.posix_acl_access): 0, or the errno of one the process may not set or remove.
int copy_attributes(int from, int to) {
    std::vector<std::string> old_names, new_names;
    if (const int error = attribute_names(from, old_names); error != 0) return error;
    if (const int error = attribute_names(to, new_names); error != 0) return error;
    std::vector<char> value;
    for (const std::string& name : old_names) {
        if (const int error = attribute_value(from, name, value); error != 0) return error;
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
    }
    // What the directory gave the new file (a default ACL, say) and the old one lacked goes.
    for (const std::string& name : new_names) {
        if (std::find(old_names.begin(), old_names.end(), name) == old_names.end() &&
            fremovexattr(to, name.c_str()) != 0)
            return errno;
    }
    return 0;
}

// The existing file opened for writing, as the test of whether the process may write it; for
// reading too where it may, which writing in place needs. Nothing of it is changed here.
Fd open_existing(const std::string& target, bool& readable) {
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    readable = true;
    Fd fd(open(target.c_str(), O_RDWR | flags));
    if (fd || errno != EACCES) return fd;
    readable = false;
    return Fd(open(target.c_str(), O_WRONLY | flags));
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Why a new file cannot take the old one's place with all that makes it that file, so that the
// old one is written in place: 0 when it can.
bool must_write_in_place(int error) { return error == EPERM || error == EACCES || error == ENOTSUP; }

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes, Failure* failure) {
    if (path.empty()) return fail(failure, Step::write, kNoName, path);
    const FileSizeSignalIgnored writing;
    const auto failed = [&](int error) { return fail(failure, Step::write, error, path); };
    // A failure of the machinery below names the file as the caller named it.
    const auto as_named = [&](bool ok) {
        if (!ok && failure != nullptr) failure->path = path;
        return ok;
    };
    std::string target;
    if (const int error = resolve(path, target); error != 0) return failed(error);

    // The file there, open and locked; another writer may replace it while this one waits for the
    // lock, and then the new file is the one to lock.
    Fd existing;
    bool readable = false;
    struct stat old;
    for (int attempt = 0;; ++attempt) {
        if (stat(target.c_str(), &old) != 0) {
            if (errno != ENOENT) return failed(errno);
            NewFile file;
            return as_named(new_file_open(file, target, failure) && new_file_write(file, bytes, failure) &&
                            new_file_replace(file, failure));
        }
        // Neither a FIFO nor a device is opened: that alone could wait, or change something.
        if (!S_ISREG(old.st_mode)) return failed(kNotRegularFile);
        existing = open_existing(target, readable);
        if (!existing || fstat(existing.get(), &old) != 0) return failed(errno);
        if (!S_ISREG(old.st_mode)) return failed(kNotRegularFile);
        if (!lock_file(existing, path, failure)) return false;
        struct stat now;
        if (stat(target.c_str(), &now) == 0 && same_file(now, old)) break;
        if (attempt == 100) return failed(kBusy);
    }
    if (fstat(existing.get(), &old) != 0) return failed(errno);
    // A journal left by a writer that was stopped goes back first.
    if (readable && !recover_locked(existing, target, path, failure)) return false;

    // The old content can be kept aside only when it can be read.
    const auto in_place = [&] {
        return readable ? write_in_place(existing, target, path, bytes, failure) : failed(EACCES);
    };
    if (old.st_nlink > 1) return in_place();
    NewFile file;
    Failure not_new;
    if (!new_file_open(file, target, &not_new)) {
        // A directory that takes no new file may still hold a file that may be written.
        if (must_write_in_place(not_new.error)) return in_place();
        if (failure != nullptr) *failure = not_new;
        return as_named(false);
    }
    if (const int error = take_owner(file, old); error != 0)
        return must_write_in_place(error) ? in_place() : failed(error);
    if (fchmod(file.fd.get(), old.st_mode & 07777) != 0) return failed(errno);
    if (const int error = copy_attributes(existing.get(), file.fd.get()); error != 0)
        return must_write_in_place(error) ? in_place() : failed(error);
    return as_named(new_file_write(file, bytes, failure) && new_file_replace(file, failure));
}

}  // namespace files
