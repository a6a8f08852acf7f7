/*
 * Checks which command lines ask for the usage text, where a question mark counts in the first
 * argument alone, and how that text spells its one non-ASCII letter.
 */
#include "ztag/usage.h"

#include <gtest/gtest.h>

namespace {

TEST(Usage, WhenNoArgumentOrAQuestionMarkInTheFirst) {
    const struct {
        std::vector<std::string> args;
        bool usage;
    } cases[] = {
        {{}, true},
        {{"?"}, true},
        {{"/?"}, true},
        {{"com?ment.txt"}, true},
        {{"comment.txt?"}, true},
        {{"comment.txt", "?"}, false},
        {{"comment.txt"}, false},
        {{""}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ztag::asks_for_usage(c.args), c.usage) << ::testing::PrintToString(c.args);
}

TEST(Usage, EszettAsByteOrAsUtf8) {
    const std::string raw = ztag::usage_text(false);
    EXPECT_NE(raw.find("\n  Part of KORVANT 5.0\xE1\n\n  Usage:"), std::string::npos);
    std::string utf8 = raw;
    // In UTF-8 the letter takes two bytes, so the expected text grows by one.
    utf8.replace(utf8.find('\xE1'), 1, "\xC3\x9F");
    EXPECT_EQ(ztag::usage_text(true), utf8);
}

}  // namespace
