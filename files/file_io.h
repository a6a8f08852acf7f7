#pragma once
// What every reader and writer of files here shares: a descriptor that closes itself, reads and
// writes that a signal cannot cut short, a regular file opened without waiting, and the words
// for why a file could not be used.
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "files/failure.h"

namespace files {

// An open file descriptor, closed when its owner goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes it now: 0, or the errno of a close that failed (a late write error).
    int close();

private:
    int fd_ = -1;
};

// The next bytes, up to the buffer's size: their number, 0 at the end, -1 with errno on an error.
std::ptrdiff_t read_some(int fd, std::span<char> buffer);
// All of `bytes`, through short writes; false with errno on an error.
bool write_all(int fd, std::string_view bytes);
// All of `bytes` at `offset`, through short writes; false with errno on an error. `changed`, when
// given, is set once a byte is written, so that a caller knows whether a failure touched the file.
bool write_all_at(int fd, std::string_view bytes, off_t offset, bool* changed = nullptr);
// Exactly `count` bytes from `offset` into `bytes`; false with errno on an error, or with errno 0
// when the file ends first.
bool read_exactly_at(int fd, off_t offset, std::size_t count, std::string& bytes);

// What open_regular_file makes of a symbolic link as the last part of the name.
enum class Links { follow, refuse };

// `path` opened for reading when it names a regular file; otherwise no descriptor, and `failure`
// says why (errno or kNotRegularFile, step read). With Links::refuse a symbolic link is not a
// regular file either. `size`, when given, gets the file's size. It never waits: not for a FIFO's
// writer, not for a device.
Fd open_regular_file(const std::string& path, Failure* failure, Links links = Links::follow, off_t* size = nullptr);

// The directory part of `path`: "." for a bare name.
std::string directory_of(const std::string& path);

// Flushes the directory of `path` so that a name made or removed there survives a power cut: 0 or
// errno (nothing to flush where the directory cannot be opened, or its file system flushes none).
int sync_directory_of(const std::string& path);

// SIGXFSZ ignored for the owner's life: a write past the file size limit then fails with EFBIG,
// like a full disk, instead of ending the program.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction old_ {};
};

}  // namespace files
