// The key driver's form in a real terminal (tmux): every key the form reads is logged with its
// PC key code, so the key table is proven on the terminal's own key sequences.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace textwin {
namespace {

// The driver in a tmux pane; each key is sent on its own and the driver's count awaited.
class TerminalKeyDriver : public ::testing::Test {
protected:
    void start() {
        tmux = std::make_unique<testsupport::TmuxSession>(
            testsupport::TmuxOptions{.cwd = dir.path(), .env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}});
        ASSERT_TRUE(tmux->started());
        tmux->run(std::string(TEXTWIN_KEY_DRIVER) + " " + dir.file("keys.log"));
        // The driver's output reaches the screen when it waits for a key, so seeing the zero count
        // means that the form is ready for input.
        ASSERT_TRUE(tmux->wait_for_text("keys:   0")) << tmux->screen();
    }
    // Waits for the running total of keys since start(), padded as the driver prints it. The
    // driver flushes the log line before it updates the count, so the key is in the log by then. A
    // failed assertion leaves only this function, hence the ASSERT_NO_FATAL_FAILURE around the
    // calls.
    void await(int count) {
        char text[24];
        std::snprintf(text, sizeof text, "keys: %3d", count);
        ASSERT_TRUE(tmux->wait_for_text(text)) << text << "\n" << tmux->screen();
    }
    std::vector<std::string> logged() {
        std::istringstream in(testsupport::read_file(dir.file("keys.log")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Declared before tmux, so it is destroyed after the session that uses it as its working
    // directory.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TmuxSession> tmux;
};

TEST_F(TerminalKeyDriver, EveryKeyOfTheTableArrivesWithItsCode) {
    start();
    // Rows are compared with the log by position, and F10 must stay last because it ends the
    // driver. The code is the scan code and then the character: 1E61 is scan code 1E with 'a'
    // (61). A "-" means that key_name() has no name for the key.
    const struct {
        const char* tmux_key;  // a key name, or "hex:..." for raw bytes
        const char* logged;
    } keys[] = {
        {"Tab", "0F09 Tab"},
        {"BTab", "0F00 Shift+Tab"},
        {"Down", "5000 Down"},
        {"Up", "4800 Up"},
        {"Right", "4D00 Right"},
        {"Left", "4B00 Left"},
        {"C-Right", "7400 Ctrl+Right"},
        {"C-Left", "7300 Ctrl+Left"},
        {"C-End", "7500 Ctrl+End"},
        {"C-Home", "7700 Ctrl+Home"},
        {"End", "4F00 End"},
        {"Home", "4700 Home"},
        {"IC", "5200 Ins"},
        {"DC", "5300 Del"},
        {"BSpace", "0E08 Backspace"},
        {"C-h", "0E7F Ctrl+Backspace"},
        {"C-y", "1519 Ctrl+Y"},
        {"C-t", "1414 Ctrl+T"},
        {"C-u", "1615 Ctrl+U"},
        {"C-r", "1312 Ctrl+R"},
        {"PPage", "4900 PgUp"},
        {"NPage", "5100 PgDn"},
        {"F1", "3B00 F1"},
        {"F2", "3C00 F2"},
        {"F3", "3D00 F3"},
        {"F4", "3E00 F4"},
        {"F5", "3F00 F5"},
        {"F6", "4000 F6"},
        {"F7", "4100 F7"},
        {"F8", "4200 F8"},
        {"F9", "4300 F9"},
        {"a", "1E61 -"},
        {".", "342E ."},
        {"é", "0082 -"},
        {"Escape", "011B Esc"},
        {"Enter", "1C0D Enter"},
        {"C-j", "1C0A Ctrl+Enter"},
        {"hex:1b 5b 32 37 3b 35 3b 31 33 7e", "1C0A Ctrl+Enter"},
        {"hex:1b 5b 31 33 3b 35 75", "1C0A Ctrl+Enter"},
        {"hex:1b 5b 31 3b 35 44", "7300 Ctrl+Left"},
        {"M-x", "2D00 -"},
        {"KP8", "4838 -"},
        {"KP.", "532E keypad ."},
        {"KPEnter", "1C0D Enter"},
        {"F10", "4400 F10"},
    };
    int count = 0;
    for (const auto& k : keys) {
        const std::string key = k.tmux_key;
        // rfind with position 0 is a prefix test; substr(4) then drops the "hex:".
        if (key.rfind("hex:", 0) == 0)
            tmux->send_bytes(key.substr(4));
        else
            tmux->send_keys({key});
        if (key != "F10") {  // F10 ends the driver
            // Waiting after each key also keeps Escape apart from the Enter that follows, since
            // ESC and a character together count as Alt.
            ASSERT_NO_FATAL_FAILURE(await(++count));
        }
    }
    EXPECT_EQ(tmux->wait_exit(), 0);
    const std::vector<std::string> lines = logged();
    // The extra line is the "end" line with the field buffers. The size must be asserted before
    // the loop indexes lines.
    ASSERT_EQ(lines.size(), std::size(keys) + 1) << testsupport::read_file(dir.file("keys.log"));
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(lines[i], keys[i].logged) << keys[i].tmux_key;
}

TEST_F(TerminalKeyDriver, TheFormEditsThroughTheTerminal) {
    start();
    int count = 0;
    for (const char* key : {"x", "y", "Tab", "3", ".", "5", "Tab", "n"}) {
        tmux->send_keys({key});
        ASSERT_NO_FATAL_FAILURE(await(++count));
    }
    tmux->send_keys({"F10"});
    EXPECT_EQ(tmux->wait_exit(), 0);
    // Typing replaces "ABC" and the name is padded to its eight places. The amount is kept as the
    // five digits of 999.99 without the point, so 3.5 reads "  350". The "U" picture turns n into
    // N.
    EXPECT_EQ(logged().back(), "end [xy      ] [  350] [N]");
}

TEST_F(TerminalKeyDriver, CtrlCEndsAtOnceWithoutWritingAndRestoresTheTerminal) {
    start();
    tmux->send_keys({"x"});
    ASSERT_NO_FATAL_FAILURE(await(1));
    // No count is awaited, because Ctrl+C ends the program instead of reaching the form as a key.
    tmux->send_keys({"C-c"});
    // 130 is the shell's status for a program ended by SIGINT: 128 + 2.
    EXPECT_EQ(tmux->wait_exit(), 130);
    EXPECT_EQ(logged(), std::vector<std::string>{"2D78 -"}) << "no end line: the buffers were not written";
    // stty shows a mode that is off as "-icanon", which the leading space keeps from matching;
    // grep exits with 0 only if it found the mode switched on.
    tmux->run("stty -a | grep -c ' icanon'");
    EXPECT_EQ(tmux->wait_exit(), 0) << "the shell's terminal modes are back";
}

}  // namespace
}  // namespace textwin
