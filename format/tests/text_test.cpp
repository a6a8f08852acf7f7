#include "format/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFind, FindsTheFirstWholeOccurrence) {
    struct Case {
        const char* pattern;
        const char* text;
        int at;
    };  // at -1: none
    const Case cases[] = {
        {"AB", "xxABxxAB", 2}, {"B", "ABB", 1},
        {"ABC", "xAB", -1},                   // the pattern runs past the end of the text
        {"ab", "AB", -1},                     // case matters
        {"x", "", -1},         {"", "", -1},  // an empty text never matches
        {"", "abc", 0},        {"\\COMMENT", "\\COMMENT", 0},
    };
    for (const auto& c : cases) {
        const char* found = config::text_find(c.pattern, c.text);
        if (c.at < 0)
            EXPECT_EQ(found, nullptr) << c.pattern << " in " << c.text;
        else
            EXPECT_EQ(found, c.text + c.at) << c.pattern << " in " << c.text;
    }
}

struct RemoveCase {
    const char* pattern;
    const char* text;
    const char* after;
    bool removed;
};

void check_removal(char* (*remove)(const char*, char*), const RemoveCase& c) {
    char buffer[64] = {};
    std::string(c.text).copy(buffer, sizeof buffer - 1);
    char* result = remove(c.pattern, buffer);
    EXPECT_EQ(result, c.removed ? buffer : nullptr) << c.pattern << " in " << c.text;
    EXPECT_STREQ(buffer, c.after) << c.pattern << " in " << c.text;
}

TEST(TextRemoveFirst, ClosesTheGapOfTheFirstOccurrenceOnly) {
    const RemoveCase cases[] = {
        {"  ", "a  b  c", "ab  c", true}, {"c", "abc", "ab", true}, {"abc", "abc", "", true},
        {"x", "abc", "abc", false},       {"x", "", "", false},
    };
    for (const auto& c : cases) check_removal(config::text_remove_first, c);
}

TEST(TextRemoveAll, RemovesEachOccurrenceSearchingOnFromTheLastRemoval) {
    const RemoveCase cases[] = {
        {" ", "\\MY COMMENT FILE                ", "\\MYCOMMENTFILE", true},
        {" ", "   ", "", true},
        {"a", "aaa", "", true},
        {"ab", "xabyab", "xy", true},
        // The search goes on from where the last removal was, so a match that the removal
        // forms to its left stays.
        {"ab", "aabb", "ab", true},
        {" ", "\\KORVANT.LOG", "\\KORVANT.LOG", false},
        {"", "abc", "abc", false},  // an empty pattern removes nothing rather than loop forever
    };
    for (const auto& c : cases) check_removal(config::text_remove_all, c);
}

}  // namespace
