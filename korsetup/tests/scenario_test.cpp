// korsetup from the first key to the written file, with the screens on the in-memory display:
// each scenario types its keys and compares the bytes of KORVANT.CFG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "format/dos_layout.h"
#include "korsetup/flow.h"
#include "korsetup/screens.h"
#include "tests/support/temp_dir.h"
#include "textwin/alloc.h"
#include "textwin/keyboard.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/windows.h"

namespace korsetup {
namespace {

using namespace textwin;
using Keys = std::vector<uint16_t>;

// Form positions of the fields, 1 being the archiver; Tab n - 1 times reaches field n from it.
constexpr int kAddComment = 17;
constexpr int kScanner = 23;

// The screen at one wait for a key.
struct Seen {
    std::string text;
    std::string attrs;  // the confirmation's colours by letter, '?' for any other
    uint8_t cursor_row, cursor_col;
    bool asks() const { return text.find("Is this information correct?") != std::string::npos; }
    bool shows_archiver(const std::string& value) const {
        return text.find("All Files will be converted " + value) != std::string::npos;
    }
};

class Scenario : public KitTest {
protected:
    // Runs korsetup on the memory display. The first burst of keys is typed at once (the first key
    // dismisses the introduction), each later one when the program waits with nothing left to read.
    int run(const std::vector<Keys>& bursts) {
        display.keys.assign(bursts.front().begin(), bursts.front().end());
        display.later.assign(bursts.begin() + 1, bursts.end());
        current_ = this;
        memory_ = memory_device(display);
        Device noting = memory_;
        noting.wait_key = wait_and_note;
        device_install(noting);
        char* echo = nullptr;
        std::size_t echo_size = 0;
        std::FILE* out = open_memstream(&echo, &echo_size);
        const Screens screens{[](config::SetupSettings& s, void*) { return run_screens(s); }, nullptr, nullptr};
        const int code = run_korsetup(screens, {.dir = dir->path(), .out = out});
        std::fclose(out);
        std::free(echo);
        return code;
    }
    bool written() const { return testsupport::file_exists(dir->file("KORVANT.CFG")); }
    std::string file() const { return testsupport::read_file(dir->file("KORVANT.CFG")); }
    // The bytes korsetup's writer makes of `settings`.
    static std::string file_of(const config::SetupSettings& settings) {
        return config::render_dos_layout(settings).file;
    }
    static bool has_line(const std::string& file, const std::string& line) {
        return file.find("\r\n" + line + "\r\n") != std::string::npos;
    }

    std::unique_ptr<testsupport::TempDir> dir = std::make_unique<testsupport::TempDir>();
    const config::SetupSettings defaults{};
    std::vector<Seen> seen;  // the screen at every wait for a key

private:
    static uint16_t wait_and_note(void* ctx) {
        Scenario& s = *current_;
        s.seen.push_back({snapshot_text(s.display), snapshot_attrs(s.display, {{0x3F, 'q'}, {0x3E, 'Y'}, {0x07, '.'}}),
                          s.display.cursor_row, s.display.cursor_col});
        return s.memory_.wait_key(ctx);
    }
    static inline Scenario* current_ = nullptr;
    Device memory_{};
};

constexpr uint16_t kIntroKey = KC_ENTER;
constexpr int kFields = config::kSetupMemberCount;

TEST_F(Scenario, F10AtOnceWritesTheDefaults) {
    EXPECT_EQ(run({{kIntroKey, KC_F10}}), 0);
    EXPECT_EQ(file(), file_of(defaults));
    EXPECT_TRUE(has_line(file(), "Archiver    =  PKZIP2 "));
    EXPECT_EQ(display.empty_waits, 0);
    EXPECT_EQ(win_count, 0);
}

// Esc throws away what this pass typed; on the first pass that leaves the defaults.
TEST_F(Scenario, EscOnTheFirstPassWritesTheDefaults) {
    EXPECT_EQ(run({keys({{kIntroKey}, typed("ARJ"), {KC_TAB}, typed("n"), {KC_TAB, KC_ESC}})}), 0);
    EXPECT_EQ(file(), file_of(defaults));
    EXPECT_EQ(display.empty_waits, 0);
}

TEST_F(Scenario, ANewArchiverTypedOverTheFreshFieldReplacesItWhole) {
    EXPECT_EQ(run({keys({{kIntroKey}, typed("arj"), {KC_F10}})}), 0);
    config::SetupSettings expected;
    std::strcpy(expected.archiver, "arj    ");
    EXPECT_EQ(file(), file_of(expected));
    EXPECT_TRUE(has_line(file(), "Archiver    =  arj    ")) << "the archiver takes any character as typed";
}

// Tab enters the grid and typing a flag moves on in the form's order (down the column); Down
// leaves the grid for the field below it, Up comes back to the nearer of two equally near
// fields, the one defined later (HAP, not ICE).
TEST_F(Scenario, FlagsChangeByTabTypingAndTheGeometricMoves) {
    EXPECT_EQ(
        run({keys({{kIntroKey, KC_TAB}, typed("ny"), {KC_DOWN}, typed("y"), {KC_UP, KC_UP}, typed("n"), {KC_F10}})}),
        0);
    config::SetupSettings expected;
    std::strcpy(expected.convert_flag[0], "N");  // PKZIP1
    std::strcpy(expected.convert_flag[1], "Y");  // PKZIP2
    std::strcpy(expected.strip_comment, "Y");
    std::strcpy(expected.convert_flag[8], "N");  // HAP
    EXPECT_EQ(file(), file_of(expected));
    EXPECT_TRUE(has_line(file(), "PKZIP2      =  convert"));
    EXPECT_FALSE(has_line(file(), "HAP         =  convert"));
    EXPECT_TRUE(has_line(file(), "yes         =  strip comment"));
}

TEST_F(Scenario, FileNamesTypedWithBlanksAreWrittenWithout) {
    EXPECT_EQ(run({keys({{kIntroKey},
                         Keys(kAddComment - 1, KC_TAB),
                         typed("y\\MY DIR\\NOTE 1.TXT"),
                         {KC_CTRL_END, KC_SHIFT_TAB},  // the log file, before the last field
                         typed("D:\\LOGS\\K V.LOG"),
                         {KC_F10}})}),
              0);
    config::SetupSettings expected;
    std::strcpy(expected.add_comment, "Y");
    std::strcpy(expected.comment_file, "\\MY DIR\\NOTE 1.TXT");
    std::strcpy(expected.log_file, "D:\\LOGS\\K V.LOG");
    EXPECT_EQ(file(), file_of(expected));
    EXPECT_TRUE(has_line(file(), "\\MYDIR\\NOTE1.TXT =  comment file"));
    EXPECT_TRUE(has_line(file(), "D:\\LOGS\\KV.LOG =  log file location"));
}

// The scanner field takes digits and blanks only; a refused key in the fresh field still blanks it.
TEST_F(Scenario, ScannerDigitsChooseTheScannerLine) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* line;
    };
    for (const Case c : {Case{"2", "2", "VIRUSCAN    =  virus scanner"}, Case{"3", "3", "F-PROT      =  virus scanner"},
                         Case{"7", "7", "TBSCAN      =  virus scanner"}, Case{"x", " ", "TBSCAN      =  virus scanner"},
                         Case{"x3", "3", "F-PROT      =  virus scanner"}}) {
        dir = std::make_unique<testsupport::TempDir>();
        EXPECT_EQ(run({keys({{kIntroKey}, Keys(kScanner - 1, KC_TAB), typed(c.typed), {KC_F10}})}), 0) << c.typed;
        config::SetupSettings expected;
        std::strcpy(expected.scanner, c.stored);
        EXPECT_EQ(file(), file_of(expected)) << c.typed;
        EXPECT_TRUE(has_line(file(), c.line)) << c.typed;
    }
}

// Enter walks the whole form and asks; N gives the form back with what was typed, and the answer
// that accepts may be Y, y or Enter.
TEST_F(Scenario, EnterThroughAllFieldsAsksAndNoBringsTheFormBack) {
    for (const uint16_t yes : {key_for_char('Y'), key_for_char('y'), uint16_t{KC_ENTER}}) {
        dir = std::make_unique<testsupport::TempDir>();
        seen.clear();
        const Keys pass1 = keys({{kIntroKey}, typed("ARJ"), Keys(kFields, KC_ENTER)});
        const Keys pass2 = keys({Keys(kFields - 1, KC_ENTER), typed("n"), {KC_ENTER}});
        EXPECT_EQ(run({pass1, {key_for_char('n')}, pass2, {yes}}), 0);

        config::SetupSettings expected;
        std::strcpy(expected.archiver, "ARJ    ");
        std::strcpy(expected.delete_old, "N");
        EXPECT_EQ(file(), file_of(expected)) << key_name(yes);
        EXPECT_EQ(display.empty_waits, 0);
        // The waits for a key (the introduction's key is read apart): pass 1, the question, pass 2, the question.
        ASSERT_EQ(seen.size(), 3 + kFields + 1 + (kFields + 1) + 1u);
        const Seen& first_question = seen[3 + kFields];
        const Seen& back = seen[3 + kFields + 1];
        EXPECT_TRUE(first_question.asks());
        EXPECT_FALSE(back.asks());
        EXPECT_TRUE(back.shows_archiver("ARJ    ")) << back.text;
        EXPECT_TRUE(seen.back().asks());
    }
}

// The question in its window: a line feed, the text, the default Y in yellow with the cursor on it,
// and a shadow to the right and below.
TEST_F(Scenario, TheQuestionShowsItsDefaultUnderTheCursor) {
    EXPECT_EQ(run({{kIntroKey, KC_CTRL_ENTER}, {key_for_char('y')}}), 0);
    ASSERT_EQ(seen.size(), 2u);
    const Seen& question = seen[1];
    std::string attrs;  // rows 9 to 14, columns 24 to 59
    for (std::size_t row = 9; row <= 14; ++row) attrs += question.attrs.substr(row * 81 + 24, 36) + "\n";
    EXPECT_EQ(attrs,
              "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq??\n"
              "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq..\n"
              "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqYqq..\n"
              "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq..\n"
              "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq..\n"
              "??..................................\n");
    EXPECT_NE(question.text.find("│                                │"), std::string::npos);
    EXPECT_NE(question.text.find("│ Is this information correct? Y │"), std::string::npos);
    EXPECT_EQ(question.cursor_row, 11);
    EXPECT_EQ(question.cursor_col, 55);
}

TEST_F(Scenario, EscAtTheQuestionBringsTheFormBack) {
    const Keys pass1 = keys({{kIntroKey}, typed("ARJ"), {KC_CTRL_ENTER}});
    EXPECT_EQ(run({pass1, {KC_ESC}, keys({typed("LHA"), {KC_F10}})}), 0);
    config::SetupSettings expected;
    std::strcpy(expected.archiver, "LHA    ");
    EXPECT_EQ(file(), file_of(expected));
    ASSERT_EQ(seen.size(), 4 + 1 + 4u);
    EXPECT_TRUE(seen[4].asks());
    EXPECT_FALSE(seen[5].asks());
    EXPECT_TRUE(seen[5].shows_archiver("ARJ    "));
}

// Keys typed before the question is shown never answer it: here they would have said no twice.
TEST_F(Scenario, KeysTypedAheadOfTheQuestionAreDiscarded) {
    const Keys ahead = keys({{kIntroKey}, typed("ARJ"), {KC_CTRL_ENTER}, typed("n"), {KC_ESC}, typed("N"), {KC_F1}});
    EXPECT_EQ(run({ahead, {key_for_char('y')}}), 0);
    config::SetupSettings expected;
    std::strcpy(expected.archiver, "ARJ    ");
    EXPECT_EQ(file(), file_of(expected));
    EXPECT_TRUE(display.keys.empty());
    EXPECT_EQ(display.empty_waits, 0) << "the answer came from the key typed after the question";
    EXPECT_TRUE(seen.back().asks());
}

// Each window that cannot be opened (the heap runs dry at every point in turn) ends korsetup with
// exit code 1 and no file; a form that cannot be built counts as Esc and writes what was there.
TEST_F(Scenario, AWindowThatCannotBeOpenedEndsWithCode1AndNoFile) {
    const std::vector<Keys> script = {keys({{kIntroKey}, typed("ARJ"), {KC_CTRL_ENTER}}), {key_for_char('y')}};
    config::SetupSettings typed;
    std::strcpy(typed.archiver, "ARJ    ");
    int refused = 0;
    for (long allowed = 0;; ++allowed) {
        dir = std::make_unique<testsupport::TempDir>();
        kit_alloc_fail_after(allowed);
        const int code = run(script);
        kit_alloc_fail_after(-1);
        EXPECT_EQ(kit_live_blocks(), 0) << allowed;
        EXPECT_EQ(win_count, 0) << allowed;
        if (code == kExitNoWindow) {
            EXPECT_FALSE(written()) << allowed;
            ++refused;
            continue;
        }
        ASSERT_EQ(code, 0) << allowed;
        const std::string bytes = file();
        EXPECT_TRUE(bytes == file_of(defaults) || bytes == file_of(typed)) << allowed;
        if (bytes == file_of(typed) && display.keys.empty() && display.later.empty()) break;
    }
    EXPECT_GE(refused, 3) << "the introduction, the settings window and the confirmation";
}

}  // namespace
}  // namespace korsetup
