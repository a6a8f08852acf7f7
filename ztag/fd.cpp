#include "ztag/fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ztag {

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
}

Fd above_standard_streams(int fd) {
    Fd given(fd);
    if (fd < 0 || fd > STDERR_FILENO) return given;
    return Fd(fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

Opened open_regular(const char* path, int extra_flags, Fd& file, off_t& size) {
    // O_NONBLOCK: a FIFO must not keep us waiting for a writer before fstat can turn it down.
    // It has no effect on the regular files that pass.
    file.reset(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | extra_flags));
    if (!file.valid()) return (extra_flags & O_NOFOLLOW) && errno == ELOOP ? Opened::not_regular : Opened::failed;
    struct stat st;
    if (fstat(file.get(), &st) != 0) return Opened::failed;
    size = st.st_size;
    return S_ISREG(st.st_mode) ? Opened::regular : Opened::not_regular;
}

}  // namespace ztag
