// The introduction: what the converter does and what the next screen asks.
#include <cstdint>

#include "korsetup/screens.h"
#include "textwin/keyboard.h"
#include "textwin/windows.h"

namespace korsetup {
namespace {

using namespace textwin;

// show_introduction prints an entry at its own row, centred by win_print_centred, so the table
// needs no column. A row the table skips stays untouched: rows 4 and 10 have no entry and separate
// the blocks of text.
struct CentredLine {
    int16_t row;
    uint8_t attr;
    const char* text;
};

// The bullet lines share one length so that centring puts their bullets in one column.
constexpr CentredLine kLines[] = {
    {1, 0x1F, "You now have the ultimate way to convert all your archives."},
    {2, 0x1F, "KORVANT recognizes all formats, all compressions, and converts"},
    {3, 0x1F, "them with ease.  Even self-extracting archives are found!"},
    {5, 0x13, "To start, you must tell KORVANT:"},
    {6, 0x13, "Which archiver should your files be converted to?"},
    {7, 0x13, "What old archives should KORVANT process?"},
    {8, 0x13, "Do you want a COMMENT on your new archives?"},
    {9, 0x13, "Should KORVANT keep a log of what it does?"},
    {11, 0x1F, "and other important information.  The next screen will allow"},
    {12, 0x1F, "you to answer these questions.  Just move around using the arrow"},
    {13, 0x1F, "keys and press [F10] when finished."},
    {14, 0x1F, ""},
    {15, 0x1F, "Once done, you can start KORVANT on the command line by:"},
    {16, 0x19, "\xFE  Make sure KORVANT.EXE and KORVANT.CFG are in your path"},
    {17, 0x19, "\xFE  Change to a directory full of old archives            "},
    {18, 0x19, "\xFE  Type KORVANT.EXE                                      "},
};

}  // namespace

// When win_open gives 0 it returns before drawing or reading a key, and the && chain in
// run_screens then skips the settings window and the form. After success the window is left for
// win_close_all in run_screens.
bool show_introduction() {
    if (win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B) == 0) return false;
    win_title("[  -=\xF0 KORVANT  Configuration Utililty \xF0=-  ]", TITLE_CENTRED, 0x1B);
    for (const CentredLine& line : kLines) win_print_centred(line.row, line.attr, line.text);
    win_border_text("  press any key  ", EDGE_BOTTOM, 30, 0x1E);
    // The key is a pause and its value is dropped, so the result does not depend on it.
    key_read_char();
    return true;
}

}  // namespace korsetup
