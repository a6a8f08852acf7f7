// What the terminal writer sends, over ANSI sequences like xterm's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/diff.h"
#include "terminal/writer.h"
#include "textwin/cell_buffer.h"

namespace textwin {
namespace {

// ESC [ parameters final
std::string csi(const std::string& parameters, char final) {
    std::string s = "\x1b[";
    s += parameters;
    s += final;
    return s;
}
// Spares the callers std::to_string where a sequence has one number.
std::string csi(int n, char final) { return csi(std::to_string(n), final); }

// Stands in for what a terminal's description would supply, with fixed bytes that the expected
// strings can spell out. Fields not set here keep their defaults; the tests that need a lesser
// terminal change single fields of the fixture's copy.
TerminalSequences ansi() {
    TerminalSequences s;
    // Ends line drawing as well as all attributes. Since it does not consist of one plain ESC [ m
    // sequence, the colours after it start a sequence of their own.
    s.reset = "\x1b(B\x1b[m";
    // Colours 8 to 15 use the bright codes: colour 11 is 90 + 3, so ESC [ 93 m.
    for (int c = 0; c < 16; ++c)
        s.foreground[static_cast<std::size_t>(c)] = c < 8 ? csi(30 + c, 'm') : csi(90 + c - 8, 'm');
    for (int c = 0; c < 8; ++c) s.background[static_cast<std::size_t>(c)] = csi(40 + c, 'm');
    s.bold = "\x1b[1m";
    s.blink = "\x1b[5m";
    s.reverse = "\x1b[7m";
    s.underline = "\x1b[4m";
    s.line_drawing_on = "\x1b(0";
    s.line_drawing_off = "\x1b(B";
    // Each letter stands for itself. One left out counts as missing from this terminal's set, and
    // the writer then falls back to ASCII.
    for (const unsigned char c : std::string("lkmjtuvwnqxa~")) s.line_drawing[c] = static_cast<char>(c);
    s.blank_screen = "\x1b[H\x1b[2J";
    s.cursor_hide = "\x1b[?25l";
    s.cursor_show = "\x1b[?25h";
    s.cursor_very_visible = "\x1b[?12;25h";
    s.cursor_block = "\x1b[1 q";
    s.cursor_underline = "\x1b[3 q";
    s.ring = "\a";
    // The writer counts rows and columns from 0 and the sequences from 1, so (0, 0) becomes ESC [
    // 1;1 H.
    s.cursor_to = [](int row, int col) { return csi(std::to_string(row + 1) + ";" + std::to_string(col + 1), 'H'); };
    s.column = [](int col) { return csi(col + 1, 'G'); };
    s.right = [](int n) { return csi(n, 'C'); };
    s.left = [](int n) { return csi(n, 'D'); };
    s.erase_to_end = "\x1b[K";
    s.erase = [](int n) { return csi(n, 'X'); };
    s.erases_in_colour = true;
    return s;
}

TEST(TerminalDiff, AnUpdateWritesOnlyTheCellsThatChanged) {
    std::vector<uint8_t> segment(kSegmentBytes);
    cells_blank(segment.data());
    ShownCells shown;
    EXPECT_EQ(cells_to_show(shown, segment.data()).size(), 2000u) << "nothing shown yet";
    // The call before recorded all 2000 cells as shown, so asking again without a change gives
    // none.
    EXPECT_TRUE(cells_to_show(shown, segment.data()).empty());

    segment[2 * 85] = 'x';         // row 1, column 5: the character
    segment[2 * 1999 + 1] = 0x1F;  // the last cell: the attribute only
    segment[2 * 2000] = 'y';       // beyond the 80x25 screen: never shown
    EXPECT_EQ(cells_to_show(shown, segment.data()), (std::vector<int>{85, 1999}));
    EXPECT_TRUE(cells_to_show(shown, segment.data()).empty());

    // Forgets what is on the screen, so every cell is due again though none has changed.
    shown.valid = false;
    EXPECT_EQ(cells_to_show(shown, segment.data()).size(), 2000u);
}

// Keeps the writer's state and the shown cells from one update to the next, as a running program
// does. Most tests therefore begin with an update that paints the whole screen, and the strings
// they expect afterwards hold just the differences.
class Writer : public ::testing::Test {
protected:
    Writer() : segment(kSegmentBytes) { cells_blank(segment.data()); }

    void put(int row, int col, uint8_t attr, uint8_t ch) {
        // A cell takes two bytes, the character first and then the attribute, the reverse of the
        // parameter order.
        const auto at = static_cast<std::size_t>(row * 80 + col) * 2;
        segment[at] = ch;
        segment[at + 1] = attr;
    }
    // The bytes of one update; the cursor goes to (row, col).
    std::string update(int row, int col, CursorLook look = CursorLook::underline, int bells = 0) {
        std::string out;
        // cells_to_show also records the cells it returns, so each call covers the changes since
        // the one before.
        write_update(seq, state, segment.data(), cells_to_show(shown, segment.data()), {row, col, look}, bells, out);
        return out;
    }

    TerminalSequences seq = ansi();
    WriterState state;
    ShownCells shown;
    std::vector<uint8_t> segment;
};

TEST_F(Writer, TheFirstUpdateWritesEveryRowAndErasesBlankEnds) {
    put(0, 0, 0x07, 'A');
    std::string expected;
    for (int row = 0; row < 25; ++row) {
        expected += csi(std::to_string(row + 1) + (row == 0 ? ";2" : ";1"), 'H');
        // Replaces what was built so far for row 0. After the A the cursor already stands in
        // column 1, where the blanks begin, so no move comes before the erase. Later rows need no
        // colours, as the look stays the same.
        if (row == 0) expected = "\x1b[1;1H\x1b(B\x1b[m\x1b[37;40mA";
        expected += "\x1b[K";
    }
    expected += "\x1b[?25h\x1b[3 q\x1b[1;1H";
    EXPECT_EQ(update(0, 0), expected);
}

TEST_F(Writer, LongBlankRunsAreErasedWhereTheTerminalKeepsTheColour) {
    update(0, 0);
    for (int col = 10; col < 30; ++col) put(5, col, 0x1F, ' ');
    put(5, 30, 0x1F, '|');
    for (int col = 40; col < 44; ++col) put(5, col, 0x1F, ' ');
    // Erasing leaves the cursor at column 10, hence the move to column 30, sent as 31. After the
    // bar it stands at 31, and nine steps right reach the four blanks, too few to be worth
    // erasing.
    EXPECT_EQ(update(0, 0), "\x1b[6;11H\x1b[97;44m\x1b[20X\x1b[31G|\x1b[9C    \x1b[1;1H") << "short runs are written";

    seq.erases_in_colour = false;
    for (int col = 10; col < 30; ++col) put(6, col, 0x1F, ' ');
    EXPECT_EQ(update(0, 0), "\x1b[7;11H" + std::string(20, ' ') + "\x1b[1;1H") << "the erase would lose the blue";
    // Rewriting blanks with the attribute they already have changes nothing, so the x at column 20
    // is the one cell sent.
    for (int col = 10; col < 30; ++col) put(7, col, 0x07, ' ');
    put(7, 20, 0x07, 'x');
    EXPECT_EQ(update(0, 0), "\x1b[8;21H\x1b[37;40mx\x1b[1;1H") << "only the changed cell";
}

TEST_F(Writer, AOneCellChangeWritesOnlyThatCellAndWhatChangedOfItsLook) {
    update(21, 13);
    put(21, 13, 0x7F, 'Y');
    // The cursor was left at column 13 and writing Y carries it to 14, where it is wanted.
    EXPECT_EQ(update(21, 14), "\x1b[97;47mY") << "typed at the cursor: no move before, none after";
    put(21, 14, 0x7F, 'e');
    EXPECT_EQ(update(21, 15), "e") << "the look stays from the last update";
    put(6, 62, 0x1E, '*');
    EXPECT_EQ(update(21, 15), "\x1b[7;63H\x1b[93;44m*\x1b[22;16H");
    put(6, 62, 0x3E, '*');
    // 0x1E and 0x3E share foreground 14; background 3 is ANSI 6, hence 46.
    EXPECT_EQ(update(21, 15), "\x1b[7;63H\x1b[46m*\x1b[22;16H") << "only the background changes";
    EXPECT_EQ(update(21, 15), "") << "nothing changed, nothing written";
}

TEST_F(Writer, MovesAlongARowTakeTheShortestSequence) {
    update(3, 10);
    put(3, 12, 0x07, 'x');
    // Two steps right take four bytes, against five for column 13. For column 70 both forms take
    // five bytes, and the column form wins a tie.
    EXPECT_EQ(update(3, 10),
              "\x1b[2C"
              "x"
              "\x1b[3D");
    put(3, 70, 0x07, 'y');
    EXPECT_EQ(update(3, 10),
              "\x1b[71G"
              "y"
              "\x1b[11G");
}

TEST_F(Writer, TurningAnAttributeOffStartsTheLookAfresh) {
    update(0, 0);
    put(0, 0, 0x9F, 'b');
    put(0, 1, 0x1F, 'n');
    // Blinking has no sequence to end it alone, so the n needs a reset, and the reset means
    // sending both colours again.
    EXPECT_EQ(update(0, 2), "\x1b[97;44;5mb\x1b(B\x1b[m\x1b[97;44mn");
}

TEST_F(Writer, LineDrawingIsSwitchedOnAroundItsLettersAndMissingOnesBecomeAscii) {
    seq.utf8 = false;
    update(0, 0);
    put(0, 0, 0x07, 0xC9);  // ╔
    put(0, 1, 0x07, 0xCD);  // ═
    put(0, 2, 0x07, 'T');
    put(0, 3, 0x07, 0xB0);  // ░, which this terminal's set lacks
    put(0, 4, 0x07, 0xBB);  // ╗
    // One switch covers both l and q. The # comes from the ASCII fallback and needs no switch,
    // while k turns the set on once more and the update ends with it off.
    EXPECT_EQ(update(0, 5), "\x1b(0lq\x1b(BT#\x1b(0k\x1b(B");
}

TEST_F(Writer, Utf8TerminalsGetTheGlyphs) {
    update(0, 0);
    put(0, 0, 0x07, 0xC9);
    put(0, 1, 0x07, 0xF0);
    EXPECT_EQ(update(0, 2), "╔≡") << "the cursor was there already";
}

TEST_F(Writer, TheCursorShapeChangesOnlyWhenItDiffers) {
    update(0, 0);
    EXPECT_EQ(update(0, 0, CursorLook::block), "\x1b[1 q");
    EXPECT_EQ(update(0, 0, CursorLook::block), "");
    EXPECT_EQ(update(0, 0, CursorLook::hidden), "\x1b[?25l");
    // A hidden cursor has to be shown before its shape is set; from underline to block, the shape
    // alone was enough.
    EXPECT_EQ(update(0, 0, CursorLook::underline), "\x1b[?25h\x1b[3 q");
    seq.cursor_block.clear();
    seq.cursor_underline.clear();
    EXPECT_EQ(update(0, 0, CursorLook::block), "\x1b[?12;25h") << "without a cursor style: very visible";
    EXPECT_EQ(update(0, 0, CursorLook::underline), "\x1b[?25h");
}

TEST_F(Writer, TheBellRingsOnceAndTheLastCellIsLeftToTerminalsThatWouldScroll) {
    update(0, 0);
    // Three bells asked for in one update make one ring.
    EXPECT_EQ(update(0, 0, CursorLook::underline, 3), "\a");
    seq.writes_last_cell = false;
    put(24, 79, 0x07, 'z');
    put(24, 78, 0x07, 'y');
    // The z in the bottom right corner is left out, while the y beside it is still written.
    EXPECT_EQ(update(0, 0), "\x1b[25;79Hy\x1b[1;1H");
}

}  // namespace
}  // namespace textwin
