#pragma once
// Files ztag opens: each descriptor with an owner that closes it.
#include <sys/types.h>

namespace ztag {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// `fd` moved above the standard streams (close-on-exec), so that no write meant for a missing
// standard output lands in it and the archiver's standard streams can be set from it. An invalid
// Fd, with errno set, when that fails.
Fd above_standard_streams(int fd);

enum class Opened { regular, not_regular, failed };

// Opens `path` for reading and tells whether it is a regular file (its size in `size`).
// `extra_flags`: O_NOFOLLOW to turn down a symbolic link as not regular.
Opened open_regular(const char* path, int extra_flags, Fd& file, off_t& size);

}  // namespace ztag
