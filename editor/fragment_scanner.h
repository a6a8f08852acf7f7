#pragma once
// Finds which of up to 64 fixed fragments occur anywhere in a line, with the letters a to z
// taken as A to Z, in one pass over the line (an Aho-Corasick automaton). The reader looks for
// some forty fragments in every setting line; one pass keeps that close to the cost of reading.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {

using FragmentSet = std::uint64_t;  // bit i: fragment i occurs
inline constexpr std::size_t kMaxFragments = 64;

struct FragmentScanner {
    std::array<std::uint8_t, 256> byte_class{};  // 0 for bytes that occur in no fragment
    unsigned row_shift = 0;                      // a state's row of `next` is 1 << row_shift wide
    // By row start + byte class: the row start of the next state. Row starts rather than state
    // numbers keep a multiplication out of the loop.
    std::vector<std::uint32_t> next;
    std::vector<FragmentSet> found;  // by state number (row start >> row_shift): what ends there
};

// Fragments are upper case, non-empty, at most kMaxFragments of them, distinct.
FragmentScanner make_fragment_scanner(const std::vector<std::string_view>& fragments);

inline FragmentSet scan_fragments(const FragmentScanner& scanner, std::string_view line) {
    std::uint32_t row = 0;
    FragmentSet found = 0;
    for (unsigned char c : line) {
        row = scanner.next[row + scanner.byte_class[c]];
        found |= scanner.found[row >> scanner.row_shift];
    }
    return found;
}

}  // namespace editor
