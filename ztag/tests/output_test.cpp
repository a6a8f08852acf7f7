/*
 * Runs tables of names and texts through the functions that prepare them for printing, each row
 * twice: with true for a terminal, where question marks stand in for control bytes such as ESC,
 * and with false for redirected output, where those bytes pass unchanged.
 */
#include "ztag/output.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ShownName, ControlsAndWhatIsNotUtf8AsQuestionMarksOnATerminalOnly) {
    const struct {
        const char* what;
        std::string name, shown;
    } cases[] = {
        {"C0 and DEL", "\x1b[31m\x01\t\n\x1f\x7f ~.zip", "?[31m????? ~.zip"},
        {"NUL", "a\0b"s, "a?b"},
        {"lone bytes", "bad\xff.zip \x80\xe1~", "bad?.zip ??~"},
        {"C1 controls",
         "csi\xc2\x9b"
         "2J \xc2\x80 \xc2\x9f",
         "csi?2J ? ?"},
        {"valid UTF-8", "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
         "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
        {"overlong", "\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf", "?? ??? ????"},
        {"surrogate and past U+10FFFF", "\xed\xa0\x80 \xf4\x90\x80\x80", "??? ????"},
        {"cut short", "end\xe2\x82", "end??"},
    };
    for (const auto& c : cases) {
        // Malformed UTF-8 gives one mark per byte, so E0 80 AF gives three; C2 9B is a well-formed
        // C1 control and gives a single mark for its two bytes.
        EXPECT_EQ(ztag::shown_name(c.name, true), c.shown) << c.what;
        EXPECT_EQ(ztag::shown_name(c.name, false), c.name) << c.what;
    }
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
        // Line ends at the end of the text go, a blank line in the middle stays without the four
        // blanks, and a CR is dropped before a LF but kept, or marked, inside a line.
        EXPECT_EQ(ztag::indented(c.text, true), c.terminal) << c.what;
        EXPECT_EQ(ztag::indented(c.text, false), c.redirected) << c.what;
    }
}

}  // namespace
