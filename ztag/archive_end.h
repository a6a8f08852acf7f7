#pragma once
// The last bytes of a ZIP archive: its comment length field and its comment.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace ztag {

inline constexpr std::size_t kArchiveEndSize = 10;

// The last `count` bytes of an open file of `size` bytes (all of a shorter one); false on a read error.
bool read_last_bytes(int fd, off_t size, std::size_t count, std::string& end);

// True when the tail occurs in the bytes after the last zero byte of the archive end (all of
// them when none is zero). Short comments leave the length field's zero byte in the end, so
// cutting at the first zero would never reach them. An empty tail is found everywhere.
bool archive_carries(std::string_view end, std::string_view tail);

}  // namespace ztag
