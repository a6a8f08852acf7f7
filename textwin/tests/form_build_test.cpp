// Building forms: form_begin, form_field, form_key_hook and the drawing of fields.
#include <cstring>
#include <string>

#include "textwin/alloc.h"
#include "textwin/tests/form_fixture.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

using FormBuild = FormTest;

// The newest form is the window's current one, linked both ways with the form below it. Releasing
// it puts the older form back and clears that form's next_form.
TEST_F(FormBuild, BeginNeedsAWindowAndPushesOnTheWindowsFormStack) {
    form_begin(0x7A, 0x7F);
    FormRecord* first = win_active->form;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(win_status, WS_OK);
    EXPECT_EQ(first->select_attr, 0x7F);
    EXPECT_EQ(first->field_attr, 0x7A);
    form_begin(0x17, 0x71);
    FormRecord* second = win_active->form;
    EXPECT_EQ(second->prev_form, first);
    EXPECT_EQ(first->next_form, second);
    form_release(second);
    EXPECT_EQ(win_active->form, first);
    EXPECT_EQ(first->next_form, nullptr);

    form_release(first);
    // With its forms released and the windows closed, form_begin has nothing to attach to and
    // reports that through win_status.
    win_close_all();
    form_begin(0x7A, 0x7F);
    EXPECT_EQ(win_status, WS_NO_WINDOW);
}

TEST_F(FormBuild, MonochromeAttributesComeFromTheSelectedOne) {
    // Mode 7 is the monochrome text mode; it is set before init so that the kit starts up in it.
    // The requested 0x7F then becomes 0x70, and the field attribute is 0x07, the same pair with
    // foreground and background swapped, whatever was asked for in 0x7A.
    display.video_mode = 7;
    init();
    form_begin(0x7A, 0x7F);
    EXPECT_EQ(win_active->form->select_attr, 0x70);
    EXPECT_EQ(win_active->form->field_attr, 0x07);
}

TEST_F(FormBuild, BeginWithoutMemoryChangesNothing) {
    // A count of 0 lets no allocation through, so the form record itself cannot be had.
    kit_alloc_fail_after(0);
    form_begin(0x7A, 0x7F);
    EXPECT_EQ(win_status, WS_NO_MEMORY);
    EXPECT_EQ(win_active->form, nullptr);
}

TEST_F(FormBuild, RefusedFieldsAddNothingAndLeaveTheBufferAlone) {
    char buffer[40] = "PKZIP2";
    // A valid mask and position still fail while the window has no form.
    EXPECT_EQ(form_field(1, 1, buffer, "*******", 0, 1, nullptr, 0), WS_NO_FORM);
    form_begin(0x7A, 0x7F);
    // The positions lie just outside a window of 25 rows and 80 columns. The masks are empty,
    // without any position, with an unclosed set, with two points, and with / or - outside quotes.
    const struct {
        int row, col;
        const char* mask;
        int16_t status;
    } cases[] = {
        {25, 0, "###", WS_BAD_POSITION}, {0, 80, "###", WS_BAD_POSITION},       {-1, 0, "###", WS_BAD_POSITION},
        {0, 0, "", WS_BAD_MASK},         {0, 0, "'literal only'", WS_BAD_MASK}, {0, 0, "<AB", WS_BAD_MASK},
        {0, 0, "99.9.9", WS_BAD_MASK},   {0, 0, "##/##/##", WS_BAD_MASK},       {0, 0, "#-#", WS_BAD_MASK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form_field(c.row, c.col, buffer, c.mask, 0, 1, nullptr, 0), c.status) << c.mask;
        EXPECT_EQ(win_status, c.status);
        EXPECT_EQ(win_active->form->fields, nullptr);
        // Mode 1 would pad or cut the buffer, so an unchanged text shows that the checks run
        // before the fitting.
        EXPECT_STREQ(buffer, "PKZIP2");
    }
    EXPECT_EQ(form_field(0, 0, buffer, "'-'#'/'#", 0, 1, nullptr, 0), WS_OK) << "quoted, - and / are literals";
}

TEST_F(FormBuild, FieldsMustFitTheRecordsEightBitColumns) {
    form_begin(0x7A, 0x7F);
    // From column 60, 200 positions end at column 259, beyond the 255 that eight bits hold. The
    // mask itself is acceptable, so the status is about the position.
    std::string wide(200, '*');
    std::string buffer(300, ' ');
    EXPECT_EQ(form_field(0, 60, buffer.data(), wide.c_str(), 0, 1, nullptr, 0), WS_BAD_POSITION);
    // Without a point, point_pos is one past the last position. 255 positions would need 256,
    // which does not fit; the 254 left by skipping one character give 255, which does.
    std::string too_many(255, '#');
    EXPECT_EQ(form_field(0, 0, buffer.data(), too_many.c_str(), 0, 1, nullptr, 0), WS_BAD_MASK);
    EXPECT_EQ(form_field(0, 0, buffer.data(), too_many.c_str() + 1, 0, 1, nullptr, 0), WS_OK);
    EXPECT_EQ(win_active->form->fields->point_pos, 255);
    // What must fit is the point position and the last column, not the number of positions.
    std::string after_point(256, 'X');
    after_point.front() = '.';
    EXPECT_EQ(form_field(1, 0, buffer.data(), after_point.c_str(), 0, 1, nullptr, 0), WS_OK);
    EXPECT_EQ(win_active->form->fields->length, 255);
    EXPECT_EQ(win_active->form->fields->point_pos, 1);
    // The point takes column 0, so 256 further characters end at column 256, one too many. The
    // point position is still 1, hence a position error and not a mask error.
    const std::string past_column = after_point + "X";
    EXPECT_EQ(form_field(2, 0, buffer.data(), past_column.c_str(), 0, 1, nullptr, 0), WS_BAD_POSITION);
    // This mask breaks both limits, with point position 301 and last column 299; the mask error is
    // the one reported.
    const std::string three_hundred(300, 'X');
    EXPECT_EQ(form_field(3, 0, buffer.data(), three_hundred.c_str(), 0, 1, nullptr, 0), WS_BAD_MASK);
}

// The record keeps the mask's length in 16 bits: with 70001 characters End put the cursor on a
// blank of the mask, where nothing could be typed.
TEST_F(FormBuild, MasksLongerThanTheRecordCanCountAreRefused) {
    form_begin(0x7A, 0x7F);
    // The blanks take no column and the mask has a single position, so the column and point limits
    // are both met and just the length can refuse it. Cut to 16 bits, 70001 would read as 4465.
    std::string mask(70001, ' ');
    mask.back() = '#';
    std::string buffer = "7";
    EXPECT_EQ(form_field(0, 0, buffer.data(), mask.c_str(), 0, 1, nullptr, 0), WS_BAD_MASK);
    EXPECT_EQ(buffer, "7");
    EXPECT_EQ(win_active->form->fields, nullptr);
}

TEST_F(FormBuild, NoMemoryForTheWorkCopyOrTheRecord) {
    form_begin(0x7A, 0x7F);
    // With 0 the first of the two allocations fails; with 1 the first succeeds and the second
    // fails. Either way no half-built field may stay on the form.
    for (long allowed : {0L, 1L}) {
        char buffer[16] = "ABCDEFGHIJ";
        kit_alloc_fail_after(allowed);
        EXPECT_EQ(form_field(0, 0, buffer, "#####", 0, 1, nullptr, 0), WS_NO_MEMORY);
        // Turns the forced failure off again before the checks and the next round.
        kit_alloc_fail_after(-1);
        EXPECT_EQ(win_active->form->fields, nullptr);
        EXPECT_STREQ(buffer, "ABCDE") << "a non-zero mode has already fitted the buffer";
    }
}

TEST_F(FormBuild, ModesFitOrBlankTheCallersBuffer) {
    form_begin(0x7A, 0x7F);
    // The mask has seven positions, so a buffer needs eight bytes with its terminating zero. cut
    // starts out longer than that and must lose its last three characters.
    char empty[8] = "PKZIP2", kept[8] = "PKZIP2", fresh[8] = "PKZIP2", cut[12] = "PKZIP2.EXE";
    ASSERT_EQ(form_field(0, 0, empty, "*******", 0, 0, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(1, 0, kept, "*******", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(2, 0, fresh, "*******", 0, 2, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(3, 0, cut, "*******", 0, 1, nullptr, 0), WS_OK);
    EXPECT_STREQ(empty, "       ");
    EXPECT_STREQ(kept, "PKZIP2 ");
    EXPECT_STREQ(fresh, "PKZIP2 ");
    EXPECT_STREQ(cut, "PKZIP2.");
    EXPECT_EQ(screen().text(1, 0, 8), "PKZIP2  ");
    EXPECT_EQ(screen().attr(1, 0), 0x7A) << "drawn at once, not selected";
    // New fields go to the head of the list, so fields is the one defined last, and it is also the
    // current one.
    const FieldRecord* last = win_active->form->fields;
    EXPECT_EQ(win_active->form->current, last);
    EXPECT_EQ(last->buffer, cut);
    // The work copy is separate storage with the fitted text; the caller's buffer is kept by
    // address.
    EXPECT_STREQ(last->work, "PKZIP2.");
    EXPECT_EQ(last->length, 7);
    EXPECT_EQ(last->next->buffer, fresh) << "newest first";
}

// The '9' passed after the mask makes the field numeric. Its text is moved to the right and
// leading zeros go, so "0000" becomes "   0".
TEST_F(FormBuild, NumericFieldsAreJustifiedWhenDefined) {
    form_begin(0x7A, 0x7F);
    char integer[5] = "0000", money[6] = "";
    ASSERT_EQ(form_field(0, 0, integer, "9999", '9', 1, nullptr, 0), WS_OK);
    EXPECT_STREQ(win_active->form->fields->work, "   0");
    ASSERT_EQ(form_field(1, 0, money, "999.99", '9', 0, nullptr, 0), WS_OK);
    // The point is part of the mask and not of the text: five positions hold "  000", which the
    // screen shows as "  0.00", with a zero kept before the point.
    EXPECT_STREQ(win_active->form->fields->work, "  000");
    EXPECT_EQ(screen().text(1, 0, 6), "  0.00");
    EXPECT_STREQ(integer, "0000") << "the caller's buffer changes only when the form ends";
}

TEST_F(FormBuild, DrawingShowsLiteralsHidesPositionsAndClipsAtTheWindowEdge) {
    form_begin(0x7A, 0x7F);
    char date[7] = "311299", secret[5] = "AB12", set_field[3] = "YN", edge[9] = "ABCDEFGH";
    ASSERT_EQ(form_field(0, 0, date, "##'/'##'/'##", 0, 1, nullptr, 0), WS_OK);
    // The four positions are X, P, X and X, so B is the character hidden and "AB12" shows as "A
    // 12".
    ASSERT_EQ(form_field(1, 0, secret, "XPX X", 0, 1, nullptr, 0), WS_OK);
    ASSERT_EQ(form_field(2, 0, set_field, "<YN>[ ]", 'P', 1, nullptr, 0), WS_OK);
    // Eight characters from column 76 would reach column 83; the window ends at 79, so four are
    // drawn.
    ASSERT_EQ(form_field(3, 76, edge, "********", 0, 1, nullptr, 0), WS_OK) << "may run past the edge";
    EXPECT_EQ(screen().text(0, 0, 9), "31/12/99 ");
    EXPECT_EQ(screen().text(1, 0, 5), "A 12 ") << "a P position shows a blank; a mask space takes no column";
    EXPECT_EQ(screen().text(2, 0, 3), "YN ") << "sets show their character in a P field";
    EXPECT_EQ(screen().text(3, 76, 4), "ABCD");
    EXPECT_EQ(screen().text(4, 0, 4), "    ") << "nothing ran on into the next row";
}

// A null hook is accepted. The form keeps the address of key, so the variable has to outlive the
// form.
TEST_F(FormBuild, KeyHookNeedsAWindowAndAForm) {
    uint16_t key = 0;
    form_key_hook(nullptr, &key);
    EXPECT_EQ(win_status, WS_NO_FORM);
    form_begin(0x7A, 0x7F);
    form_key_hook(nullptr, &key);
    EXPECT_EQ(win_status, WS_OK);
    EXPECT_EQ(win_active->form->last_key, &key);
    form_release(win_active->form);
    win_close_all();
    form_key_hook(nullptr, &key);
    EXPECT_EQ(win_status, WS_NO_WINDOW);
}

// The checks go from window to form to fields, and the first one that fails gives the status. A
// refused read leaves the form in place, so the test releases it itself.
TEST_F(FormBuild, ReadNeedsAWindowAFormAndFields) {
    EXPECT_EQ(form_read(), WS_NO_FORM);
    form_begin(0x7A, 0x7F);
    EXPECT_EQ(form_read(), WS_NO_FIELDS);
    EXPECT_EQ(win_status, WS_NO_FIELDS);
    EXPECT_NE(win_active->form, nullptr) << "a form without fields is not released";
    form_release(win_active->form);
    win_close_all();
    EXPECT_EQ(form_read(), WS_NO_WINDOW);
}

}  // namespace
}  // namespace textwin
