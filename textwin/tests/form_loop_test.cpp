// The form loop: how it ends, typed characters, the point action and the editing keys.
#include <cstdio>
#include <string>
#include <vector>

#include "textwin/tests/form_fixture.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

using FormLoop = FormTest;

// Two fields of 4 and 8 positions, already full. The buffers have one byte more for the
// terminating zero, and are members because form_read writes to them long after SetUp has
// returned.
class TwoFields : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form_begin(0x7A, 0x7F);
        ASSERT_EQ(form_field(2, 10, a, "XXXX", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(4, 10, b, "XXXXXXXX", 0, 1, nullptr, 0), WS_OK);
    }
    char a[5] = "ABCD", b[9] = "AB CD EF";
};

// The first Enter moves to field 2 and the second ends the form, as no field follows. The probe
// sits before the Z, so it sees field 2 just entered.
TEST_F(TwoFields, EnterOnTheLastFieldEndsTheFormAndCopiesEveryWorkCopy) {
    script(keys({typed("W"), {KC_ENTER, PROBE}, typed("Z"), {KC_ENTER}}));
    EXPECT_EQ(form_read(), WS_OK);
    EXPECT_EQ(win_status, WS_OK);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].field, 2);
    EXPECT_EQ(probes[0].pos, 1);
    EXPECT_EQ(probes[0].screen.cursor_row, 4) << "the hardware cursor stands on the form's cursor";
    EXPECT_EQ(probes[0].screen.cursor_col, 10);
    EXPECT_EQ(probes[0].screen.attr(2, 10), 0x7A);
    EXPECT_EQ(probes[0].screen.attr(4, 10), 0x7F) << "the current field is drawn selected";
    EXPECT_STREQ(a, "WBCD");
    EXPECT_STREQ(b, "ZB CD EF");
    EXPECT_EQ(last_key, KC_ENTER);
    EXPECT_EQ(win_active->form, nullptr) << "released";
    EXPECT_EQ(screen().attr(4, 10), 0x7A) << "the last field was left";
}

TEST_F(TwoFields, CtrlEnterAndTheKeyFunctionEndTheFormFromAnyField) {
    script(keys({typed("Q"), {KC_CTRL_ENTER}}));
    EXPECT_EQ(form_read(), WS_OK);
    EXPECT_EQ(last_key, KC_CTRL_ENTER);
    EXPECT_STREQ(a, "QBCD");
}

// The form ends here because scripted_key sets end_flag for F10; for Right the flag stays 0 and
// reading goes on.
TEST_F(TwoFields, F10FromTheKeyFunctionNeverReachesTheKeyTable) {
    script({KC_RIGHT, KC_F10});
    EXPECT_EQ(form_read(), WS_OK);
    EXPECT_EQ(last_key, KC_F10);
    EXPECT_STREQ(a, "ABCD");
}

// The keys must end the form themselves, since the script's closing Esc is missing on this path.
TEST_F(TwoFields, WithoutAKeyFunctionKeysComeFromTheKeyboard) {
    const std::vector<uint16_t> k = keys({typed("Q"), {KC_CTRL_ENTER}});
    display.keys.assign(k.begin(), k.end());
    EXPECT_EQ(form_read(), WS_OK);
    EXPECT_STREQ(a, "QBCD");
    EXPECT_EQ(display.empty_waits, 0);
}

// When Esc comes, the work copies hold "XYCD" and blanks, so both fields must be redrawn from
// their buffers. Both get the normal attribute, as no field is current any more.
TEST_F(TwoFields, EscRedrawsTheOldValuesAndLeavesTheBuffersAlone) {
    script(keys({typed("XY"), {KC_TAB, KC_CTRL_Y, KC_ESC}}));
    EXPECT_EQ(form_read(), WS_ESCAPE);
    EXPECT_EQ(win_status, WS_ESCAPE);
    EXPECT_EQ(last_key, KC_ESC);
    EXPECT_STREQ(a, "ABCD");
    EXPECT_STREQ(b, "AB CD EF");
    const Screen s = screen();
    EXPECT_EQ(s.text(2, 10, 4), "ABCD");
    EXPECT_EQ(s.text(4, 10, 8), "AB CD EF");
    EXPECT_EQ(s.attr(2, 10), 0x7A);
    EXPECT_EQ(s.attr(4, 17), 0x7A);
    EXPECT_EQ(win_active->form, nullptr);
}

// The script must end with F10: the Esc of an exhausted script would be ignored too, and the form
// would never stop reading. The flag is global, so it is restored before the last check.
TEST_F(TwoFields, EscIsIgnoredWhileDisabled) {
    esc_enabled = 0;
    script({KC_ESC, KC_DEL, KC_F10});
    EXPECT_EQ(form_read(), WS_OK);
    esc_enabled = 1;
    EXPECT_STREQ(a, "BCD ");
}

// Backspace on position 1 of field 2 goes to the last position of field 1 and blanks the D. At the
// start of the form it changes nothing, in overwrite mode or in insert mode.
TEST_F(TwoFields, BackspaceStopsAtTheStartOfTheFormAndCrossesIntoTheFieldBefore) {
    script({KC_BACKSPACE, PROBE, KC_TAB, KC_BACKSPACE, PROBE, KC_INS, KC_HOME, KC_BACKSPACE, KC_BACKSPACE, PROBE});
    form_read();
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0].work[0], "ABCD");
    EXPECT_EQ(probes[0].pos, 1);
    EXPECT_EQ(probes[1].field, 1);
    EXPECT_EQ(probes[1].pos, 4);
    EXPECT_EQ(probes[1].work[0], "ABC ");
    EXPECT_EQ(probes[1].screen.text(2, 10, 4), "ABC ");
    EXPECT_EQ(probes[2].field, 1);
    EXPECT_EQ(probes[2].pos, 1);
    EXPECT_EQ(probes[2].work[0], "ABC ");
}

TEST_F(TwoFields, EditingKeysOnTheWorkCopy) {
    // Each case starts on position 1 of "AB CD EF". Ctrl+T deletes from the cursor through the
    // blanks after the word, so on the B it takes "B ", but on a blank just that blank. Backspace
    // blanks in overwrite mode and closes the gap in insert mode: from the E, Ctrl+Backspace
    // covers positions 3 to 6, giving "AB    EF" or "ABEF". Keys without a function leave text and
    // cursor alone.
    const struct {
        std::vector<uint16_t> keys;
        const char* work;  // the second field's
        int pos;
    } cases[] = {
        {{KC_CTRL_T}, "CD EF   ", 1},
        {{KC_RIGHT, KC_CTRL_T}, "ACD EF  ", 2},
        {{KC_RIGHT, KC_RIGHT, KC_CTRL_T}, "ABCD EF ", 3},
        {{KC_RIGHT, KC_CTRL_U}, "A       ", 2},
        {{KC_DEL, KC_DEL, KC_DEL}, "CD EF   ", 1},
        {{KC_INS, KC_DEL}, "B CD EF ", 1},
        {{KC_CTRL_U, KC_CTRL_R}, "AB CD EF", 1},
        {{KC_END, KC_BACKSPACE}, "AB CD  F", 7},
        {{KC_END, KC_LEFT, KC_INS, KC_BACKSPACE}, "AB CDEF ", 6},
        {{KC_END, KC_CTRL_BACKSPACE}, "AB CD  F", 6},
        {{KC_CTRL_RIGHT, KC_CTRL_RIGHT, KC_CTRL_BACKSPACE}, "AB    EF", 3},
        {{KC_CTRL_RIGHT, KC_CTRL_RIGHT, KC_INS, KC_CTRL_BACKSPACE}, "ABEF    ", 3},
        {{KC_RIGHT, 0x2308 /* Ctrl+H */, 0x00E1, 0x4900 /* PgUp */}, "AB CD EF", 2},
    };
    for (const auto& c : cases) {
        // form_read releases the form it ran, so each case builds its own.
        form_begin(0x7A, 0x7F);
        char first[5] = "ABCD", second[9] = "AB CD EF";
        ASSERT_EQ(form_field(2, 10, first, "XXXX", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(4, 10, second, "XXXXXXXX", 0, 1, nullptr, 0), WS_OK);
        const FormState s = state_after(keys({{KC_TAB}, c.keys}));
        EXPECT_EQ(s.work, (std::vector<std::string>{"ABCD", c.work})) << "case " << (&c - cases);
        EXPECT_EQ(s.pos, c.pos) << "case " << (&c - cases);
        EXPECT_EQ(s.screen.text(4, 10, 8), c.work) << "case " << (&c - cases);
    }
}

// From the D on position 5, the C and the blank before it go, which are positions 3 and 4. Insert
// mode pulls the D left to position 3; overwrite mode leaves it on 5.
TEST_F(FormLoop, CtrlBackspaceRemovesTheWordBeforeTheCursorInBothModes) {
    for (bool insert : {true, false}) {
        form_begin(0x7A, 0x7F);
        char buffer[9] = "AB CD";
        ASSERT_EQ(form_field(0, 0, buffer, "XXXXXXXX", 0, 1, nullptr, 0), WS_OK);
        std::vector<uint16_t> k = {KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_RIGHT};  // onto the D
        if (insert) k.push_back(KC_INS);
        k.push_back(KC_CTRL_BACKSPACE);
        const FormState s = state_after(k);
        EXPECT_EQ(s.work[0], insert ? "ABD     " : "AB  D   ");
        EXPECT_EQ(s.pos, 3) << (insert ? "on the D" : "just after AB");
    }
}

// With no word before the cursor in its own field, the key acts as Backspace does and takes one
// character of the field before.
TEST_F(FormLoop, CtrlBackspaceOnTheFirstPositionErasesBack) {
    form_begin(0x7A, 0x7F);
    char a[3] = "AB", b[3] = "CD";
    ASSERT_EQ(form_field(0, 0, a, "XX", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, b, "XX", 0, 1, nullptr, 0), WS_OK);
    const FormState s = state_after({KC_TAB, KC_CTRL_BACKSPACE});
    EXPECT_EQ(s.field, 1);
    EXPECT_EQ(s.work[0], "A ");
}

// From position 2 of field 2 the E and F are blanked, then all of field 3, while the cursor stays.
// F10 ends the form normally, so the blanks reach the buffers.
TEST_F(FormLoop, CtrlYClearsTheRestOfTheFormButNotEarlierFields) {
    form_begin(0x7A, 0x7F);
    char a[4] = "ABC", b[4] = "DEF", c[4] = "GHI";
    ASSERT_EQ(form_field(0, 0, a, "XXX", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, b, "XXX", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(2, 0, c, "XXX", 0, 1, nullptr, 0), WS_OK);
    script({KC_TAB, KC_RIGHT, KC_CTRL_Y, PROBE, KC_F10});
    EXPECT_EQ(form_read(), WS_OK);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].work, (std::vector<std::string>{"ABC", "D  ", "   "}));
    EXPECT_EQ(probes[0].field, 2);
    EXPECT_EQ(probes[0].pos, 2);
    EXPECT_EQ(probes[0].screen.text(2, 0, 3), "   ");
    EXPECT_EQ(probes[0].screen.attr(2, 0), 0x7A);
    EXPECT_STREQ(c, "   ");
}

// The 7 replaces the 2 of " 12". With no field to move on to, the numeric field sends the cursor
// back to position 1. In field 1, the Z on the last position steps into field 2.
TEST_F(FormLoop, ACharacterOnTheLastPositionOfTheLastFieldStaysThere) {
    form_begin(0x7A, 0x7F);
    char text[3] = "AB", number[4] = "12";
    ASSERT_EQ(form_field(0, 0, text, "XX", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, number, "999", '9', 1, nullptr, 0), WS_OK);
    script(keys({{KC_CTRL_END, PROBE}, typed("7"), {PROBE, KC_CTRL_HOME, KC_END}, typed("Z"), {PROBE}}));
    form_read();
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0].work[1], " 12");
    EXPECT_EQ(probes[1].work[1], " 17");
    EXPECT_EQ(probes[1].field, 2);
    EXPECT_EQ(probes[1].pos, 1) << "a numeric field goes back to its first position";
    EXPECT_EQ(probes[2].field, 2) << "typing past the end of another field moves on";
    EXPECT_EQ(probes[2].work[0], "AZ");
}

// The point takes a column but no place in the work copy: " 1200" is shown as " 12.00". The typed
// point justifies "12" to " 12" and moves to position 4, so the 5 lands in the tenths and leaves
// the cursor on position 5 for the second point.
TEST_F(FormLoop, TypingThroughTheNumericPoint) {
    form_begin(0x7A, 0x7F);
    char money[6] = "";
    ASSERT_EQ(form_field(0, 0, money, "999.99", '9', 0, nullptr, 0), WS_OK);
    EXPECT_EQ(screen().text(0, 0, 6), "  0.00");
    script(keys({typed("12."), {PROBE}, typed("5"), {KC_PAD_PERIOD, PROBE, KC_F10}}));
    EXPECT_EQ(form_read(), WS_OK);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].work[0], " 1200");
    EXPECT_EQ(probes[0].screen.text(0, 0, 6), " 12.00");
    EXPECT_EQ(probes[0].pos, 4) << "the first fraction position";
    EXPECT_EQ(probes[0].col, 4);
    EXPECT_EQ(probes[1].work[0], " 1250");
    EXPECT_EQ(probes[1].pos, 4) << "the point from the last position wraps into the same field, on to the fraction";
    EXPECT_STREQ(money, " 1250");
}

// In a form of one field the step from the last position wraps into the same field, so the point
// goes on to the fraction; only a field that no step can take past a point stops after the wrap.
TEST_F(FormLoop, ThePointOnTheLastPositionOfTheOnlyFieldGoesOnToItsFraction) {
    const FieldValidator refuses_second = [](const char*) -> uint16_t { return 2; };
    // The expected position is the first fraction digit, 4 in "999.99" and 1 in ".99". Masks
    // without a fraction stop on position 1. The validator's 2 holds the cursor on position 2
    // before any wrap.
    const struct {
        const char* mask;
        FieldValidator validator;
        int pos;
        bool past_point;
    } cases[] = {
        {"999.99", nullptr, 4, true},         {".99", nullptr, 1, true},
        {"9999", nullptr, 1, false},          {"999.", nullptr, 1, false},
        {"999.99", refuses_second, 2, false},
    };
    for (const auto& c : cases) {
        form_begin(0x7A, 0x7F);
        char buffer[8] = "";
        ASSERT_EQ(form_field(0, 0, buffer, c.mask, '9', 0, c.validator, 0), WS_OK);
        const FormState s = state_after({KC_END, KC_PERIOD});
        EXPECT_EQ(s.pos, c.pos) << c.mask;
        EXPECT_EQ(s.past_point, c.past_point) << c.mask;
    }
}

// Right skips position 2, so the 5 fills position 3 and leaves "1 5". Justifying closes the gap to
// " 15" before the cursor enters the fraction.
TEST_F(FormLoop, FillingTheIntegerPartJustifiesIt) {
    form_begin(0x7A, 0x7F);
    char money[6] = "";
    ASSERT_EQ(form_field(0, 0, money, "999.99", '9', 0, nullptr, 0), WS_OK);
    script(keys({typed("1"), {KC_RIGHT}, typed("5"), {PROBE}}));
    form_read();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].work[0], " 1500");
    EXPECT_EQ(probes[0].screen.text(0, 0, 6), " 15.00");
    EXPECT_EQ(probes[0].pos, 4);
}

// From position 3, Enter blanks "34" and the remaining "12" is justified to "  12". The third
// field is there so that the second Enter moves on instead of ending the form.
TEST_F(FormLoop, EnterInANumericFieldBlanksFromTheCursorFirst) {
    form_begin(0x7A, 0x7F);
    char first[5] = "1234", second[5] = "1234", last[2] = "";
    ASSERT_EQ(form_field(0, 0, first, "9999", '9', 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, second, "9999", '9', 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(2, 0, last, "X", 0, 0, nullptr, 0), WS_OK);
    script({KC_RIGHT, KC_RIGHT, KC_ENTER, KC_ENTER, PROBE, KC_ENTER});
    EXPECT_EQ(form_read(), WS_OK);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].field, 3);
    EXPECT_STREQ(first, "  12");
    EXPECT_STREQ(second, "1234") << "from the first position nothing is blanked";
}

class ModeTwo : public FormTest {
protected:
    // A mode-2 field after a mode-1 one.
    void build() {
        // Called for each case: the form is gone after a read and form_field pads the buffers with
        // blanks, so both are set up again.
        form_begin(0x7A, 0x7F);
        std::snprintf(before, sizeof before, "%s", "AB");
        std::snprintf(archiver, sizeof archiver, "%s", "PKZIP2");
        ASSERT_EQ(form_field(0, 0, before, "UU", 0, 1, nullptr, 0), WS_OK);
        ASSERT_EQ(form_field(1, 0, archiver, "XXXXXXX", 'U', 2, nullptr, 0), WS_OK);
    }
    char before[3] = "", archiver[8] = "";
};

// A key that is no editing key blanks the fresh field even if nothing gets typed. Freshness lasts
// for one key: after Left, the z just replaces the 2 on position 6, and the b of "ab" does not
// blank the a.
TEST_F(ModeTwo, TheFirstKeyInAFreshFieldReplacesItsContents) {
    const struct {
        std::vector<uint16_t> keys;  // after arriving in the field
        const char* work;
        int pos;
    } cases[] = {
        {{}, "PKZIP2 ", 7},  // Tab puts the cursor after the text
        {typed("z"), "Z      ", 2},
        {{0x4900 /* PgUp */}, "       ", 1},
        {typed("!"), "       ", 1},  // refused by the mask, but blanks first
        {{0x2308 /* Ctrl+H */}, "       ", 1},
        {{0x00E1}, "       ", 1},                       // outside 32-126
        {keys({{KC_LEFT}, typed("z")}), "PKZIPZ ", 7},  // any other key first: no replacement
        {keys({typed("ab")}), "AB     ", 3},
    };
    for (const auto& c : cases) {
        build();
        const FormState s = state_after(keys({{KC_TAB}, c.keys}));
        EXPECT_EQ(s.work[1], c.work) << "case " << (&c - cases);
        EXPECT_EQ(s.pos, c.pos) << "case " << (&c - cases);
        EXPECT_EQ(s.screen.text(1, 0, 7), c.work) << "case " << (&c - cases);
    }
}

// Down and Right arrive on position 1 and Ctrl+End on position 7, so the z overwrites one
// character there. Tab order counts as field order in both directions: Shift+Tab from the first
// field wraps to this one and finds it fresh.
TEST_F(ModeTwo, FreshOnlyWhenEnteredInFieldOrder) {
    const struct {
        std::vector<uint16_t> keys;
        const char* work;
    } cases[] = {
        {keys({{KC_DOWN}, typed("z")}), "ZKZIP2 "},      {keys({{KC_RIGHT, KC_RIGHT}, typed("z")}), "ZKZIP2 "},
        {keys({{KC_CTRL_END}, typed("z")}), "PKZIP2Z"},  {keys({{KC_ENTER}, typed("z")}), "Z      "},
        {keys({typed("xy"), typed("z")}), "Z      "},  // typing past the end of the field before
        {keys({{KC_SHIFT_TAB}, typed("z")}), "Z      "},
    };
    for (const auto& c : cases) {
        build();
        EXPECT_EQ(state_after(c.keys).work[1], c.work) << "case " << (&c - cases);
    }
}

// No key leads into the first field, yet the cursor starts after "ARJ" and the L clears it.
TEST_F(ModeTwo, TheFormStartsFreshInAModeTwoFirstField) {
    form_begin(0x7A, 0x7F);
    char archiver[8] = "ARJ";
    ASSERT_EQ(form_field(0, 0, archiver, "*******", 0, 2, nullptr, 0), WS_OK);
    script(keys({{PROBE}, typed("LHA"), {KC_F10}}));
    EXPECT_EQ(form_read(), WS_OK);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].pos, 4);
    EXPECT_STREQ(archiver, "LHA    ");
}

// The work copy keeps its four positions, so the D is dropped.
TEST_F(FormLoop, InsertModePushesTheRestRightAndLosesTheLastCharacter) {
    form_begin(0x7A, 0x7F);
    char buffer[5] = "ABCD";
    ASSERT_EQ(form_field(0, 0, buffer, "XXXX", 0, 1, nullptr, 0), WS_OK);
    script(keys({{KC_RIGHT, KC_INS}, typed("z"), {PROBE, KC_F10}}));
    EXPECT_EQ(form_read(), WS_OK);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].work[0], "AzBC");
    EXPECT_EQ(probes[0].pos, 3);
    EXPECT_EQ(probes[0].screen.text(0, 0, 4), "AzBC");
    EXPECT_STREQ(buffer, "AzBC");
}

// Conversion precedes the mask check: "yn" passes <YN> only with 'U'. A refused character leaves
// the cursor in place, so "abcd12" in UL## drops c and d. In "[ab]X" the typed space lands on the
// last position, the cursor stays there, and the d replaces it. P masks, or conversion 'P', keep
// the text in the work copy but show blanks.
TEST_F(FormLoop, TypedCharactersAreConvertedAndCheckedAgainstTheMask) {
    const struct {
        const char* mask;
        int16_t conversion;
        const char* typed;
        const char* work;
        const char* shown;
    } cases[] = {
        {"********", 'M', "ab-cd_ef", "Ab-Cd_Ef", "Ab-Cd_Ef"},
        {"********", 'M', "ab cd,e.", "Ab Cd,E.", "Ab Cd,E."},
        {"M*MM", 0, "a-bc", "A-Bc", "A-Bc"},
        {"MMM", 0, "ABC", "Abc", "Abc"},
        {"XXXX", 'U', "ab1c", "AB1C", "AB1C"},
        {"UL##", 0, "abcd12", "Ab12", "Ab12"},
        {"XXXX", 'L', "ABCD", "abcd", "abcd"},
        {"<YN><YN>", 0, "yYnN", "YN", "YN"},
        {"<YN><YN>", 'U', "yn", "YN", "YN"},
        {"[ab]X", 0, "abc d", "cd", "cd"},
        {"PPP", 0, "s3!c", "s3c", "   "},
        {"<AB>X", 'P', "AZ", "AZ", "  "},
        {"####", 0, "1 2", "1 2 ", "1 2 "},  // a typed space is always accepted
    };
    for (const auto& c : cases) {
        form_begin(0x7A, 0x7F);
        char buffer[16] = "";
        ASSERT_EQ(form_field(0, 0, buffer, c.mask, c.conversion, 0, nullptr, 0), WS_OK);
        const FormState s = state_after(typed(c.typed));
        EXPECT_EQ(s.work[0], c.work) << c.mask;
        EXPECT_EQ(s.screen.text(0, 0, static_cast<int>(std::string(c.shown).size())), c.shown) << c.mask;
    }
}

// Backspace on position 1 first tries to leave the field. The x does not fit %%, so the cursor is
// put on it, position 2, and the erase happens there instead of in field 1.
TEST_F(FormLoop, BackspaceStillErasesWhenTheFieldCannotBeLeft) {
    form_begin(0x7A, 0x7F);
    char good[3] = "12", bad[3] = "1x";
    ASSERT_EQ(form_field(0, 0, good, "%%", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, bad, "%%", 0, 1, nullptr, 0), WS_OK);
    script({KC_TAB, KC_BACKSPACE, PROBE, KC_F10});
    EXPECT_EQ(form_read(), WS_OK) << "the erased field fits its mask now";
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].field, 2);
    EXPECT_EQ(probes[0].pos, 2);
    EXPECT_EQ(probes[0].work[1], "1 ");
    EXPECT_STREQ(bad, "1 ");
}

}  // namespace
}  // namespace textwin
