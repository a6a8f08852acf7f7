// Windows over the in-memory display: the status of every operation, borders, titles, shadows,
// text, closing, and running out of memory at every allocation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "textwin/alloc.h"
#include "textwin/help.h"
#include "textwin/output.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

using Windows = KitTest;

// Row 0 of the window 0,1-24,78 with a double border and `title` from column `start`.
std::string top_row_with(const std::string& title, int start) {
    // The row is built so that its position c is screen column c: blank at 0, corner at 1, 76
    // cells at 2-77, corner at 78, blank at 79. An empty title leaves a plain border.
    std::string row = " ╔";
    for (int c = 2; c < 78; ++c) {
        // With "NEW" and start 3, columns 3-5 take N, E and W, and column 2 keeps its border
        // character. The row grows by appending because a border character takes several bytes in
        // this source text and a title character takes one.
        const bool in_title = c >= start && c < start + static_cast<int>(title.size());
        row += in_title ? title.substr(static_cast<std::size_t>(c - start), 1) : "═";
    }
    return row + "╗ ";
}

struct NamedOp {
    const char* name;
    std::function<int16_t()> run;
};

// Runs each operation with no window open; the status must come back both as the return value and
// in win_status, and nothing may be drawn.
TEST_F(Windows, EveryOperationButOpenReportsNoWindow) {
    int16_t row = 0, col = 0;
    const std::vector<NamedOp> ops = {
        {"win_close", [] { return win_close(); }},
        {"win_close_all", [] { return win_close_all(); }},
        {"win_title", [] { return win_title("t", 2, 0x1F); }},
        {"win_shadow", [] { return win_shadow(0x07); }},
        {"win_shadow_remove", [] { return win_shadow_remove(); }},
        {"win_goto", [] { return win_goto(0, 0); }},
        {"win_get_cursor", [&] { return win_get_cursor(&row, &col); }},
        {"win_put_char", [] { return win_put_char(0, 0, 0x07, 'x'); }},
        {"win_print_at", [] { return win_print_at(0, 0, 0x07, "x"); }},
        {"win_print_centred", [] { return win_print_centred(0, 0x07, "x"); }},
        {"win_border_text", [] { return win_border_text("x", 1, 1, 0x07); }},
        {"win_putch", [] { return win_putch('x'); }},
        {"win_putch_repeat", [] { return win_putch_repeat('x', 3); }},
        {"win_print_coded", [] { return win_print_coded("x"); }},
        {"win_text_attr", [] { return win_text_attr(0x1F); }},
        {"win_clear", [] { return win_clear(0x1F); }},
        {"win_clear_eol", [] { return win_clear_eol(); }},
        {"win_clear_eos", [] { return win_clear_eos(); }},
        {"win_scroll", [] { return win_scroll(1); }},
    };
    const std::string before = screen_bytes();
    for (const NamedOp& op : ops) {
        // Reset before each run, or the WS_NO_WINDOW left by the previous operation would satisfy
        // the check on win_status.
        win_status = WS_OK;
        EXPECT_EQ(op.run(), WS_NO_WINDOW) << op.name;
        EXPECT_EQ(win_status, WS_NO_WINDOW) << op.name;
    }
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(Windows, OpenRejectsBadStylesAndRectanglesWithoutRoom) {
    struct Case {
        int16_t top, left, bottom, right, style;
        int16_t status;
    };
    // Styles 6 and -1 lie just outside the valid 0-5. Styles 0 and 1 are refused when top equals
    // bottom or left equals right, since opposite sides of the frame would share cells; style 5 is
    // given only inverted rectangles.
    const std::vector<Case> cases = {
        {2, 2, 10, 10, 6, WS_BAD_STYLE},  {2, 2, 10, 10, -1, WS_BAD_STYLE},  {5, 2, 5, 10, 0, WS_BAD_POSITION},
        {5, 2, 9, 2, 1, WS_BAD_POSITION}, {6, 2, 5, 10, 5, WS_BAD_POSITION}, {5, 3, 9, 2, 5, WS_BAD_POSITION},
    };
    const std::string before = screen_bytes();
    for (const Case& c : cases) {
        // win_open returns a handle, not a status, so 0 stands for failure and the reason has to
        // be read from win_status.
        EXPECT_EQ(win_open(c.top, c.left, c.bottom, c.right, c.style, 0x1F, 0x1F), 0);
        EXPECT_EQ(win_status, c.status) << c.top << "," << c.left << "-" << c.bottom << "," << c.right << " style "
                                        << c.style;
    }
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(kit_live_blocks(), 0);
}

TEST_F(Windows, OpenDrawsBorderAndInteriorAndHomesTheCursor) {
    // The rectangle includes its border: rows 1-4 and columns 2-7 leave an interior of rows 2-3
    // and columns 3-6. The first attribute colours the frame, the second the interior and later
    // text.
    EXPECT_EQ(win_open(1, 2, 4, 7, BORDER_DOUBLE, 0x1B, 0x3E), 1);
    EXPECT_EQ(win_status, WS_OK);
    EXPECT_EQ(text({0, 1, 5, 8}),
              "        \n"
              " ╔════╗ \n"
              " ║    ║ \n"
              " ║    ║ \n"
              " ╚════╝ \n"
              "        ");
    // Each attribute is shown as a letter. The region takes in columns 1 and 8, one outside the
    // window on either side, to show that the drawing does not spill over.
    EXPECT_EQ(snapshot_attrs(display, {{0x1B, 'b'}, {0x3E, 'i'}, {0x07, '.'}}, {1, 1, 4, 8}),
              ".bbbbbb.\n.biiiib.\n.biiiib.\n.bbbbbb.");
    // Interior position 0,0 is one row below the top and one column right of the left edge, so 1,2
    // gives 2,3 on the screen.
    EXPECT_EQ(display.cursor_row, 2);
    EXPECT_EQ(display.cursor_col, 3);
    EXPECT_EQ(win_active->text_attr, 0x3E);
    EXPECT_EQ(win_count, 1);
}

TEST_F(Windows, EveryBorderStyleDrawsItsCharacters) {
    // The middle stays as it was: box_draw draws the frame only.
    const std::vector<std::string> boxes = {
        "┌─┐\n│x│\n└─┘", "╔═╗\n║x║\n╚═╝", "╓─╖\n║x║\n╙─╜", "╒═╕\n│x│\n╘═╛", "▄▄▄\n▌x▐\n▀▀▀", "   \n x \n   ",
    };
    for (int16_t style = 0; style < 6; ++style) {
        // Refilled for each style so that the x in the middle proves the centre untouched and no
        // frame is left from the style before. Style 5 must overwrite its frame cells with blanks,
        // not skip them.
        screen_fill(0, 0, 4, 4, 'x', 0x07);
        box_draw(1, 1, 3, 3, style, 0x07);
        EXPECT_EQ(text({1, 1, 3, 3}), boxes[static_cast<std::size_t>(style)]) << "style " << style;
    }
    const std::string before = screen_bytes();
    box_draw(1, 1, 3, 3, 6, 0x07);
    box_draw(1, 1, 3, 3, -1, 0x07);
    EXPECT_EQ(screen_bytes(), before) << "a style outside the table draws nothing";
}

// Without a frame the interior is the whole rectangle, so top may equal bottom and left may equal
// right. Opening blanks the cell at 3,4 and closing brings its dot back.
TEST_F(Windows, ABorderlessWindowMayBeOneCell) {
    screen_fill(0, 0, 24, 79, '.', 0x07);
    EXPECT_EQ(win_open(3, 4, 3, 4, BORDER_NONE, 0x1F, 0x70), 1);
    EXPECT_EQ(line(3, 3, 5), ". .");
    EXPECT_EQ(win_put_char(0, 0, 0x70, 'Z'), WS_OK);
    EXPECT_EQ(win_put_char(0, 1, 0x70, 'Z'), WS_BAD_POSITION);
    EXPECT_EQ(line(3, 3, 5), ".Z.");
    win_close();
    EXPECT_EQ(line(3, 3, 5), "...");
}

// The handle comes from a counter that only successful opens advance: closing window 2 does not
// free its number, and the refused style 9 uses none up, so the next window is 3.
TEST_F(Windows, HandlesGrowAndAreNeverReused) {
    EXPECT_EQ(win_open(0, 0, 5, 5, 0, 7, 7), 1);
    EXPECT_EQ(win_open(0, 0, 5, 5, 0, 7, 7), 2);
    win_close();
    EXPECT_EQ(win_open(0, 0, 5, 5, 9, 7, 7), 0);
    EXPECT_EQ(win_open(0, 0, 5, 5, 0, 7, 7), 3);
    EXPECT_EQ(win_close_all(), WS_OK);
    EXPECT_EQ(win_close_all(), WS_NO_WINDOW);
}

TEST_F(Windows, TitlesArePlacedOnTheTopBorder) {
    struct Case {
        const char* text;
        int16_t position;
        int start;
    };
    // These strings must outlive the table, which keeps only their c_str() pointers.
    const std::string long45(45, 'T');
    const std::string long39(39, 'L');
    // The border has 76 cells between its corners, from column 2. Centring subtracts half the
    // length from half the width, each rounded down: 45 characters start at 2 + 38 - 22 = 18. Left
    // and right titles keep one border cell next to the corner, so "ABC" on the right fills
    // columns 74-76. The unknown position 7 is placed like TITLE_RIGHT.
    const std::vector<Case> cases = {
        {long45.c_str(), TITLE_CENTRED, 18}, {long39.c_str(), TITLE_LEFT, 3},
        {"ABC", TITLE_RIGHT, 2 + 72},        {"ABC", 7, 2 + 72},
        {"ABCD", TITLE_CENTRED, 2 + 38 - 2},
    };
    win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B);
    for (const Case& c : cases) {
        EXPECT_EQ(win_title(c.text, c.position, 0x1E), WS_OK);
        // The titles follow one another in the same window, so comparing the whole row also shows
        // that each one wiped out the one before.
        EXPECT_EQ(line(0), top_row_with(c.text, c.start)) << "position " << c.position;
        EXPECT_EQ(screen_get_cell(0, static_cast<int16_t>(c.start)) >> 8, 0x1E);
    }
}

TEST_F(Windows, ANewTitleReplacesTheOldOneAndNoTextRemovesIt) {
    win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B);
    // The first title is longer than the second and lies elsewhere on the border, so any cell not
    // redrawn would show up in the row.
    win_title("A LONGER FIRST TITLE", TITLE_CENTRED, 0x1B);
    win_title("NEW", TITLE_LEFT, 0x1F);
    EXPECT_EQ(line(0), top_row_with("NEW", 3));
    EXPECT_EQ(win_active->title_pos, TITLE_LEFT);
    EXPECT_EQ(win_active->title_attr, 0x1F);
    // A null text is a valid request, not an error: the border is drawn whole again and the record
    // holds no title.
    EXPECT_EQ(win_title(nullptr, TITLE_LEFT, 0x1F), WS_OK);
    EXPECT_EQ(line(0), top_row_with("", 0));
    EXPECT_EQ(win_active->title, nullptr);
}

TEST_F(Windows, ATitleLongerThanTheBorderIsCutAndStartsAfterTheCorner) {
    // Columns 10-17 leave six cells between the corners, so ten characters are cut to "012345".
    // With no cell to spare, the three positions give the same result and the usual gap beside the
    // corner is dropped.
    win_open(2, 10, 6, 17, BORDER_SINGLE, 0x07, 0x07);
    for (int16_t position : {TITLE_LEFT, TITLE_CENTRED, TITLE_RIGHT}) {
        EXPECT_EQ(win_title("0123456789", position, 0x07), WS_OK);
        EXPECT_EQ(line(2, 10, 17), "┌012345┐") << "position " << position;
    }
}

// The call still reports WS_OK: a missing border is no error for a title, whereas win_border_text
// answers WS_NO_BORDER.
TEST_F(Windows, ATitleOnABorderlessWindowDrawsNothing) {
    win_open(2, 10, 6, 17, BORDER_NONE, 0x07, 0x70);
    const std::string before = screen_bytes();
    EXPECT_EQ(win_title("TITLE", TITLE_LEFT, 0x1F), WS_OK);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(Windows, AShadowDarkensTheCellsRightAndBelowAndKeepsBlinking) {
    screen_fill(0, 0, 24, 79, 'x', 0x1E);
    // One cell under the coming shadow has the blink bit set. Shadow attribute 0x07 must turn its
    // 0x9E into 0x87, keeping bit 7 and the character.
    screen_put_cell(3, 9, 0x9E, 'b');
    win_open(1, 2, 4, 7, BORDER_SINGLE, 0x3F, 0x3F);
    const std::string before = screen_bytes();
    EXPECT_EQ(win_shadow(0x07), WS_OK);
    EXPECT_EQ(text({0, 1, 6, 10}),
              "xxxxxxxxxx\n"
              "x┌────┐xxx\n"
              "x│    │xxx\n"
              "x│    │xbx\n"
              "x└────┘xxx\n"
              "xxxxxxxxxx\n"
              "xxxxxxxxxx");
    // For the window 1,2-4,7 the shadow covers columns 8-9 of rows 2-4 and columns 4-9 of row 5:
    // it starts one row down and two columns in, which makes it look offset.
    EXPECT_EQ(snapshot_attrs(display, {{0x1E, '.'}, {0x3F, 'w'}, {0x07, 's'}, {0x87, 'S'}}, {0, 1, 6, 10}),
              "..........\n"
              ".wwwwww...\n"
              ".wwwwwwss.\n"
              ".wwwwwwsS.\n"
              ".wwwwwwss.\n"
              "...ssssss.\n"
              "..........");
    EXPECT_EQ(win_active->shadow_attr, 0x07);

    const std::string shadowed = screen_bytes();
    // The different attribute shows that the second call is ignored, not applied over the first,
    // although it reports success.
    EXPECT_EQ(win_shadow(0x70), WS_OK);
    EXPECT_EQ(screen_bytes(), shadowed) << "a second shadow changes nothing";

    EXPECT_EQ(win_shadow_remove(), WS_OK);
    EXPECT_EQ(screen_bytes(), before);
    // 0xFF in shadow_attr marks a window without a shadow; removing a shadow that is not there is
    // also WS_OK.
    EXPECT_EQ(win_active->shadow_attr, 0xFF);
    EXPECT_EQ(win_shadow_remove(), WS_OK);
}

TEST_F(Windows, ClosingInReverseOrderRestoresTheScreenShadowsIncluded) {
    // A patterned, coloured background makes a cell wrongly restored as a blank visible.
    screen_fill(0, 0, 24, 79, 0xB0, 0x17);
    const std::string empty = screen_bytes();
    win_open(2, 2, 12, 40, BORDER_DOUBLE, 0x1B, 0x1F);
    win_shadow(0x07);
    win_print_at(1, 1, 0x1E, "first");
    const std::string one = screen_bytes();
    // This window overlaps the first one and its shadow. Closing it must bring back both, along
    // with the printed text, and must take away its own shadow without a call to
    // win_shadow_remove.
    win_open(8, 30, 20, 70, BORDER_SINGLE, 0x3F, 0x3F);
    win_shadow(0x08);
    win_title("second", TITLE_CENTRED, 0x3E);
    EXPECT_EQ(win_close(), WS_OK);
    EXPECT_EQ(screen_bytes(), one);
    EXPECT_EQ(win_close(), WS_OK);
    EXPECT_EQ(screen_bytes(), empty);
    EXPECT_EQ(win_close(), WS_NO_WINDOW);
    EXPECT_EQ(screen_bytes(), empty);
}

// The windows overlap, and each holds the screen as it was when it opened, so only closing from
// the top down ends with the original screen.
TEST_F(Windows, CloseAllClosesEveryWindowTopFirst) {
    const std::string empty = screen_bytes();
    win_open(0, 0, 10, 10, BORDER_SINGLE, 0x07, 0x07);
    win_open(2, 2, 12, 12, BORDER_DOUBLE, 0x07, 0x70);
    win_shadow(0x07);
    win_open(4, 4, 14, 14, BORDER_BLOCK, 0x07, 0x1F);
    EXPECT_EQ(win_close_all(), WS_OK);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(win_active, nullptr);
    EXPECT_EQ(screen_bytes(), empty);
}

TEST_F(Windows, AfterACloseTheCursorStandsOnTheRevealedWindowsCursor) {
    win_open(0, 0, 10, 30, BORDER_SINGLE, 0x07, 0x07);
    win_goto(3, 7);
    WindowRecord* first = win_active;
    win_open(5, 5, 15, 40, BORDER_SINGLE, 0x07, 0x07);
    // The open windows form a doubly linked stack; closing the top one must also clear the above
    // link of the window it reveals.
    EXPECT_EQ(first->above, win_active);
    EXPECT_EQ(win_active->below, first);
    win_goto(2, 2);
    // Set while the other window is on top, so the category can only change through the close that
    // reveals this window.
    first->help = 42;
    win_close();
    EXPECT_EQ(win_active, first);
    EXPECT_EQ(first->above, nullptr);
    // The remembered interior position 3,7 becomes screen 0 + 1 + 3 = 4 and 0 + 1 + 7 = 8, while
    // win_get_cursor gives back the interior numbers.
    EXPECT_EQ(display.cursor_row, 4);
    EXPECT_EQ(display.cursor_col, 8);
    EXPECT_EQ(help_category, 42);
    int16_t row = 0, col = 0;
    EXPECT_EQ(win_get_cursor(&row, &col), WS_OK);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 7);
}

// Neither window is given a help value, so revealing the lower one must not overwrite a category
// set in the meantime.
TEST_F(Windows, AWindowWithoutHelpLeavesTheHelpCategory) {
    win_open(0, 0, 10, 30, BORDER_SINGLE, 0x07, 0x07);
    win_open(5, 5, 15, 40, BORDER_SINGLE, 0x07, 0x07);
    help_category = 9;
    win_close();
    EXPECT_EQ(help_category, 9);
}

TEST_F(Windows, GotoAndPutCharCheckTheInterior) {
    win_open(5, 10, 9, 20, BORDER_SINGLE, 0x07, 0x07);  // interior 3 rows, 9 columns
    struct Case {
        int16_t row, col, status;
    };
    // The valid cases are the two opposite corners of the interior; the others step just past each
    // of its four sides.
    const std::vector<Case> cases = {{0, 0, WS_OK},
                                     {2, 8, WS_OK},
                                     {3, 0, WS_BAD_POSITION},
                                     {0, 9, WS_BAD_POSITION},
                                     {-1, 0, WS_BAD_POSITION},
                                     {0, -1, WS_BAD_POSITION}};
    for (const Case& c : cases) {
        // Cleared for each case so that a refused move cannot be mistaken for a position left by
        // an earlier one.
        display.cursor_row = display.cursor_col = 0;
        EXPECT_EQ(win_goto(c.row, c.col), c.status) << c.row << "," << c.col;
        if (c.status == WS_OK) {
            EXPECT_EQ(display.cursor_row, 6 + c.row);
            EXPECT_EQ(display.cursor_col, 11 + c.col);
        } else {
            EXPECT_EQ(display.cursor_row, 0) << "a bad position leaves the cursor alone";
        }
        EXPECT_EQ(win_put_char(c.row, c.col, 0x1E, '*'), c.status);
    }
    // A cell holds the attribute in its high byte and the character in its low byte, here 0x1E and
    // 0x2A for '*'. Interior 2,8 lands on screen 8,19.
    EXPECT_EQ(screen_get_cell(6, 11), 0x1E2A);
    EXPECT_EQ(screen_get_cell(8, 19), 0x1E2A);
    EXPECT_EQ(line(9, 10, 20), "└─────────┘");
}

TEST_F(Windows, PrintAtWritesWhatFitsAndPrintCentredAllOrNothing) {
    win_open(0, 0, 10, 31, BORDER_SINGLE, 0x07, 0x07);  // 30 interior columns
    // From interior column 25 only five of the ten characters fit before column 30. They are
    // written even though the status is WS_TOO_LONG.
    EXPECT_EQ(win_print_at(0, 25, 0x1F, "0123456789"), WS_TOO_LONG);
    EXPECT_EQ(line(1, 25, 31), " 01234│");
    EXPECT_EQ(win_print_at(1, 0, 0x1F, std::string(30, 'f').c_str()), WS_OK);
    EXPECT_EQ(line(2, 0, 31), "│" + std::string(30, 'f') + "│");
    // Column 30 is the first one outside the interior, so this is a bad position, not a text that
    // is too long.
    EXPECT_EQ(win_print_at(0, 30, 0x1F, "x"), WS_BAD_POSITION);
    EXPECT_EQ(win_print_centred(11, 0x1F, "x"), WS_BAD_POSITION);
    win_close();

    win_open(0, 0, 10, 60, BORDER_SINGLE, 0x07, 0x07);  // 59 interior columns
    const std::string before = screen_bytes();
    // Unlike win_print_at, centred text that is one character too wide is refused before anything
    // is drawn.
    EXPECT_EQ(win_print_centred(0, 0x1F, std::string(60, 'c').c_str()), WS_TOO_LONG);
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_EQ(win_print_centred(0, 0x1F, std::string(59, 'c').c_str()), WS_OK);
    EXPECT_EQ(line(1, 0, 60), "│" + std::string(59, 'c') + "│");
    win_close();

    win_open(0, 0, 10, 11, BORDER_SINGLE, 0x07, 0x07);  // 10 interior columns
    EXPECT_EQ(win_print_centred(2, 0x1F, "abc"), WS_OK);
    // The halves are rounded separately, as for titles: 10 / 2 - 3 / 2 = 5 - 1 = 4 blanks on the
    // left, leaving three on the right.
    EXPECT_EQ(line(3, 0, 11), "│    abc   │");
}

TEST_F(Windows, BorderTextMayReachTheCornerButNotPassIt) {
    win_open(3, 10, 8, 30, BORDER_DOUBLE, 0x07, 0x07);
    EXPECT_EQ(win_border_text("ab", 1, 1, 0x1E), WS_OK);
    EXPECT_EQ(line(8, 10, 30), "╚ab═════════════════╝");
    // The column counts from the left corner at 10, so 18 puts three characters on columns 28-30,
    // the last one over the corner. A fourth would land on column 31, outside the window, and then
    // nothing is written.
    EXPECT_EQ(win_border_text("xyz", 0, 18, 0x1E), WS_OK);
    EXPECT_EQ(line(3, 10, 30), "╔═════════════════xyz");
    const std::string before = screen_bytes();
    EXPECT_EQ(win_border_text("xyzw", 0, 18, 0x1E), WS_TOO_LONG);
    EXPECT_EQ(win_border_text("x", 0, -20, 0x1E), WS_TOO_LONG) << "compared unsigned";
    EXPECT_EQ(screen_bytes(), before);
    win_close();
    win_open(3, 10, 8, 30, BORDER_NONE, 0x07, 0x07);
    EXPECT_EQ(win_border_text("ab", 1, 1, 0x1E), WS_NO_BORDER);
}

class OutOfMemory : public KitTest {
protected:
    // Runs `op` with the heap failing at each allocation in turn until it succeeds, and returns how
    // many allocations it needed. Every failed run must report WS_NO_MEMORY and leave the screen,
    // the cursor, the window stack and the allocator as they were.
    int allocations_needed(const std::function<int16_t()>& op) {
        // The heap grants n requests and refuses the next, so the first n that succeeds is the
        // number of allocations needed. The bound of 10 ends the loop for an operation that never
        // succeeds.
        for (long n = 0; n < 10; ++n) {
            const std::string screen = screen_bytes();
            const long blocks = kit_live_blocks();
            const WindowRecord* active = win_active;
            const int16_t count = win_count;
            const int16_t handle = win_last_handle;
            const uint8_t row = display.cursor_row, col = display.cursor_col;
            kit_alloc_fail_after(n);
            op();
            kit_alloc_fail_after(-1);
            // Judged by win_status because op may return a handle, as win_open does, where a
            // nonzero value means success.
            if (win_status == WS_OK) return static_cast<int>(n);
            EXPECT_EQ(win_status, WS_NO_MEMORY) << "after " << n << " allocations";
            EXPECT_EQ(screen_bytes(), screen) << "drawn after " << n << " allocations";
            EXPECT_EQ(kit_live_blocks(), blocks) << "leaked after " << n << " allocations";
            EXPECT_EQ(win_active, active);
            EXPECT_EQ(win_count, count);
            EXPECT_EQ(win_last_handle, handle);
            EXPECT_EQ(display.cursor_row, row);
            EXPECT_EQ(display.cursor_col, col);
        }
        ADD_FAILURE() << "never succeeded";
        return -1;
    }
};

TEST_F(OutOfMemory, OpenFailsCleanlyForTheRecordAndForTheSaveBuffer) {
    screen_fill(0, 0, 24, 79, 0xB0, 0x17);
    win_open(0, 0, 20, 60, BORDER_SINGLE, 0x07, 0x07);
    int16_t handle = -1;
    // The runs with 0 and 1 allocations granted fail and the third succeeds. The second run shows
    // that the block already obtained is given back.
    EXPECT_EQ(allocations_needed([&] { return handle = win_open(3, 3, 10, 40, BORDER_DOUBLE, 0x1F, 0x1F); }), 2);
    // The window below has handle 1, so getting 2 here shows that the two failed attempts used up
    // no handles.
    EXPECT_EQ(handle, 2);
}

TEST_F(OutOfMemory, AFailedTitleKeepsTheOldTitleOnScreenAndInTheRecord) {
    win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B);
    const char* old_title = "OLD";
    win_title(old_title, TITLE_CENTRED, 0x1E);
    EXPECT_EQ(allocations_needed([] {
                  const int16_t status = win_title("NEW TITLE", TITLE_LEFT, 0x1F);
                  // Checked only on the failed run, since the successful one rightly replaces the
                  // title, its position and its attribute.
                  if (status != WS_OK) {
                      EXPECT_STREQ(win_active->title, "OLD");
                      EXPECT_EQ(win_active->title_pos, TITLE_CENTRED);
                      EXPECT_EQ(win_active->title_attr, 0x1E);
                  }
                  return status;
              }),
              1);
    EXPECT_EQ(line(0), top_row_with("NEW TITLE", 3));
}

TEST_F(OutOfMemory, AFailedShadowDrawsNothingAndLeavesTheRecord) {
    win_open(2, 2, 10, 40, BORDER_SINGLE, 0x07, 0x70);
    EXPECT_EQ(allocations_needed([] {
                  const int16_t status = win_shadow(0x07);
                  // A failed shadow must leave the window marked as having none, or the retry
                  // would be ignored as a second shadow.
                  if (status != WS_OK) {
                      EXPECT_EQ(win_active->shadow, nullptr);
                      EXPECT_EQ(win_active->shadow_attr, 0xFF);
                  }
                  return status;
              }),
              1);
    EXPECT_NE(win_active->shadow, nullptr);
}

}  // namespace
}  // namespace textwin
