#pragma once
// The lines of a file read once, for the list window, without holding them: the file stays open
// and a sparse index keeps where every kLinesPerBlock-th line starts; a line asked for is read
// again from there. A file of any size so takes little memory, and every line can be shown.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_check.h"
#include "files/file_io.h"

namespace editor {

inline constexpr std::size_t kLinesPerBlock = 64;
// What the reader held, kept every so many lines, to tell again what a line did.
inline constexpr std::size_t kLinesPerCheck = 4096;

struct LineFile {
    files::Fd fd;
    std::vector<std::uint64_t> block_starts;  // where line k * kLinesPerBlock starts in the file
    std::size_t count = 0;
    std::size_t longest = 0;  // bytes of the longest line
    // The block last read again: the rows a view paints lie close together.
    std::size_t cached_block = std::numeric_limits<std::size_t>::max();
    std::vector<std::string> cached;
    std::vector<FileCheck> checks;  // before line k * kLinesPerCheck
    FileCheck running;              // after the lines so far, while the file is read
    std::size_t found_block = std::numeric_limits<std::size_t>::max();
    std::vector<std::vector<Finding>> found;  // of the lines of found_block
};

// The next line of the file, which starts at `at`, as the reader meets it.
void add_line(LineFile& file, std::string_view line, std::uint64_t at);

// What the reader did with line `i` (below file.count), as korcfg check tells it.
const std::vector<Finding>& findings_at(LineFile& file, std::size_t i);

// Line `i` (below file.count) as it was read, cut as the reader cut it. Empty when the file no
// longer holds it (changed in place since).
std::string_view line_at(LineFile& file, std::size_t i);

}  // namespace editor
