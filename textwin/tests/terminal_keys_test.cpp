// Terminal keys to PC key codes: the translation on its own, and the key driver's form in a real
// terminal (tmux), where each key the form reads is logged.
#include <gtest/gtest.h>

#include <curses.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "textwin/keyboard.h"
#include "textwin/terminal_keys.h"

namespace textwin {
namespace {

constexpr uint8_t kDel = 127;  // Backspace sends ^? on the terminals of today

uint16_t from_char(uint32_t ch, uint8_t backspace = kDel) {
    uint16_t key = 0;
    return key_from_char(ch, backspace, &key) == TerminalKey::key ? key : 0xFFFF;
}

uint16_t from_csi(const char* params, char final) {
    uint16_t key = 0;
    return key_from_csi(params, final, kDel, &key) == TerminalKey::key ? key : 0xFFFF;
}

TEST(TerminalKeys, CharactersAndControlCharacters) {
    EXPECT_EQ(from_char('\r'), KC_ENTER);
    EXPECT_EQ(from_char('\n'), KC_CTRL_ENTER);
    EXPECT_EQ(from_char('\t'), KC_TAB);
    EXPECT_EQ(from_char(27), KC_ESC);
    EXPECT_EQ(from_char(127), KC_BACKSPACE);
    EXPECT_EQ(from_char(8), KC_CTRL_BACKSPACE);
    EXPECT_EQ(from_char(8, 8), KC_BACKSPACE) << "a terminal whose Backspace sends ^H";
    EXPECT_EQ(from_char(127, 8), KC_CTRL_BACKSPACE);
    EXPECT_EQ(from_char(0x12), KC_CTRL_R);
    EXPECT_EQ(from_char(0x19), KC_CTRL_Y);
    EXPECT_EQ(from_char('.'), KC_PERIOD);
    EXPECT_EQ(from_char('a'), 0x1E61);
    EXPECT_EQ(from_char(0xE9), 0x0082) << "é is code page 437 byte 0x82";
    EXPECT_EQ(from_char(0x2261), 0x00F0) << "≡";
    EXPECT_EQ(from_char(0x20AC), 0xFFFF) << "€ is not in code page 437";
    EXPECT_EQ(from_char(0x85), 0xFFFF) << "a C1 control";
    uint16_t key = 0;
    EXPECT_EQ(key_from_char(3, kDel, &key), TerminalKey::interrupt);
}

TEST(TerminalKeys, FunctionKeysAndExtendedNames) {
    const struct {
        int code;
        const char* name;
        uint16_t key;
    } cases[] = {
        {KEY_UP, "", KC_UP},          {KEY_DOWN, "", KC_DOWN},      {KEY_LEFT, "", KC_LEFT},
        {KEY_RIGHT, "", KC_RIGHT},    {KEY_HOME, "", KC_HOME},      {KEY_END, "", KC_END},
        {KEY_PPAGE, "", KC_PGUP},     {KEY_NPAGE, "", KC_PGDN},     {KEY_IC, "", KC_INS},
        {KEY_DC, "", KC_DEL},         {KEY_BTAB, "", KC_SHIFT_TAB}, {KEY_BACKSPACE, "", KC_BACKSPACE},
        {KEY_ENTER, "", KC_ENTER},    {KEY_F(1), "", KC_F1},        {KEY_F(10), "", KC_F10},
        {600, "kLFT5", KC_CTRL_LEFT}, {601, "kRIT5", KC_CTRL_RIGHT}, {602, "kHOM5", KC_CTRL_HOME},
        {603, "kEND5", KC_CTRL_END},
    };
    for (const auto& c : cases) {
        uint16_t key = 0;
        ASSERT_EQ(key_from_function(c.code, c.name, &key), TerminalKey::key) << c.code << c.name;
        EXPECT_EQ(key, c.key) << c.code << c.name;
    }
    uint16_t key = 0;
    EXPECT_EQ(key_from_function(KEY_F(11), "", &key), TerminalKey::none) << "not delivered by the PC service";
    EXPECT_EQ(key_from_function(604, "kUP5", &key), TerminalKey::none);
}

TEST(TerminalKeys, ModifiedKeySequences) {
    EXPECT_EQ(from_csi("27;5;13", '~'), KC_CTRL_ENTER) << "xterm modifyOtherKeys";
    EXPECT_EQ(from_csi("13;5", 'u'), KC_CTRL_ENTER) << "kitty";
    EXPECT_EQ(from_csi("13", 'u'), KC_ENTER);
    EXPECT_EQ(from_csi("9;2", 'u'), KC_SHIFT_TAB);
    EXPECT_EQ(from_csi("127;5", 'u'), KC_CTRL_BACKSPACE);
    EXPECT_EQ(from_csi("27;5;106", '~'), KC_CTRL_ENTER) << "Ctrl+J is the fallback for Ctrl+Enter";
    EXPECT_EQ(from_csi("121;5", 'u'), KC_CTRL_Y);
    EXPECT_EQ(from_csi("97;2", 'u'), 0x1E41) << "Shift+a";
    EXPECT_EQ(from_csi("1;5", 'D'), KC_CTRL_LEFT);
    EXPECT_EQ(from_csi("1;5", 'H'), KC_CTRL_HOME);
    EXPECT_EQ(from_csi("1;2", 'C'), KC_RIGHT);
    EXPECT_EQ(from_csi("", 'Z'), KC_SHIFT_TAB);
    EXPECT_EQ(from_csi("4;5", '~'), KC_CTRL_END);
    EXPECT_EQ(from_csi("21", '~'), KC_F10);
    EXPECT_EQ(from_csi("1;5", 'A'), 0xFFFF) << "no Ctrl+Up from the PC service";
    EXPECT_EQ(from_csi("?1;2", 'c'), 0xFFFF) << "a terminal's answer, not a key";
    EXPECT_EQ(from_csi("23", '~'), 0xFFFF) << "F11";
    uint16_t key = 0;
    EXPECT_EQ(key_from_csi("99;5", 'u', kDel, &key), TerminalKey::interrupt) << "Ctrl+C";
    ASSERT_EQ(key_from_alt('x', &key), TerminalKey::key);
    EXPECT_EQ(key, 0x2D00);
    ASSERT_EQ(key_from_alt('1', &key), TerminalKey::key);
    EXPECT_EQ(key, 0x7800);
    EXPECT_EQ(key_from_alt('[', &key), TerminalKey::none);
    ASSERT_EQ(key_from_ss3('n', &key), TerminalKey::key);
    EXPECT_EQ(key, KC_PAD_PERIOD) << "the keypad in application mode";
    ASSERT_EQ(key_from_ss3('D', &key), TerminalKey::key);
    EXPECT_EQ(key, KC_LEFT);
}

// The driver in a tmux pane; each key is sent on its own and the driver's count awaited.
class TerminalKeyDriver : public ::testing::Test {
protected:
    void start() {
        tmux = std::make_unique<testsupport::TmuxSession>(testsupport::TmuxOptions{
            .cwd = dir.path(), .env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}});
        ASSERT_TRUE(tmux->started());
        tmux->run(std::string(TEXTWIN_KEY_DRIVER) + " " + dir.file("keys.log"));
        ASSERT_TRUE(tmux->wait_for_text("keys:   0")) << tmux->screen();
    }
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

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TmuxSession> tmux;
};

TEST_F(TerminalKeyDriver, EveryKeyOfTheTableArrivesWithItsCode) {
    start();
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
        if (key.rfind("hex:", 0) == 0)
            tmux->send_bytes(key.substr(4));
        else
            tmux->send_keys({key});
        if (key != "F10") {  // F10 ends the driver
            ASSERT_NO_FATAL_FAILURE(await(++count));
        }
    }
    EXPECT_EQ(tmux->wait_exit(), 0);
    const std::vector<std::string> lines = logged();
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
    EXPECT_EQ(logged().back(), "end [xy      ] [  350] [N]");
}

TEST_F(TerminalKeyDriver, CtrlCEndsAtOnceWithoutWritingAndRestoresTheTerminal) {
    start();
    tmux->send_keys({"x"});
    ASSERT_NO_FATAL_FAILURE(await(1));
    tmux->send_keys({"C-c"});
    EXPECT_EQ(tmux->wait_exit(), 130);
    EXPECT_EQ(logged(), std::vector<std::string>{"2D78 -"}) << "no end line: the buffers were not written";
    tmux->run("stty -a | grep -c ' icanon'");
    EXPECT_EQ(tmux->wait_exit(), 0) << "the shell's terminal modes are back";
}

}  // namespace
}  // namespace textwin
