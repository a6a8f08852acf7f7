/*
 * Holds scan_fragments to a plain substring search. A scanner is built once from a list of
 * fragments, and each scan returns a set in which bit i stands for fragment i.
 */
#include "editor/fragment_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace editor {
namespace {

// Takes the line by value to fold it in place; fragments must be in upper case already. With the
// list below, "xaba" holds AB, ABA and A, which are bits 0, 1 and 3, so the set is 11.
FragmentSet naive(const std::vector<std::string_view>& fragments, std::string line) {
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    FragmentSet found = 0;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        if (line.find(fragments[i]) != std::string::npos) found |= FragmentSet{1} << i;
    }
    return found;
}

// Fragments that overlap, nest and share prefixes and suffixes, over a small alphabet so that
// random lines hit them often.
TEST(FragmentScanner, FindsWhatASubstringSearchFinds) {
    const std::vector<std::string_view> fragments = {"AB", "ABA", "BAB", "A", "BBBB", "AAB-", "B A", "CAB", "ABCAB"};
    const FragmentScanner scanner = make_fragment_scanner(fragments);
    std::mt19937 random(7);
    // The last byte is above 127, and so negative where char is signed.
    const std::string alphabet = "ABCabc -\xC4";
    for (int round = 0; round < 20000; ++round) {
        std::string line(random() % 12, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(scan_fragments(scanner, line), naive(fragments, line)) << '"' << line << '"';
    }
}

TEST(FragmentScanner, UsesAllSixtyFourBits) {
    std::vector<std::string> texts;
    // The closing X keeps one text from being part of another: F6 would be found in F63, F6X is
    // not.
    for (int i = 0; i < 64; ++i) texts.push_back(std::string("F").append(std::to_string(i)).append("X"));
    const std::vector<std::string_view> fragments(texts.begin(), texts.end());
    const FragmentScanner scanner = make_fragment_scanner(fragments);
    EXPECT_EQ(scan_fragments(scanner, "f63x f0x"), (FragmentSet{1} << 63) | 1);
    EXPECT_EQ(scan_fragments(scanner, ""), 0u);
}

}  // namespace
}  // namespace editor
