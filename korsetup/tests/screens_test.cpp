// What the screens show, cell by cell, through the in-memory display: the text and a map of the
// attributes, in colour and on a monochrome screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "korsetup/screens.h"
#include "textwin/forms.h"
#include "textwin/keyboard.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/windows.h"

namespace korsetup {
namespace {

using namespace textwin;

// Colour attributes, and what a monochrome screen makes of them.
const std::map<uint8_t, char> kColours = {{0x1B, 'b'}, {0x1F, 'W'}, {0x13, 'c'}, {0x19, 'l'}, {0x1A, 'g'},
                                          {0x1E, 'y'}, {0x7A, 'F'}, {0x7F, 'S'}, {0x07, '.'}};
// A '.' covers border columns, cyan text and idle fields alike here, so a monochrome map cannot
// tell those three apart.
const std::map<uint8_t, char> kMono = {{0x0F, 'H'}, {0x07, '.'}, {0x70, 'R'}};
// Blue backgrounds turn bright white on black, cyan on blue and the fields light grey on
// black, the field being edited reverse.
const std::map<char, char> kColourToMono = {{'b', 'H'}, {'W', 'H'}, {'l', 'H'}, {'g', 'H'}, {'y', 'H'},
                                            {'c', '.'}, {'F', '.'}, {'S', 'R'}, {'.', '.'}};

// 25 rows of 80 cells, compared whole. The blank first and last columns are part of the picture,
// and no newline stands before the first row or after the last.
const char* const kIntroduction =
    R"( ╔════════════════[  -=≡ KORVANT  Configuration Utililty ≡=-  ]═══════════════╗ 
 ║                                                                            ║ 
 ║         You now have the ultimate way to convert all your archives.        ║ 
 ║       KORVANT recognizes all formats, all compressions, and converts       ║ 
 ║          them with ease.  Even self-extracting archives are found!         ║ 
 ║                                                                            ║ 
 ║                      To start, you must tell KORVANT:                      ║ 
 ║              Which archiver should your files be converted to?             ║ 
 ║                  What old archives should KORVANT process?                 ║ 
 ║                 Do you want a COMMENT on your new archives?                ║ 
 ║                 Should KORVANT keep a log of what it does?                 ║ 
 ║                                                                            ║ 
 ║        and other important information.  The next screen will allow        ║ 
 ║      you to answer these questions.  Just move around using the arrow      ║ 
 ║                     keys and press [F10] when finished.                    ║ 
 ║                                                                            ║ 
 ║          Once done, you can start KORVANT on the command line by:          ║ 
 ║          ■  Make sure KORVANT.EXE and KORVANT.CFG are in your path         ║ 
 ║          ■  Change to a directory full of old archives                     ║ 
 ║          ■  Type KORVANT.EXE                                               ║ 
 ║                                                                            ║ 
 ║                                                                            ║ 
 ║                                                                            ║ 
 ║                                                                            ║ 
 ╚═════════════════════════════  press any key  ══════════════════════════════╝ )";

// One letter for each cell of kIntroduction. Blanks inside a text line take the colour of the
// text, while the padding on both sides keeps the frame's b: in row 2 the W run covers columns 11
// to 69.
const char* const kIntroductionColours =
    R"(.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbb.
.bbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbb.
.bbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbccccccccccccccccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbcccccccccccccccccccccccccccccccccccccccccccccccccbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbcccccccccccccccccccccccccccccccccccccccccbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbcccccccccccccccccccccccccccccccccccccccccccbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbccccccccccccccccccccccccccccccccccccccccccbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbb.
.bbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbb.
.bbbbbbbbbbblllllllllllllllllllllllllllllllllllllllllllllllllllllllllbbbbbbbbbb.
.bbbbbbbbbbblllllllllllllllllllllllllllllllllllllllllllllllllllllllllbbbbbbbbbb.
.bbbbbbbbbbblllllllllllllllllllllllllllllllllllllllllllllllllllllllllbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyyyyyyyyyyyybbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.)";

// The field contents are the defaults of a fresh config::SetupSettings, so a changed default
// changes this picture too.
const char* const kSettings =
    R"( ╔═[   KORVANT  Configuration Utililty   ]════════════════════════════════════╗ 
 ║                                                                            ║ 
 ║   All Files will be converted PKZIP2                                       ║ 
 ║   (Choose from list below)                                                 ║ 
 ║                                                                            ║ 
 ║   Convert:  PKZIP1    Y    ARJ  Y      LHA  Y      DWC   N     HYPER   N   ║ 
 ║             PKZIP2    N    PAK  Y      ZOO  N      ARC6  N     LHARC   N   ║ 
 ║             SQUEEZE   Y    ICE  N      HAP  Y      LARC  N                 ║ 
 ║                                                                            ║ 
 ║   Strip comment from converted files? N                                    ║ 
 ║   Add your own comment file?  N                                            ║ 
 ║   Comment File Name: \COMMENT                                              ║ 
 ║                                                                            ║ 
 ║   Expand self-extracting archives? N                                       ║ 
 ║   Break -AV PKZIP and ARJ files?    N                                      ║ 
 ║   Make "normal" PKZIP 2.0 files "EXTRA" compressed? N                      ║ 
 ║   Virus-Scan archive?  N                                                   ║ 
 ║   Scanner?  1                            1-TBAV   2-ViruScan  3-FPROT      ║ 
 ║   Recurse subdirectories? N                                                ║ 
 ║   List files before processing? N                                          ║ 
 ║   Keep a LOG file of KORVANT's activities? Y                               ║ 
 ║   Log file name: \KORVANT.LOG                                              ║ 
 ║   Delete old archives after processing? Y                                  ║ 
 ║                                                                            ║ 
 ╚═════════  [F10]= Save File and Exit   ═════════════════════════════════════╝ )";

// An F run has the full width of its field, blanks included: PKZIP2 has six letters, but its field
// fills the seven columns 33 to 39. There is no S, because the form is built here and not yet
// read, so no field is being edited.
const char* const kSettingsColours =
    R"(.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWFFFFFFFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbyyyyyyyyyyyyyyyyyyyyyyyybbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbggggggggbbWWWWWWWWWWFWWWWWWWWWFWWWWWWWWWWWFWWWWWWWWWWWWFWWWWWWWWWWbbbFbbbb.
.bbbbbbbbbbbbbbWWWWWWWWWWFWWWWWWWWWFWWWWWWWWWWWFWWWWWWWWWWWWFWWWWWWWWWWbbbFbbbb.
.bbbbbbbbbbbbbbWWWWWWWWWWFWWWWWWWWWFWWWWWWWWWWWFWWWWWWWWWWbbFbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWbbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWbFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbbbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWbbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWbbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyyyyyyyyyyyyyyyyyyyyyyybbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWbFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbFbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.
.bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.)";

// Derives the monochrome map from the colour one, so that one picture serves both tests: ".bWcS"
// becomes ".HH.R". Newlines pass through to keep the rows apart, and a letter missing from
// kColourToMono makes at() throw.
std::string as_mono(std::string colours) {
    std::transform(colours.begin(), colours.end(), colours.begin(),
                   [](char c) { return c == '\n' ? c : kColourToMono.at(c); });
    return colours;
}

// Adds the settings record and the form's end key to the toolkit fixture. GoogleTest builds a new
// fixture for each test, so both start from their defaults every time.
class Screens : public KitTest {
protected:
    // Switches the display to monochrome. The two display values are set before init() runs, and
    // the tests call this while no window is open. Nothing here switches back to colour.
    void mono() {
        display.video_mode = 7;
        display.display_code = 7;
        init();
    }
    // The legend has to suit the screen's mode: kColours has no entry for 0x0F or 0x70, which a
    // monochrome screen uses.
    std::string attrs(const std::map<uint8_t, char>& legend) { return snapshot_attrs(display, legend); }
    // One screen row as code page 437 bytes, so that a find gives the column.
    static std::string row_bytes(int row) {
        std::string bytes;
        // The low byte of a cell is its character and the high byte its attribute. A frame
        // character is one byte here but three in a UTF-8 picture, where a find would not give the
        // column.
        for (int col = 0; col < 80; ++col) bytes += static_cast<char>(screen_get_cell(row, col) & 0xFF);
        return bytes;
    }
    // Opens the window first, because the form is then found through win_active. It returns void
    // because ASSERT_TRUE leaves the function with a plain return. The caller lets go of the form
    // once it has looked at the screen.
    void show_settings() {
        ASSERT_TRUE(open_settings_window());
        build_settings_form(settings, &end_key);
    }

    // The form's fields point straight into these buffers, so the record must live as long as the
    // form does.
    config::SetupSettings settings;
    uint16_t end_key = 0;
};

// The key is queued before the call, since the introduction waits for one. Its window stays open
// afterwards, which is why the screen can still be read.
TEST_F(Screens, TheIntroductionCentresEachLineInItsColour) {
    display.keys = {KC_ENTER};
    ASSERT_TRUE(show_introduction());
    EXPECT_EQ(text(), kIntroduction);
    EXPECT_EQ(attrs(kColours), kIntroductionColours);

    EXPECT_EQ(row_bytes(0).find("[  -=\xF0 KORVANT"), 18u);
    // Centring an odd remainder goes two ways. The title is 45 wide and leaves 31 of 76 columns,
    // 16 on its left and 15 on its right, so it starts at 2 + 16 = 18. This line is 17 wide and
    // leaves 59, 29 on its left and 30 on its right, so it starts at 31.
    EXPECT_EQ(row_bytes(24).find("  press any key  "), 31u);
    // The bullets share a column although the visible texts differ in length: the colour map gives
    // the three lines equally wide l runs, trailing blanks included.
    for (int row : {17, 18, 19}) EXPECT_EQ(row_bytes(row).find('\xFE'), 12u) << "bullet of screen row " << row;
    // 17 columns are left over, 9 on the left and 8 on the right; the inside of the frame starts
    // at column 2, so the text starts at 11.
    EXPECT_EQ(row_bytes(2).find("You now"), 11u) << "59 characters in 76 columns";
    EXPECT_EQ(win_count, 1);
}

// Whatever the key, it is read once and nothing more; a key without a character leaves its scan
// code to the console input, which the flush before the question empties.
TEST_F(Screens, TheIntroductionTakesAnyOneKey) {
    for (const uint16_t key : {uint16_t{KC_F10}, uint16_t{KC_ESC}, uint16_t{KC_ENTER}, key_for_char('q')}) {
        // The Tab is there to be left over: a second read would take it and leave the queue empty.
        // The assignment also drops the Tab of the round before.
        display.keys = {key, KC_TAB};
        ASSERT_TRUE(show_introduction());
        EXPECT_EQ(display.keys.size(), 1u) << key_name(key);
        EXPECT_EQ(display.empty_waits, 0);
        // Each round leaves its window open, so it is closed before the next one.
        win_close_all();
        display.console = {};
    }
}

TEST_F(Screens, TheSettingsFormShowsEveryLabelAndFieldInItsColour) {
    show_settings();
    EXPECT_EQ(text(), kSettings);
    EXPECT_EQ(attrs(kColours), kSettingsColours);

    // Title and footer have fixed places here and are not centred: one frame cell after the corner
    // puts the title at column 3, nine put the footer at column 11.
    EXPECT_EQ(row_bytes(0).find("[   KORVANT"), 3u);
    EXPECT_EQ(row_bytes(24).find("  [F10]= Save File and Exit   "), 11u);
    EXPECT_EQ(row_bytes(2).find("All Files will be converted PKZIP2 "), 5u);
    EXPECT_EQ(row_bytes(2).find("to:"), std::string::npos) << "the field covers the label's end";
    form_release(win_active->form);
}

// The form's order is the record's: the archiver, the convert grid column by column, then the rest.
TEST_F(Screens, FieldsAreBoundToTheRecordInItsOrder) {
    show_settings();
    // The members refer to the buffers of this same record, so the loop can compare addresses.
    // Comparing contents would miss two swapped flags that both hold Y.
    const auto members = config::setup_members(settings);
    const FieldRecord* field = first_field(win_active->form);
    for (const config::SetupMember& member : members) {
        ASSERT_NE(field, nullptr) << member.name;
        EXPECT_EQ(field->buffer, member.buffer.data()) << member.name;
        EXPECT_EQ(field->length, member.width) << member.name;
        // From the first field, prev leads on to the next one in the record's order.
        field = field->prev;
    }
    // Null after the last member shows that the form has no field beyond the record's.
    EXPECT_EQ(field, nullptr) << "28 fields";

    // Row and column count from the inside of the frame, which starts at screen row 1, column 2:
    // {4, 23} is the Y of PKZIP1 at screen row 5, column 25. Four columns of three and one of two
    // make 14 flags.
    const std::pair<int, int> grid[] = {{4, 23}, {5, 23}, {6, 23}, {4, 33}, {5, 33}, {6, 33}, {4, 45},
                                        {5, 45}, {6, 45}, {4, 58}, {5, 58}, {6, 58}, {4, 72}, {5, 72}};
    // Skips the archiver, the first field, so grid[0] belongs to members[1].
    field = first_field(win_active->form)->prev;
    for (std::size_t i = 0; i < std::size(grid); ++i, field = field->prev) {
        EXPECT_EQ(field->row, grid[i].first) << members[i + 1].name;
        EXPECT_EQ(field->col, grid[i].second) << members[i + 1].name;
    }
    form_release(win_active->form);
}

TEST_F(Screens, AMonochromeScreenShowsTheSameTextInItsOwnAttributes) {
    mono();
    display.keys = {KC_ENTER};
    ASSERT_TRUE(show_introduction());
    EXPECT_EQ(text(), kIntroduction);
    EXPECT_EQ(attrs(kMono), as_mono(kIntroductionColours));
    // The introduction's window is still open underneath, so this also shows that the settings
    // window covers all of it.
    show_settings();
    EXPECT_EQ(text(), kSettings);
    EXPECT_EQ(attrs(kMono), as_mono(kSettingsColours));
    form_release(win_active->form);
}

TEST_F(Screens, TheKeyFunctionEndsTheFormOnF10Only) {
    // The fourth key is 0x4444, as 'D' is 0x44: a value with a character in its low byte, which
    // must not pass for F10.
    const std::vector<uint16_t> keys = {KC_F10, KC_ENTER, KC_ESC, 0x4400 | 'D', KC_F1};
    display.keys.assign(keys.begin(), keys.end());
    for (const uint16_t expected : keys) {
        // 7 is neither answer, so the function has to write the 0 itself and not just leave the
        // flag alone.
        uint16_t flag = 7;
        EXPECT_EQ(f10_key_reader(&flag), expected);
        EXPECT_EQ(flag, expected == KC_F10 ? 1 : 0) << std::hex << expected;
    }
}

// A global, because the key function receives nothing but the end flag; the test reads it after
// form_read returns.
std::string g_seen;

// Notes the attributes of the archiver's row while the form waits for its first key, then ends the form.
uint16_t note_and_end(uint16_t* end_flag) {
    // The legend follows the mode the toolkit is really in. An attribute it does not list makes
    // at() throw.
    const auto& legend = screen_state.mono_attributes ? kMono : kColours;
    g_seen.clear();
    for (int col = 0; col < 80; ++col) g_seen += legend.at(static_cast<uint8_t>(screen_get_cell(2, col) >> 8));
    *end_flag = 1;
    // Setting the flag and returning F10 is what f10_key_reader does for that key, so the form
    // ends without a queued key.
    return KC_F10;
}

TEST_F(Screens, TheFieldBeingEditedStandsOut) {
    struct Case {
        bool mono;
        const char* row;
    };
    // Colour has to come first, since mono() lasts for the rest of the test. The S and R runs
    // cover columns 33 to 39, the whole archiver field.
    const Case cases[] = {
        {false, ".bbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWSSSSSSSbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb."},
        {true, ".HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHRRRRRRRHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH."},
    };
    for (const Case& c : cases) {
        if (c.mono) mono();
        show_settings();
        // Put in place after the form is built and before it is read, so that the first request
        // for a key already reaches note_and_end.
        form_key_hook(note_and_end, &end_key);
        EXPECT_EQ(form_read(), WS_OK);
        EXPECT_EQ(g_seen, c.row) << (c.mono ? "mono" : "colour");
        win_close_all();
    }
}

}  // namespace
}  // namespace korsetup
