#pragma once
// Cuts bytes that arrive in pieces into lines: LF ends a line and a CR before it is dropped; a
// lone CR ends a line too. A line keeps at most kLongestLine bytes: the rest of a longer one is
// dropped, so the memory the lines take stays the same whatever a file holds.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace editor {

// The longest sensible line of a configuration file is a few hundred bytes.
inline constexpr std::size_t kLongestLine = std::size_t{64} << 10;

struct LineSplitter {
    std::string partial;           // the start of a line cut by the end of a piece, at most kLongestLine bytes
    bool after_cr = false;         // the last piece ended with CR: a LF opening the next belongs to it
    std::uint64_t taken = 0;       // bytes of all the pieces before this one
    std::uint64_t line_start = 0;  // where the line being cut begins: read it in on_line
};

template <class OnLine>
void split_lines(LineSplitter& splitter, std::string_view piece, OnLine&& on_line) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    if (p == end) return;
    const std::uint64_t base = splitter.taken;
    splitter.taken += piece.size();
    if (splitter.after_cr && *p == '\n') {
        ++p;
        splitter.line_start = base + 1;
    }
    splitter.after_cr = false;
    // What of [from, to) the line still has room for.
    const auto kept = [&splitter](const char* from, const char* to) {
        return std::string_view(from,
                                std::min(static_cast<std::size_t>(to - from), kLongestLine - splitter.partial.size()));
    };
    while (p != end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
        const char* line_end = cr ? cr : stop;
        if (line_end == end) {
            splitter.partial.append(kept(p, end));
            return;
        }
        const std::string_view text = kept(p, line_end);
        if (splitter.partial.empty()) {
            on_line(text);
        } else {
            splitter.partial.append(text);
            on_line(std::string_view(splitter.partial));
            splitter.partial.clear();
        }
        p = line_end + 1;
        if (*line_end == '\r') {
            if (p == end)
                splitter.after_cr = true;
            else if (*p == '\n')
                ++p;
        }
        splitter.line_start = base + static_cast<std::uint64_t>(p - piece.data());
    }
}

// At the end of the bytes: the last line, when it has no line end.
template <class OnLine>
void finish_lines(LineSplitter& splitter, OnLine&& on_line) {
    if (!splitter.partial.empty()) on_line(std::string_view(splitter.partial));
    splitter = LineSplitter{};
}

}  // namespace editor
