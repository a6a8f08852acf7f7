/*
 * Reads an archive's end without moving the file offset, then searches it for a comment's tail.
 */
#include "ztag/archive_end.h"

#include <unistd.h>

#include <cerrno>

namespace ztag {

bool read_last_bytes(int fd, off_t size, std::size_t count, std::string& end) {
    const std::size_t want = size < static_cast<off_t>(count) ? static_cast<std::size_t>(size) : count;
    end.assign(want, '\0');
    std::size_t got = 0;
    while (got < want) {
        // The offset counts back from the end: with size 100, want 10 and 4 bytes read, the next
        // read starts at 94.
        const ssize_t n = pread(fd, end.data() + got, want - got, size - static_cast<off_t>(want - got));
        if (n < 0 && errno == EINTR) continue;
        // A file that ends before `size` fails too.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool archive_carries(std::string_view end, std::string_view tail) {
    const auto zero = end.rfind('\0');
    if (zero != std::string_view::npos) end.remove_prefix(zero + 1);
    return end.find(tail) != std::string_view::npos;
}

}  // namespace ztag
