/*
 * Wraps the POSIX calls for descriptors, reads, writes and directory flushes, repeating reads and
 * writes that a signal interrupts and carrying on after short transfers. Errors come back through
 * errno or as a return value, and open_regular_file turns them into a Failure. An Fd owns its
 * descriptor and passes it on only by a move, which leaves -1 behind.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        close();
        // The source is left at -1, so its destructor closes nothing and the descriptor has one
        // owner.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// errno stays as it was: a caller may not have read it yet when its descriptors go.
Fd::~Fd() {
    const int saved = errno;
    close();
    errno = saved;
}

int Fd::close() {
    if (fd_ < 0) return 0;
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    const int result = ::close(std::exchange(fd_, -1));
    // EINTR counts as success because the descriptor is already gone and there is nothing left to
    // retry.
    return result == 0 || errno == EINTR ? 0 : errno;
}

std::ptrdiff_t read_some(int fd, std::span<char> buffer) {
    ssize_t n;
    do n = ::read(fd, buffer.data(), buffer.size());
    while (n < 0 && errno == EINTR);
    return n;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of 0 bytes sets no errno, so EIO stands in; looping on it might never end.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool write_all_at(int fd, std::string_view bytes, off_t offset, bool* changed) {
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        if (changed != nullptr) *changed = true;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // The offset moves with the bytes dropped: 10 bytes at 100 with a short write of 4 go on
        // with 6 bytes at 104.
        offset += n;
    }
    return true;
}

bool read_exactly_at(int fd, off_t offset, std::size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(fd, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Clearing errno is what lets the caller tell an early end of file from a read error.
            if (n == 0) errno = 0;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

Fd open_regular_file(const std::string& path, Failure* failure, Links links, off_t* size) {
    // O_NONBLOCK: a FIFO without a writer must not hold up the open before fstat turns it down.
    // It changes nothing for the regular files that pass.
    const int no_link = links == Links::refuse ? O_NOFOLLOW : 0;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | no_link));
    struct stat st;
    if (!fd || fstat(fd.get(), &st) != 0) {
        // With O_NOFOLLOW, ELOOP means that the last part of the name is a symbolic link, which
        // Links::refuse reports as not a regular file.
        fail(failure, Step::read, no_link != 0 && errno == ELOOP ? kNotRegularFile : errno, path);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        fail(failure, Step::read, kNotRegularFile, path);
        return {};
    }
    if (size != nullptr) *size = st.st_size;
    return fd;
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", not an empty name; "x/y" gives "x".
    return slash == 0 ? "/" : path.substr(0, slash);
}

int sync_directory_of(const std::string& path) {
    const Fd dir(open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return 0;
    if (fsync(dir.get()) == 0) return 0;
    const int error = errno;
    // EINVAL and EROFS mean that this file system has no directory flush to offer, so they do not
    // fail the caller's write.
    return error == EINVAL || error == EROFS ? 0 : error;
}

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The signal's action belongs to the whole process; the previous one is kept in old_ for the
    // destructor, so nested owners must end in reverse order.
    sigaction(SIGXFSZ, &ignore, &old_);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &old_, nullptr); }

}  // namespace files
