// Cursor-driven output on the active window: wrapping, scrolling, control characters and the
// escape sequences of win_print_coded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textwin/output.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// The helpers subtract the interior's origin, row 3 and column 11, so the tests can speak in
// window positions. at() reads the kit's own cursor and hardware() the display's; comparing both
// shows that output moved the real cursor too.
class Output : public KitTest {
protected:
    // A bordered window at rows 2-7, columns 10-21: interior rows 3-6, columns 11-20 (4 x 10).
    void SetUp() override {
        KitTest::SetUp();
        win_open(2, 10, 7, 21, BORDER_SINGLE, 0x1B, 0x1F);
    }
    // The interior as text, one line per row.
    std::string interior() { return text({3, 11, 6, 20}); }
    // The window cursor as a window position.
    std::pair<int, int> at() { return {win_active->row - 3, win_active->col - 11}; }
    std::pair<int, int> hardware() { return {display.cursor_row - 3, display.cursor_col - 11}; }
    void go(int row, int col) { ASSERT_EQ(win_goto(static_cast<int16_t>(row), static_cast<int16_t>(col)), WS_OK); }
    void put(const std::string& s) {
        for (char c : s) win_putch(static_cast<uint8_t>(c));
    }
    // The attribute is the high byte of a cell: 0x4E5A gives 0x4E.
    uint8_t attr_at(int row, int col) {
        return static_cast<uint8_t>(screen_get_cell(static_cast<int16_t>(3 + row), static_cast<int16_t>(11 + col)) >>
                                    8);
    }
};

using Pos = std::pair<int, int>;

TEST_F(Output, CharactersAdvanceAndWrapAsSoonAsTheLastColumnIsWritten) {
    // Ten characters fill the row of ten, and the cursor is already at (1, 0); the wrap does not
    // wait for an eleventh.
    put("0123456789");
    EXPECT_EQ(at(), Pos(1, 0));
    EXPECT_EQ(hardware(), Pos(1, 0));
    put("ab");
    EXPECT_EQ(interior(), "0123456789\nab        \n          \n          ");
    EXPECT_EQ(win_status, WS_OK);
}

TEST_F(Output, TheLastCellScrollsTheInteriorAndTheNewLineIsInTheWindowAttribute) {
    win_print_at(0, 0, 0x1F, "top");
    win_print_at(1, 0, 0x1F, "second");
    go(3, 9);
    win_text_attr(0x4E);
    // Z is written at (3, 9) first and the scroll then carries it up to row 2, while "top" is lost
    // and "second" becomes row 0.
    win_putch('Z');
    EXPECT_EQ(interior(), "second    \n          \n         Z\n          ");
    EXPECT_EQ(at(), Pos(3, 0));
    EXPECT_EQ(hardware(), Pos(3, 0));
    EXPECT_EQ(attr_at(2, 9), 0x4E);
    // The fresh row takes 0x1F, the attribute the window was opened with, and not the text
    // attribute 0x4E that Z was written in.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(attr_at(3, c), 0x1F) << "column " << c;
    EXPECT_EQ(line(2, 10, 21), "┌──────────┐") << "the border stays";
    EXPECT_EQ(line(7, 10, 21), "└──────────┘");
}

TEST_F(Output, LineFeedOnTheLastRowScrollsCarriageReturnNever) {
    win_print_at(0, 0, 0x1F, "top");
    go(3, 4);
    win_putch('\r');
    EXPECT_EQ(at(), Pos(3, 0));
    EXPECT_EQ(line(3, 11, 13), "top");
    // The cursor is already on row 3, the last one, so the line feed moves the contents up instead
    // of the cursor and "top" leaves the window.
    win_putch('\n');
    EXPECT_EQ(at(), Pos(3, 0));
    EXPECT_EQ(line(3, 11, 13), "   ");
}

TEST_F(Output, BackspaceMovesBackAcrossRowsButNeverErases) {
    put("ab");
    win_putch('\b');
    EXPECT_EQ(at(), Pos(0, 1));
    EXPECT_EQ(interior().substr(0, 2), "ab");
    // There is nothing before (0, 0), so the cursor stays there; from the start of a later row it
    // goes to the last column of the row above.
    go(0, 0);
    win_putch('\b');
    EXPECT_EQ(at(), Pos(0, 0));
    go(1, 0);
    win_putch('\b');
    EXPECT_EQ(at(), Pos(0, 9));
    EXPECT_EQ(hardware(), Pos(0, 9));
}

TEST_F(Output, TabsStopEveryEightColumnsAndWrapPastTheEdge) {
    struct Case {
        int from, to_row, to_col;
    };
    // With ten columns the stops inside the window are 0 and 8. From column 8 or 9 the next stop
    // would be 16, past the edge, so the cursor goes to column 0 of the next row.
    for (const Case& c : std::vector<Case>{{0, 0, 8}, {7, 0, 8}, {8, 1, 0}, {9, 1, 0}}) {
        go(0, c.from);
        win_putch('\t');
        EXPECT_EQ(at(), Pos(c.to_row, c.to_col)) << "from " << c.from;
    }
    EXPECT_EQ(tab_next(0, 8), 8);
    EXPECT_EQ(tab_next(7, 8), 8);
    EXPECT_EQ(tab_next(8, 8), 16);
    EXPECT_EQ(tab_next(5, 0), 6) << "no stops at all: the next column";
}

TEST_F(Output, BellRingsAndOtherControlBytesArePrinted) {
    go(1, 3);
    win_putch(7);
    EXPECT_EQ(display.bells, 1);
    EXPECT_EQ(at(), Pos(1, 3));
    // Unlike the bell, these bytes each take a cell and show their code page 437 glyph, filling
    // columns 3 to 6 of row 1.
    win_putch(11);
    win_putch(12);
    win_putch(27);
    win_putch(0xFE);
    EXPECT_EQ(line(4, 14, 17), "♂♀←■");
}

TEST_F(Output, RepeatWritesCountTimesAndZeroLeavesTheStatus) {
    EXPECT_EQ(win_putch_repeat('=', 12), WS_OK);
    EXPECT_EQ(interior(), "==========\n==        \n          \n          ");
    // Position (9, 9) is outside the 4 x 10 interior, which leaves WS_BAD_POSITION in win_status.
    // A count of zero or less returns that earlier status and does not reset it to WS_OK.
    win_goto(9, 9);
    EXPECT_EQ(win_putch_repeat('-', 0), WS_BAD_POSITION);
    EXPECT_EQ(win_status, WS_BAD_POSITION);
    EXPECT_EQ(win_putch_repeat('-', -3), WS_BAD_POSITION);
}

TEST_F(Output, ClearingBlanksInTheTextAttributeAndKeepsTheCursor) {
    for (int16_t r = 0; r < 4; ++r) win_print_at(r, 0, 0x1F, "##########");
    win_text_attr(0x4E);
    go(1, 4);
    // Clears from the cursor to the end of its row: columns 4 to 9 go and the four # before them
    // stay.
    EXPECT_EQ(win_clear_eol(), WS_OK);
    EXPECT_EQ(at(), Pos(1, 4));
    EXPECT_EQ(attr_at(1, 9), 0x4E);
    go(2, 6);
    // Clears the rest of row 2 from column 6 and the whole of row 3.
    EXPECT_EQ(win_clear_eos(), WS_OK);
    EXPECT_EQ(at(), Pos(2, 6));
    EXPECT_EQ(interior(), "##########\n####      \n######    \n          ");
    // win_clear paints in the attribute it is given, and unlike the two partial clears it moves
    // the cursor home. The text attribute stays 0x4E.
    EXPECT_EQ(win_clear(0x70), WS_OK);
    EXPECT_EQ(at(), Pos(0, 0));
    EXPECT_EQ(win_active->text_attr, 0x4E);
    EXPECT_EQ(attr_at(3, 9), 0x70);
    EXPECT_EQ(interior(), "          \n          \n          \n          ");
}

TEST_F(Output, ScrollIsCutToTheWindowAndZeroMovesNothing) {
    win_print_at(0, 0, 0x1F, "a");
    win_print_at(1, 0, 0x1F, "b");
    win_print_at(2, 0, 0x1F, "c");
    EXPECT_EQ(win_scroll(0), WS_OK);
    EXPECT_EQ(interior(), "a         \nb         \nc         \n          ");
    // Two lines up: "c" moves from row 2 to row 0, and the two rows freed at the bottom are blank.
    EXPECT_EQ(win_scroll(2), WS_OK);
    EXPECT_EQ(interior(), "c         \n          \n          \n          ");
    win_print_at(1, 0, 0x1F, "d");
    // 257 lines: in 8 bits uncut it would be 1, and "d" would move up instead of going.
    EXPECT_EQ(win_scroll(257), WS_OK);
    EXPECT_EQ(interior(), "          \n          \n          \n          ");
    EXPECT_EQ(line(7, 10, 21), "└──────────┘");
}

TEST_F(Output, EscapeSequencesSetTheTextAttributeFromTheRunsBase) {
    struct Case {
        const char* name;
        std::string text;
        uint8_t before, after;
    };
    const std::vector<Case> cases = {
        {"plus", "\033+", 0x1E, 0x1F},
        {"minus", "\033-", 0x1E, 0x1D},
        {"plus wraps", "\033+", 0xFF, 0x00},
        {"two plus in one run", "\033+\033+", 0x1E, 0x20},
        {"plus in two runs", "\033+x\033+", 0x1E, 0x20},
        {"A", "\033A\x4E", 0x1E, 0x4E},
        {"B", "\033B\x47", 0x9E, 0xCE},
        {"F", "\033F\x4C", 0x9E, 0x9C},
        {"I", "\033I", 0x1E, 0x16},
        {"L", "\033L", 0x1E, 0x9E},
        {"X", "\033X", 0x1E, 0x69},
        {"A then I works on the base", "\033A\x1F\033I", 0x3F, 0x37},
        {"A then plus", "\033A\x1F\033+", 0x3F, 0x40},
        {"minus then B", "\033-\033B\x70", 0x1E, 0x7D},
        {"ESC ESC keeps the run", "\033A\x4E\033\033I", 0x1E, 0x16},
        {"a new run starts from the text attribute",
         "\033A\x4E"
         "x\033I",
         0x1E, 0x46},
    };
    for (const Case& c : cases) {
        win_text_attr(c.before);
        EXPECT_EQ(win_print_coded(c.text.c_str()), WS_OK) << c.name;
        EXPECT_EQ(win_active->text_attr, c.after) << c.name;
    }
}

TEST_F(Output, EscapeAttributesPassTheMonochromeTranslation) {
    win_close();
    // screen_init takes the monochrome setting from the video mode, so the mode is set before
    // init() and the window opened after it.
    display.video_mode = 7;
    init();
    win_open(2, 10, 7, 21, BORDER_SINGLE, 0x07, 0x07);
    win_print_coded("\033A\x3E");
    EXPECT_EQ(win_active->text_attr, 0x70);
    // The stored attribute is the translated 0x70, and reversing that gives 0x07.
    win_print_coded("\033X");
    EXPECT_EQ(win_active->text_attr, 0x07);
}

TEST_F(Output, EscapeSequencesMoveRepeatAndClear) {
    // c lands at (0, 5) and leaves the cursor at column 6; the row move keeps that column, so d
    // lands at (2, 6). The literal is split because a hex escape would otherwise take the
    // following c or d as another digit.
    win_print_coded(
        "ab\033C\x05"
        "c\033R\x02"
        "d");
    EXPECT_EQ(interior(), "ab   c    \n          \n      d   \n          ");
    EXPECT_EQ(at(), Pos(2, 7));
    EXPECT_EQ(hardware(), Pos(2, 7));

    // Four stars from (2, 7): three fill columns 7 to 9 and the fourth wraps to (3, 0).
    win_print_coded("\033D*\x04");
    EXPECT_EQ(line(5, 11, 20), "      d***");
    EXPECT_EQ(line(6, 11, 20), "*         ");

    go(0, 3);
    win_print_coded("\033EL");
    EXPECT_EQ(line(3, 11, 20), "ab        ");
    go(2, 1);
    win_print_coded("\033ES");
    EXPECT_EQ(interior(), "ab        \n          \n          \n          ");
    EXPECT_EQ(at(), Pos(2, 1));
    // W clears the whole window and homes the cursor, where L and S leave it in place.
    win_print_coded("\033EW");
    EXPECT_EQ(at(), Pos(0, 0));
}

TEST_F(Output, EscapeWithAnotherLetterPrintsItAndEscEWithAnotherLetterSwallowsIt) {
    // Q is printed without its ESC, while E and Z both vanish and the text goes on with c.
    win_print_coded("a\033Qb\033EZc");
    EXPECT_EQ(line(3, 11, 20), "aQbc      ");
    win_print_coded("\033");
    EXPECT_EQ(line(3, 11, 20), "aQbc      ") << "an ESC at the end is ignored";
    EXPECT_EQ(at(), Pos(0, 4));
}

TEST_F(Output, PositionsOf128OrMoreAreRejectedAndTheTextGoesOn) {
    go(1, 2);
    // A rejected move leaves the cursor where it was, so x, y and z follow each other from column
    // 2. Column 10 is refused as well, since the last one is 9. The characters printed afterwards
    // bring the status back to WS_OK.
    EXPECT_EQ(win_print_coded("\033C\x80"
                              "x\033R\xFFy\033C\x0Az"),
              WS_OK);
    EXPECT_EQ(line(4, 11, 20), "  xyz     ");
    EXPECT_EQ(win_status, WS_OK);
}

TEST_F(Output, ASequenceCutOffByTheEndOfTheTextIsDropped) {
    // Each sequence lacks its last byte: the attribute, the count, the letter or the column. Only
    // x moves the cursor.
    for (const char* text : {"x\033A", "x\033D-", "x\033E", "x\033C"}) {
        go(0, 0);
        EXPECT_EQ(win_print_coded(text), WS_OK);
        EXPECT_EQ(at(), Pos(0, 1)) << text;
    }
}

TEST_F(Output, TheConfirmationQuestion) {
    win_close();
    win_open(9, 24, 13, 57, BORDER_SINGLE, 0x3F, 0x3F);
    win_shadow(0x07);
    // The > after A is the attribute byte 0x3E. The closing backspace puts the cursor back on the
    // Y, so the next character typed replaces it.
    EXPECT_EQ(win_print_coded("\n Is this information correct? \033A>Y\b"), WS_OK);
    EXPECT_EQ(line(11, 24, 57), "│ Is this information correct? Y │");
    EXPECT_EQ(snapshot_attrs(display, {{0x3F, 'w'}, {0x3E, 'Y'}}, {11, 24, 11, 57}),
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwYww");
    EXPECT_EQ(display.cursor_row, 11);
    EXPECT_EQ(display.cursor_col, 55);
    EXPECT_EQ(win_active->text_attr, 0x3E);
    win_putch('N');
    EXPECT_EQ(line(11, 54, 56), " N ");
    EXPECT_EQ(screen_get_cell(11, 55), 0x3E4E);
}

// Found by fuzzing: the confirmation question in a bordered window two columns wide was written
// over its right border. Two rows or two columns of border leave no cell for the cursor.
TEST_F(Output, AWindowThatIsAllBorderRefusesOutputAndKeepsItsBorder) {
    // The first rectangle has only columns 72 and 73, the second only rows 9 and 10.
    for (const auto& [bottom, right] : {std::pair{13, 73}, std::pair{10, 77}}) {
        ASSERT_NE(win_open(9, 72, static_cast<int16_t>(bottom), static_cast<int16_t>(right), BORDER_SINGLE, 0x3F, 0x3F),
                  0);
        win_shadow(0x07);
        // Taken after the shadow is drawn, so a difference can only come from the output calls.
        const std::string before = screen_bytes();
        EXPECT_EQ(win_print_coded("\n Is this information correct? \033A>Y\b"), WS_BAD_POSITION);
        EXPECT_EQ(win_putch('x'), WS_BAD_POSITION);
        EXPECT_EQ(win_clear_eol(), WS_BAD_POSITION);
        EXPECT_EQ(win_clear_eos(), WS_BAD_POSITION);
        EXPECT_EQ(screen_bytes(), before) << bottom << "," << right;
        win_close();
    }
}

}  // namespace
}  // namespace textwin
