#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <span>

#include "files/file_io.h"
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

// A file without a name in the temporary directory, gone with its descriptor.
Fd unnamed_temporary_file(int& error) {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string directory = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    Fd fd(open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!fd) {
        std::string name = directory + "/korvant-XXXXXX";
        fd = Fd(mkostemp(name.data(), O_CLOEXEC));
        if (fd) unlink(name.c_str());
    }
    if (!fd) error = errno;
    return fd;
}

// The first `size` bytes of `from` over the start of `to`: 0 or errno.
int copy_start(const Fd& from, const Fd& to, off_t size) {
    if (lseek(from.get(), 0, SEEK_SET) != 0 || lseek(to.get(), 0, SEEK_SET) != 0) return errno;
    std::array<char, 65536> buffer;
    while (size > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(size, buffer.size()));
        const std::ptrdiff_t n = read_some(from.get(), std::span(buffer.data(), want));
        if (n < 0) return errno;
        if (n == 0) break;
        if (!write_all(to.get(), std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return errno;
        size -= n;
    }
    return 0;
}

// Writes over the old content of `target`, which keeps its identity and its other names. The
// old content waits aside until the new one is on disk; on a failure it is put back (in the
// bytes written, which had room for it) and the failure reported.
int write_in_place(const Fd& target, off_t old_size, std::string_view bytes) {
    int error = 0;
    const Fd aside = unnamed_temporary_file(error);
    if (!aside) return error;
    if ((error = copy_start(target, aside, old_size)) != 0) return error;

    off_t touched = old_size;  // how much of the old content may differ from here on
    const auto put_back = [&](int failure) {
        copy_start(aside, target, std::min(touched, old_size));
        if (ftruncate(target.get(), old_size) == 0) fsync(target.get());
        return failure;
    };
    if (lseek(target.get(), 0, SEEK_SET) != 0) return errno;
    if (!write_all(target.get(), bytes)) {
        const int failure = errno;
        const off_t reached = lseek(target.get(), 0, SEEK_CUR);
        if (reached >= 0) touched = reached;
        return put_back(failure);
    }
    if (static_cast<off_t>(bytes.size()) < old_size && ftruncate(target.get(), static_cast<off_t>(bytes.size())) != 0)
        return put_back(errno);
    if (fsync(target.get()) != 0) return put_back(errno);
    return 0;
}

// Gives the new file the owner and group of the old one, where they differ: 0 or errno.
int take_owner(const NewFile& file, const struct stat& old) {
    struct stat now;
    if (fstat(file.fd.get(), &now) != 0) return errno;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return 0;
    return fchown(file.fd.get(), old.st_uid, old.st_gid) == 0 ? 0 : errno;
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

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes, Failure* failure) {
    if (path.empty()) return fail(failure, Step::write, kNoName, path);
    const FileSizeSignalIgnored writing;
    const auto failed = [&](int error) { return error == 0 || fail(failure, Step::write, error, path); };
    std::string target;
    if (const int error = resolve(path, target); error != 0) return failed(error);
    // A failure of the machinery below names the file as the caller named it.
    const auto as_named = [&](bool ok) {
        if (!ok && failure != nullptr) failure->path = path;
        return ok;
    };
    const auto write_new = [&](NewFile& file) {
        return as_named(new_file_write(file, bytes, failure) && new_file_replace(file, failure));
    };
    struct stat old;
    if (stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) return failed(errno);
        NewFile file;
        return as_named(new_file_open(file, target, failure)) && write_new(file);
    }
    // Neither a FIFO nor a device is opened: that alone could wait, or change something.
    if (!S_ISREG(old.st_mode)) return failed(kNotRegularFile);
    bool readable = false;
    const Fd existing = open_existing(target, readable);
    if (!existing || fstat(existing.get(), &old) != 0) return failed(errno);
    if (!S_ISREG(old.st_mode)) return failed(kNotRegularFile);
    // The old content can be kept aside only when it can be read.
    const auto in_place = [&] { return failed(readable ? write_in_place(existing, old.st_size, bytes) : EACCES); };

    if (old.st_nlink > 1) return in_place();
    NewFile file;
    if (!as_named(new_file_open(file, target, failure))) return false;
    if (const int error = take_owner(file, old); error != 0) return error == EPERM ? in_place() : failed(error);
    if (fchmod(file.fd.get(), old.st_mode & 07777) != 0) return failed(errno);
    return write_new(file);
}

}  // namespace files
