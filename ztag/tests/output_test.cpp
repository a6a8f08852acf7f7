#include "ztag/output.h"

#include <gtest/gtest.h>

#include "ztag/jobs.h"

namespace {

using namespace std::string_literals;

TEST(ShownName, ControlBytesAsQuestionMarksOnATerminalOnly) {
    const std::string name = "\x1b[31m\x01\t\n\x1f\x7f \x80\xe1~.zip"s;
    EXPECT_EQ(ztag::shown_name(name, true), "?[31m????? \x80\xe1~.zip");
    EXPECT_EQ(ztag::shown_name(name, false), name);
    EXPECT_EQ(ztag::shown_name("a\0b"s, true), "a?b");
}

TEST(Indented, EachLineAfterFourBlanks) {
    const struct {
        const char* what;
        std::string text, terminal, redirected;
    } cases[] = {
        {"nothing", "", "", ""},
        {"one line", "zip error: bad\n", "\n    zip error: bad", "\n    zip error: bad"},
        {"no line end", "bad", "\n    bad", "\n    bad"},
        {"CR LF and blank lines", "\ta\r\n\r\nb\n\n\n", "\n    \ta\n\n    b", "\n    \ta\n\n    b"},
        {"controls inside a line", "old \x1b[2J\rcomment\n", "\n    old ?[2J?comment", "\n    old \x1b[2J\rcomment"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ztag::indented(c.text, true), c.terminal) << c.what;
        EXPECT_EQ(ztag::indented(c.text, false), c.redirected) << c.what;
    }
}

TEST(JobCount, WholeNumbersFromOneUpOrTheProcessors) {
    std::size_t jobs = 0;
    EXPECT_TRUE(ztag::job_count("3", jobs));
    EXPECT_EQ(jobs, 3u);
    EXPECT_TRUE(ztag::job_count("1", jobs));
    EXPECT_EQ(jobs, 1u);
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        jobs = 0;
        EXPECT_TRUE(ztag::job_count(unset, jobs));
        EXPECT_GE(jobs, 1u);
    }
    for (const char* bad : {"0", "-2", "x", "2 ", "0x2", "18446744073709551616"}) {
        jobs = 7;
        EXPECT_FALSE(ztag::job_count(bad, jobs)) << bad;
        EXPECT_EQ(jobs, 7u) << bad;
    }
}

}  // namespace
