#include "editor/fragment_scanner.h"

#include <cassert>
#include <queue>

#include "masks/ascii.h"

namespace editor {

FragmentScanner make_fragment_scanner(const std::vector<std::string_view>& fragments) {
    assert(fragments.size() <= kMaxFragments);
    FragmentScanner s;
    std::size_t class_count = 1;
    for (std::string_view f : fragments) {
        for (unsigned char c : f) {
            if (s.byte_class[c] == 0) s.byte_class[c] = static_cast<std::uint8_t>(class_count++);
        }
    }
    // A small letter falls in its capital's class.
    for (std::size_t b = 0; b < s.byte_class.size(); ++b)
        s.byte_class[b] = s.byte_class[textwin::ascii_upper(static_cast<unsigned char>(b))];
    while ((std::size_t{1} << s.row_shift) < class_count) ++s.row_shift;
    const std::size_t width = std::size_t{1} << s.row_shift;

    // The trie, by state number; 0 means "no edge yet" (no edge can lead back to the root).
    std::vector<std::uint32_t> next(width, 0);
    s.found.assign(1, 0);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        std::size_t state = 0;
        for (unsigned char c : fragments[i]) {
            const std::size_t edge = state * width + s.byte_class[c];
            if (next[edge] == 0) {
                next[edge] = static_cast<std::uint32_t>(s.found.size());
                s.found.push_back(0);
                next.resize(next.size() + width, 0);
            }
            state = next[edge];
        }
        s.found[state] |= FragmentSet{1} << i;
    }

    // Breadth first, each state inherits from its longest proper suffix in the trie the
    // fragments found there and the edges it lacks.
    std::vector<std::uint32_t> suffix(s.found.size(), 0);
    std::queue<std::uint32_t> queue;
    for (std::size_t c = 0; c < width; ++c) {
        if (next[c] != 0) queue.push(next[c]);
    }
    while (!queue.empty()) {
        const std::uint32_t state = queue.front();
        queue.pop();
        s.found[state] |= s.found[suffix[state]];
        for (std::size_t c = 0; c < width; ++c) {
            std::uint32_t& edge = next[state * width + c];
            const std::uint32_t via_suffix = next[suffix[state] * width + c];
            if (edge == 0) {
                edge = via_suffix;
            } else {
                suffix[edge] = via_suffix;
                queue.push(edge);
            }
        }
    }
    s.next.resize(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) s.next[i] = next[i] << s.row_shift;
    return s;
}

}  // namespace editor
