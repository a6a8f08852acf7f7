// The cursor model: steps over the mask, moves inside a field and between fields, the checks
// before a field may be left, and hooks with the help category saved around them.
#include <string>
#include <vector>

#include "textwin/help.h"
#include "textwin/help_stack.h"
#include "textwin/tests/form_fixture.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

using CursorModel = FormTest;

TEST_F(CursorModel, RightAndLeftStepOverLiteralsCountingColumns) {
    form_begin(0x7A, 0x7F);
    char date[7] = "311299";
    ASSERT_EQ(form_field(3, 10, date, "##'/'##'/'##", 0, 1, nullptr, 0), WS_OK);
    script({KC_RIGHT, PROBE, KC_RIGHT, PROBE, KC_LEFT, PROBE, KC_END, PROBE});
    EXPECT_EQ(form_read(), WS_ESCAPE);
    // End in a filled field goes to its last position.
    EXPECT_EQ(columns(), (std::vector<std::pair<int, int>>{{2, 11}, {3, 13}, {2, 11}, {6, 17}}));
    EXPECT_EQ(probes.back().row, 3);
}

TEST_F(CursorModel, PastPointIsSetOnlyByTheForwardStepOverThePoint) {
    form_begin(0x7A, 0x7F);
    char number[7] = "";
    ASSERT_EQ(form_field(0, 0, number, "9999.99", 0, 0, nullptr, 0), WS_OK);
    script({PROBE, KC_RIGHT, PROBE, KC_RIGHT, KC_RIGHT, PROBE, KC_RIGHT, PROBE, KC_LEFT, PROBE, KC_RIGHT, KC_RIGHT,
            PROBE, KC_HOME, PROBE});
    form_read();
    ASSERT_EQ(probes.size(), 7u);
    const struct {
        int pos;
        bool past_point;
        int col;
    } expected[] = {{1, false, 0}, {2, false, 1}, {4, false, 3}, {5, true, 5},
                    {4, true, 3},  {6, false, 6}, {1, false, 0}};
    for (size_t i = 0; i < probes.size(); ++i) {
        EXPECT_EQ(probes[i].pos, expected[i].pos) << i;
        EXPECT_EQ(probes[i].past_point, expected[i].past_point) << i;
        EXPECT_EQ(probes[i].col, expected[i].col) << i;
    }
}

TEST_F(CursorModel, SetsAndTrailingLiteralsKeepColumnsRight) {
    form_begin(0x7A, 0x7F);
    char phone[11] = "0301234567";
    ASSERT_EQ(form_field(0, 0, phone, "'('<0123>99') '999'-'9999'.'", 0, 1, nullptr, 0), WS_OK);
    script({KC_END, PROBE, KC_LEFT, KC_LEFT, KC_LEFT, KC_LEFT, KC_LEFT, PROBE, KC_LEFT, KC_LEFT, KC_LEFT, KC_LEFT,
            PROBE, KC_RIGHT, KC_RIGHT, KC_RIGHT, PROBE});
    form_read();
    // The closing literal '.' is not a position; the first position is the set, after "(".
    EXPECT_EQ(columns(), (std::vector<std::pair<int, int>>{{10, 13}, {5, 7}, {1, 1}, {4, 6}}));
}

class ThreeFields : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form_begin(0x7A, 0x7F);
        ASSERT_EQ(form_field(1, 5, a, "XXXX", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(2, 5, b, "XXXXXX", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(3, 5, c, "XXX", 0, 1, nullptr, 0), WS_OK);
    }
    char a[5] = "AB", b[7] = "CD EF", c[4] = "GHI";
};

TEST_F(ThreeFields, RightAndLeftWrapAroundTheForm) {
    script(
        {KC_LEFT, PROBE, KC_RIGHT, PROBE, KC_CTRL_END, PROBE, KC_CTRL_HOME, PROBE, KC_SHIFT_TAB, PROBE, KC_TAB, PROBE});
    form_read();
    // Left and Right wrap; Ctrl+End and Ctrl+Home go to the form's ends; Shift+Tab from the first
    // field goes to the last, onto its first position.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{3, 3}, {1, 1}, {3, 3}, {1, 1}, {3, 1}, {1, 1}}));
}

TEST_F(ThreeFields, WordMovesStopAtWordStartsAndLeaveTheField) {
    script({KC_TAB, KC_CTRL_RIGHT, PROBE, KC_CTRL_RIGHT, PROBE, KC_CTRL_LEFT, PROBE, KC_CTRL_LEFT, PROBE, KC_CTRL_LEFT,
            PROBE});
    form_read();
    // To the start of EF; no word starts before the last position, so on to the next field; back
    // from there to the start of the word before, then of CD, then into the first field.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{2, 4}, {3, 1}, {2, 4}, {2, 1}, {1, 1}}));
}

TEST_F(CursorModel, EndGoesJustAfterTheTextThenToTheLastPosition) {
    form_begin(0x7A, 0x7F);
    char comment[33] = "\\COMMENT", blank[9] = "";
    const std::string mask(32, '*');
    ASSERT_EQ(form_field(0, 0, comment, mask.c_str(), 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, blank, "********", 0, 1, nullptr, 0), WS_OK);
    script({KC_END, PROBE, KC_END, PROBE, KC_END, PROBE, KC_TAB, KC_END, PROBE});
    form_read();
    // A blank field: straight to the last position.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{1, 9}, {1, 32}, {1, 9}, {2, 8}}));
}

// Fields by (row, col, width) around a current field on row 5 at column 20.
class Geometry : public FormTest {
protected:
    struct Place {
        int row, col, width;
    };
    void build(const std::vector<Place>& others) {
        form_begin(0x7A, 0x7F);
        ASSERT_EQ(form_field(5, 20, buffers[0], "XXXXX", 0, 1, nullptr, 0), WS_OK);
        for (size_t i = 0; i < others.size(); ++i) {
            masks[i] = std::string(others[i].width, 'X');  // the form keeps the caller's mask
            ASSERT_EQ(form_field(others[i].row, others[i].col, buffers[i + 1], masks[i].c_str(), 0, 1, nullptr, 0),
                      WS_OK);
        }
    }
    char buffers[6][12] = {};
    std::string masks[5];
};

TEST_F(Geometry, DownPrefersTheNearestRowThenColumnThenTheFieldDefinedLast) {
    build({{7, 22, 1}, {6, 10, 1}, {6, 30, 1}, {8, 22, 1}});  // from column 22: 12 and 8 columns away on row 6
    const FormState s = state_after({KC_RIGHT, KC_RIGHT, KC_DOWN});
    EXPECT_EQ(s.field, 4) << "row 6 beats row 7 however near";
    EXPECT_EQ(s.col, 30);
}

TEST_F(Geometry, EqualDistancesGoToTheFieldDefinedLater) {
    build({{7, 12, 1}, {7, 32, 1}});  // both 10 columns from column 22
    script({KC_RIGHT, KC_RIGHT, KC_DOWN, PROBE, KC_UP, PROBE});
    form_read();
    // Up from column 32: clamped to the last column of the field above.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{3, 1}, {1, 5}}));
}

TEST_F(Geometry, ClampedColumnsPutTheCursorOnTheNearestEnd) {
    build({{6, 40, 4}, {4, 2, 6}});
    script({KC_DOWN, PROBE, KC_HOME, KC_UP, PROBE, KC_UP, PROBE});
    form_read();
    // A field wholly right of the cursor: its first position; wholly left: its last.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{2, 1}, {1, 5}, {3, 6}}));
    EXPECT_EQ(probes.back().col, 7);
}

TEST_F(Geometry, UpFromTheTopRowStaysButLeavesInsertMode) {
    build({{6, 20, 3}});
    script({KC_RIGHT, KC_INS, PROBE, KC_UP, PROBE});
    form_read();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_TRUE(probes[0].insert);
    EXPECT_EQ(probes[0].screen.cursor_start, 1) << "block cursor in insert mode";
    EXPECT_EQ(places()[1], std::make_pair(1, 2));
    EXPECT_FALSE(probes[1].insert);
    EXPECT_EQ(probes[1].screen.cursor_start, 6) << "the normal cursor again";
}

TEST_F(CursorModel, AFieldThatFailsItsMaskCannotBeLeft) {
    form_begin(0x7A, 0x7F);
    char good[3] = "12", bad[5] = "12x4", other[3] = "34";
    ASSERT_EQ(form_field(0, 0, good, "##", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, bad, "####", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(2, 0, other, "##", 0, 1, nullptr, 0), WS_OK);
    script({KC_TAB,  KC_END, PROBE,        KC_TAB, PROBE,         KC_END, KC_RIGHT, PROBE, KC_HOME,  KC_LEFT, PROBE,
            KC_DOWN, PROBE,  KC_CTRL_HOME, PROBE,  KC_CTRL_ENTER, PROBE,  KC_F10,   PROBE, KC_ENTER, PROBE});
    EXPECT_EQ(form_read(), WS_ESCAPE) << "Esc still ends the form";
    // Every way out puts the cursor back on the first bad character.
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{
                            {2, 4}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}}));
    EXPECT_EQ(probes.back().col, 2);
    EXPECT_STREQ(bad, "12x4");
    EXPECT_EQ(last_key, KC_ESC);
}

TEST_F(CursorModel, ANumericFieldIsJustifiedAndShownBeforeItIsChecked) {
    form_begin(0x7A, 0x7F);
    char number[5] = "a";
    ASSERT_EQ(form_field(0, 0, number, "9999", '9', 1, nullptr, 0), WS_OK);
    script({KC_DEL, PROBE, KC_TAB, PROBE});  // Del shifts "   a" to "  a "
    form_read();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].work[0], "  a ");
    EXPECT_EQ(probes[1].work[0], "   a");
    EXPECT_EQ(probes[1].pos, 4);
    EXPECT_EQ(probes[1].screen.text(0, 0, 4), "   a") << "the screen shows what the cursor stands on";
}

std::string g_validated;
uint16_t g_verdict = 0;
// Changes the first field behind the form's back and asks for it to be redrawn.
uint16_t validator(const char* work) {
    g_validated = work;
    FieldRecord* first = first_field(win_active->form);
    first->work[0] = 'Q';
    first->redraw = 1;
    return g_verdict;
}

TEST_F(CursorModel, AValidatorPlacesTheCursorAndFlaggedFieldsAreRedrawn) {
    for (uint16_t verdict : {3, 9}) {
        form_begin(0x7A, 0x7F);
        char first[5] = "ABCD", checked[5] = "WXYZ";
        ASSERT_EQ(form_field(0, 0, first, "XXXX", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(1, 0, checked, "XXXX", 0, 1, validator, 0), WS_OK);
        g_verdict = verdict;
        const FormState s = state_after({KC_TAB, KC_END, KC_TAB});
        EXPECT_EQ(g_validated, "WXYZ");
        EXPECT_EQ(s.field, 2);
        EXPECT_EQ(s.pos, verdict == 3 ? 3 : 1) << "a result beyond the field: the first position";
        EXPECT_EQ(s.screen.text(0, 0, 4), "QBCD") << "the validator flagged the first field";
        EXPECT_EQ(s.screen.attr(0, 0), 0x7A);
        EXPECT_STREQ(first, "ABCD");
    }
}

std::vector<std::string> g_calls;
int16_t g_status_in_hook = 0;
void entered() {
    g_calls.push_back("enter " + std::to_string(help_category));
    g_status_in_hook = win_status;
    help_category = 99;
}
void left() {
    g_calls.push_back("leave " + std::to_string(help_category));
    help_category = 98;
}

TEST_F(CursorModel, HooksRunWithTheHelpCategorySavedAroundThem) {
    HelpStack stack{{}, -1};
    help_stack = &stack;
    g_calls.clear();
    form_begin(0x7A, 0x7F);
    char a[3] = "", b[3] = "";
    ASSERT_EQ(form_field(0, 0, a, "XX", 0, 0, nullptr, 11), WS_OK);
    ASSERT_EQ(form_field(1, 0, b, "XX", 0, 0, nullptr, 22), WS_OK);
    win_active->form->fields->on_enter = entered;
    win_active->form->fields->next->on_leave = left;
    script({KC_TAB, KC_F10});
    EXPECT_EQ(form_read(), WS_OK);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leave 11", "enter 22"}));
    EXPECT_EQ(help_category, 22) << "put back after the hook";
    EXPECT_EQ(stack.top, -1);
}

TEST_F(CursorModel, WithoutAHelpFacilityAHookLeavesStatus20) {
    g_calls.clear();
    form_begin(0x7A, 0x7F);
    char a[3] = "";
    ASSERT_EQ(form_field(0, 0, a, "XX", 0, 0, nullptr, 7), WS_OK);
    win_active->form->fields->on_enter = entered;
    g_status_in_hook = WS_OK;
    script({PROBE});
    form_read();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter 7"}));
    EXPECT_EQ(g_status_in_hook, WS_NO_HELP);
    EXPECT_EQ(help_category, 99) << "nothing saved it";
}

TEST(HelpStack, StatusesAtBothEnds) {
    help_stack = nullptr;
    EXPECT_EQ(help_push(1), WS_NO_HELP);
    EXPECT_EQ(help_pop(), WS_NO_HELP);
    EXPECT_EQ(win_status, WS_NO_HELP);
    HelpStack stack{{}, -1};
    help_stack = &stack;
    EXPECT_EQ(help_pop(), WS_HELP_EMPTY);
    for (int16_t i = 0; i < 20; ++i) EXPECT_EQ(help_push(i + 100), WS_OK);
    EXPECT_EQ(help_push(1), WS_HELP_FULL);
    EXPECT_EQ(win_status, WS_HELP_FULL);
    for (int16_t i = 19; i >= 0; --i) {
        EXPECT_EQ(help_pop(), WS_OK);
        EXPECT_EQ(help_category, i + 100);
    }
    EXPECT_EQ(help_pop(), WS_HELP_EMPTY);
    help_stack = nullptr;
    help_category = 0;
}

}  // namespace
}  // namespace textwin
