/*
 * Indexes a file's lines as they are read and later reads blocks of them again. add_line takes the
 * lines in order, noting where each block starts and copying the checker's state every
 * kLinesPerCheck lines; line_at and findings_at then work out a whole block and keep it. Add all
 * lines first: a kept block is not renewed when count grows.
 */
#include "editor/line_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "editor/line_splitter.h"

namespace editor {

void add_line(LineFile& file, std::string_view line, std::uint64_t at) {
    if (file.count % kLinesPerBlock == 0) file.block_starts.push_back(at);
    if (file.count % kLinesPerCheck == 0) {
        // Copied before take_line, so the state is the one ahead of this line. The steps belong to
        // the line before and are dropped from the copy.
        file.checks.push_back(file.running);
        file.checks.back().steps = {};
    }
    take_line(file.running, line);
    ++file.count;
    file.longest = std::max(file.longest, line.size());
}

namespace {

void read_block(LineFile& file, std::size_t block) {
    file.cached.clear();
    file.cached_block = block;
    const std::size_t wanted = std::min(kLinesPerBlock, file.count - block * kLinesPerBlock);
    LineSplitter splitter;
    const auto take = [&file, wanted](std::string_view line) {
        // A buffer can reach past the end of the block; the surplus lines are dropped.
        if (file.cached.size() < wanted) file.cached.emplace_back(line);
    };
    std::string buffer(std::size_t{1} << 16, '\0');
    auto at = static_cast<off_t>(file.block_starts[block]);
    while (file.cached.size() < wanted) {
        const ssize_t n = ::pread(file.fd.get(), buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            finish_lines(splitter, take);
            break;
        }
        split_lines(splitter, std::string_view(buffer.data(), static_cast<std::size_t>(n)), take);
        at += n;
    }
}

}  // namespace

// The view points into the cached block and is good until a line of another block is asked for.
std::string_view line_at(LineFile& file, std::size_t i) {
    if (i >= file.count || !file.fd) return {};
    const std::size_t block = i / kLinesPerBlock;
    if (block != file.cached_block) read_block(file, block);
    const std::size_t row = i % kLinesPerBlock;
    return row < file.cached.size() ? std::string_view(file.cached[row]) : std::string_view{};
}

const std::vector<Finding>& findings_at(LineFile& file, std::size_t i) {
    static const std::vector<Finding> none;
    if (i >= file.count || !file.fd) return none;
    const std::size_t block = i / kLinesPerBlock;
    if (block != file.found_block) {
        file.found.clear();
        file.found_block = block;
        const std::size_t first = block * kLinesPerBlock;
        const std::size_t end = std::min(file.count, first + kLinesPerBlock);
        const std::size_t from = first / kLinesPerCheck * kLinesPerCheck;
        FileCheck check = file.checks[from / kLinesPerCheck];
        for (std::size_t j = from; j < end; ++j) {
            const std::string_view line = line_at(file, j);
            if (j < first) {
                take_line(check, line);
            } else {
                file.found.push_back(check_line(check, line));
            }
        }
    }
    return file.found[i % kLinesPerBlock];
}

}  // namespace editor
