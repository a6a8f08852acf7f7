#include "ztag/output.h"

#include <gtest/gtest.h>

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

}  // namespace
