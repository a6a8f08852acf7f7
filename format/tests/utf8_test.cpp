#include "format/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace config {
namespace {

TEST(Utf8, LengthOfTheCharacterAtTheStart) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"A", 0},  // ASCII is not a multi-byte character: callers take it byte by byte
        {"\xc3\x9f rest", 2},
        {"\xc2\x9b", 2},  // a C1 control is well-formed; callers decide what to show
        {"\xe2\x94\x80", 3},
        {"\xf0\x9f\x98\x80", 4},
        {"\x80", 0},              // a lone continuation
        {"\xc3", 0},              // cut short
        {"\xe2\x94", 0},          // cut short
        {"\xc0\xaf", 0},          // overlong
        {"\xe0\x80\xaf", 0},      // overlong
        {"\xed\xa0\x80", 0},      // a surrogate
        {"\xf4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xff", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_length(c.text), c.length) << c.text;
}

}  // namespace
}  // namespace config
