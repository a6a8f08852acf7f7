// prompt_choice and the DOS-style console input, with keys from the memory display's queue.
#include <string>
#include <vector>

#include "textwin/output.h"
#include "textwin/tests/form_fixture.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// The utility's confirmation window: the answer is echoed on the Y, in yellow on cyan.
class Prompt : public FormTest {
protected:
    // The backspace at the end leaves the cursor on the Y. Screen position (11, 55) is window
    // position (1, 30), because the interior starts at row 10, column 25.
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_NE(win_open(9, 24, 13, 57, BORDER_SINGLE, 0x3F, 0x3F), 0);
        win_print_coded("\n Is this information correct? \33A>Y\b");
    }
    static constexpr int kRow = 11, kCol = 55;  // where the Y stands
};

// Letters are matched without regard to case and returned in upper case. Enter gives the default;
// without one it is skipped, unless 13 is itself allowed. Other keys are passed over, and reading
// stops at the answer: in the third case y answers and the Enter after it stays queued.
TEST_F(Prompt, AnswersEchoedAtTheCursor) {
    const struct {
        const char* allowed;
        uint16_t default_char;
        std::vector<uint16_t> keys;
        uint16_t answer;
        int16_t status;
        int keys_left;
    } cases[] = {
        {"YN", 'Y', {0x316E /* n */}, 'N', WS_OK, 0},
        {"YN", 'Y', {KC_ENTER}, 'Y', WS_OK, 0},
        {"YN", 'Y', {KC_F1, 0x2D78 /* x */, 0x3100 /* Alt+N */, KC_DOWN, 0x1579 /* y */, KC_ENTER}, 'Y', WS_OK, 1},
        {"yn", 'y', {KC_ENTER}, 'Y', WS_OK, 0},
        {"YN", 0, {KC_ENTER, 0x316E}, 'N', WS_OK, 0},
        {"YN", 'Y', {KC_CTRL_M}, 'Y', WS_OK, 0},
        {"AB\r", 0, {KC_ENTER}, 13, WS_OK, 0},
        {"YN", 'Y', {KC_ESC, 0x316E}, 0, WS_ESCAPE, 1},
    };
    for (const auto& c : cases) {
        // An echoed answer moves the cursor on, so each case first puts it back on the Y.
        win_goto(1, 30);
        display.keys.assign(c.keys.begin(), c.keys.end());
        const uint16_t answer = prompt_choice(c.allowed, c.default_char);
        const int i = static_cast<int>(&c - cases);
        EXPECT_EQ(answer, c.answer) << i;
        EXPECT_EQ(win_status, c.status) << i;
        EXPECT_EQ(static_cast<int>(display.keys.size()), c.keys_left) << i;
        EXPECT_EQ(display.empty_waits, 0) << i;
        const std::string shown = screen().text(kRow, kCol, 1);
        if (c.status == WS_ESCAPE) {
            EXPECT_EQ(shown, "Y") << "nothing echoed";
        } else if (answer >= 32) {
            EXPECT_EQ(shown, std::string(1, static_cast<char>(answer))) << i;
            EXPECT_EQ(screen().attr(kRow, kCol), 0x3E) << i;
            EXPECT_EQ(screen().cursor_col, kCol + 1) << "the cursor moves on";
        }
        // Puts the Y back after an echo such as N; the escape case expects to find it untouched.
        screen_put_cell(kRow, kCol, 0x3E, 'Y');
    }
}

TEST_F(Prompt, EscIsAnOrdinaryKeyWhileDisabled) {
    // esc_enabled is shared by the whole program, so the test sets it back to 1. While it is 0,
    // ESC is skipped and n gives the answer.
    esc_enabled = 0;
    display.keys = {KC_ESC, 0x316E};
    EXPECT_EQ(prompt_choice("YN", 'Y'), 'N');
    esc_enabled = 1;
}

TEST_F(Prompt, NoWindowMeansNoWait) {
    win_close_all();
    display.keys = {0x316E};
    EXPECT_EQ(prompt_choice("YN", 'Y'), 0);
    EXPECT_EQ(win_status, WS_NO_WINDOW);
    EXPECT_EQ(display.keys.size(), 1u);
}

}  // namespace
}  // namespace textwin
