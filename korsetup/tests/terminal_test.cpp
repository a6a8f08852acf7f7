// korsetup in a real terminal: a tmux pane runs it, the test types as a user would and reads the
// screen, the written file and the terminal's modes afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "format/cp437.h"
#include "format/dos_layout.h"
#include "tests/support/golden.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::TempDir;
using testsupport::TmuxSession;

const char* const kIntroduction = "press any key";
const char* const kForm = "[F10]= Save File and Exit";
const char* const kQuestion = "Is this information correct?";

// argv as one shell command line.
std::string shell_line(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) {
        if (!line.empty()) line += ' ';
        line += "'";
        for (const char c : arg) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += "'";
    }
    return line;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// What korsetup echoes for a file: the banner and the file's setting lines, shown as UTF-8.
std::vector<std::string> echo_of(const std::string& file) {
    std::string rule;
    for (int i = 0; i < 65; ++i) rule += "─";
    const std::string indent(9, ' ');
    std::vector<std::string> echo = {indent + "┌" + rule + "┐",
                                     indent + "│    KORVANT CONVERTER CONFIGURATION FILE  (place in your path)   │",
                                     indent + "└" + rule + "┘"};
    for (const std::string& line : lines_of(config::cp437_to_utf8(file))) {
        std::string shown = line.substr(0, line.find('\r'));
        shown.erase(shown.find_last_not_of(' ') + 1);
        if (shown.find('=') != std::string::npos && shown[0] != ';') echo.push_back(shown);
    }
    return echo;
}

// How the scenarios run korsetup: as it is, or under valgrind's memcheck, where any memory error
// or block lost for good fails the scenario.
enum class Run { plain, memcheck };
void PrintTo(Run run, std::ostream* out) { *out << (run == Run::memcheck ? "memcheck" : "plain"); }

class KorsetupTerminal : public ::testing::TestWithParam<Run> {
protected:
    void TearDown() override {
        if (!memcheck()) return;
        const std::vector<std::string> reports = testsupport::names_in(logs.path());
        EXPECT_FALSE(reports.empty()) << "korsetup did not run under memcheck";
        for (const std::string& name : reports) {
            const std::string report = testsupport::read_file(logs.file(name));
            EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
        }
    }
    bool memcheck() const { return GetParam() == Run::memcheck; }
    void start(int cols = 80, int rows = 25) {
        tmux = std::make_unique<TmuxSession>(testsupport::TmuxOptions{.cols = cols,
                                                                      .rows = rows,
                                                                      .cwd = dir.path(),
                                                                      .env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
                                                                      .wait_ms = memcheck() ? 60000 : 10000});
        ASSERT_TRUE(tmux->started());
        ASSERT_TRUE(tmux->save_modes());
    }
    // The command line of korsetup, under memcheck when the scenario runs that way; `wrap` puts
    // more around it (it stays outside valgrind).
    std::string korsetup(std::vector<std::string> (*wrap)(const std::vector<std::string>&) = nullptr) const {
        std::vector<std::string> argv = {testsupport::bin_path("korsetup")};
        if (memcheck()) argv = testsupport::under_memcheck(argv, logs.file("memcheck.%p.log"));
        return shell_line(wrap != nullptr ? wrap(argv) : argv);
    }
    // Starts korsetup and passes its introduction.
    void launch(const std::string& command_line) {
        tmux->run(command_line);
        ASSERT_TRUE(tmux->wait_for_text(kIntroduction)) << tmux->screen();
        tmux->send_keys({"Space"});
        ASSERT_TRUE(tmux->wait_for_text(kForm)) << tmux->screen();
    }
    void launch() { launch(korsetup()); }
    // Ends the form with Ctrl+Enter and waits for the question (keys sent before it would be thrown away).
    void ask() {
        tmux->send_keys({"C-j"});
        ASSERT_TRUE(tmux->wait_for_text(kQuestion)) << tmux->screen();
    }
    std::string file() const { return testsupport::read_file(dir.file("KORVANT.CFG")); }
    bool written() const { return testsupport::file_exists(dir.file("KORVANT.CFG")); }
    static std::string file_with_archiver(const char* archiver) {
        config::SetupSettings settings;
        std::strcpy(settings.archiver, archiver);
        return config::render_dos_layout(settings).file;
    }

    TempDir dir;
    TempDir logs;  // memcheck's reports, apart from what korsetup may write
    std::unique_ptr<TmuxSession> tmux;
};

// F10 at once writes the defaults; the echo stands alone on a cleared screen, and the shell goes on.
TEST_P(KorsetupTerminal, F10AtOnceEchoesOnAClearedScreen) {
    start();
    launch();
    tmux->send_keys({"F10"});
    ASSERT_EQ(tmux->wait_exit(), 0) << tmux->screen();
    EXPECT_EQ(file(), testsupport::golden_file("format", "dos_defaults.cfg"));

    // The blank first line of the echo has scrolled away under the exit marker and the prompt.
    std::vector<std::string> expected = echo_of(file());
    expected.push_back("[exit 2=0]");
    expected.push_back("$");
    EXPECT_EQ(lines_of(tmux->screen()), expected);
    EXPECT_TRUE(tmux->modes_unchanged());
}

// Typed over the fresh archiver field, then no at the question: the form comes back with it;
// a flag changed on the second pass, Enter accepts.
TEST_P(KorsetupTerminal, TheQuestionGivesTheFormBackAndEnterWrites) {
    start();
    launch();
    tmux->type("ARJ");
    tmux->send_keys({"Tab", "Down", "Down", "Down", "y"});  // PKZIP1, PKZIP2, SQUEEZE, then Strip comment
    ask();
    tmux->send_keys({"n"});
    ASSERT_TRUE(tmux->wait_for_text("All Files will be converted ARJ")) << tmux->screen();
    EXPECT_EQ(tmux->screen().find(kQuestion), std::string::npos);
    tmux->send_keys({"Tab", "n"});  // PKZIP1
    ask();
    tmux->send_keys({"Enter"});
    ASSERT_EQ(tmux->wait_exit(), 0) << tmux->screen();

    config::SetupSettings expected;
    std::strcpy(expected.archiver, "ARJ    ");
    std::strcpy(expected.strip_comment, "Y");
    std::strcpy(expected.convert_flag[0], "N");
    EXPECT_EQ(file(), config::render_dos_layout(expected).file);
    EXPECT_NE(tmux->screen().find("Archiver    =  ARJ"), std::string::npos);
    EXPECT_TRUE(tmux->modes_unchanged());
}

// A comment file name with blanks and a scanner digit, Enter through the rest to the question,
// Esc there (the form comes back), then the question again and Y.
TEST_P(KorsetupTerminal, EnterToTheQuestionAndEscBackToTheForm) {
    start();
    launch();
    for (int i = 0; i < 16; ++i) tmux->send_keys({"Tab"});  // to "Add your own comment file?"
    tmux->type("y\\MY DIR\\N 1");
    for (int i = 0; i < 5; ++i) tmux->send_keys({"Tab"});  // to "Scanner?"
    tmux->type("3");
    tmux->send_keys({"Enter", "Enter", "Enter", "Enter", "Enter"});  // past the last field
    ASSERT_TRUE(tmux->wait_for_text(kQuestion)) << tmux->screen();
    tmux->send_keys({"Escape"});
    ASSERT_TRUE(tmux->wait_for_text("Add your own comment file?  Y")) << tmux->screen();
    ask();
    tmux->send_keys({"Y"});
    ASSERT_EQ(tmux->wait_exit(), 0) << tmux->screen();

    config::SetupSettings expected;
    std::strcpy(expected.add_comment, "Y");
    std::strcpy(expected.comment_file, "\\MY DIR\\N 1");
    std::strcpy(expected.scanner, "3");
    EXPECT_EQ(file(), config::render_dos_layout(expected).file);
    EXPECT_NE(tmux->screen().find("\\MYDIR\\N1   =  comment file"), std::string::npos) << tmux->screen();
}

TEST_P(KorsetupTerminal, EscOnTheFirstPassWritesTheDefaults) {
    start();
    launch();
    tmux->type("ARJ");
    tmux->send_keys({"Escape"});
    ASSERT_EQ(tmux->wait_exit(), 0) << tmux->screen();
    EXPECT_EQ(file(), file_with_archiver("PKZIP2"));
}

// A key that arrives with the one that ends the form is gone before the question is asked.
TEST_P(KorsetupTerminal, AKeyTypedAheadOfTheQuestionIsThrownAway) {
    start();
    launch();
    tmux->type("LHA");
    tmux->send_keys({"C-j", "n"});
    ASSERT_TRUE(tmux->wait_for_text(kQuestion)) << tmux->screen();
    tmux->send_keys({"y"});
    ASSERT_EQ(tmux->wait_exit(), 0) << tmux->screen();
    EXPECT_EQ(file(), file_with_archiver("LHA    "));
}

TEST_P(KorsetupTerminal, CtrlCWritesNothingAndGivesTheTerminalBack) {
    start();
    launch();
    tmux->type("ARJ");
    tmux->send_keys({"C-c"});
    EXPECT_EQ(tmux->wait_exit(), 130) << tmux->screen();
    EXPECT_FALSE(written());
    EXPECT_EQ(tmux->screen().find(kForm), std::string::npos);
    EXPECT_TRUE(tmux->modes_unchanged());
}

TEST_P(KorsetupTerminal, ATerminalSmallerThan80x25IsRefused) {
    start(79, 25);
    tmux->run(korsetup());
    EXPECT_EQ(tmux->wait_exit(), 1) << tmux->screen();
    EXPECT_NE(tmux->screen().find("korsetup: Terminal too small: 79x25; at least 80x25 is needed."), std::string::npos)
        << tmux->screen();
    EXPECT_FALSE(written());
    EXPECT_TRUE(tmux->modes_unchanged());
}

TEST_P(KorsetupTerminal, OutputToAFileIsRefused) {
    start();
    tmux->run(korsetup() + " > " + dir.file("out"));
    EXPECT_EQ(tmux->wait_exit(), 1) << tmux->screen();
    EXPECT_NE(tmux->screen().find("korsetup: This program needs a terminal for its input and output."),
              std::string::npos);
    EXPECT_FALSE(written());
}

// The errors of writing come after the screens, on the cleared terminal. A file size limit comes
// with the shell's SIGXFSZ, which korsetup must not die of.
TEST_P(KorsetupTerminal, AFileThatCannotBeWrittenGives99AndNothingBehind) {
    using Wrap = std::vector<std::string> (*)(const std::vector<std::string>&);
    struct Case {
        const char* name;
        Wrap wrap;
        bool read_only;
        const char* message;
    };
    const Wrap no_room = [](const std::vector<std::string>& argv) { return testsupport::with_full_disk(argv); };
    const Wrap one_block = [](const std::vector<std::string>& argv) { return testsupport::with_full_disk(argv, 1); };
    for (const Case& c :
         {Case{"read-only directory", testsupport::without_root_override, true,
               "ERROR: Problems opening KORVANT.CFG: Permission denied"},
          Case{"ulimit -f 0", no_room, false, "ERROR: Problems writing KORVANT.CFG: File too large"},
          Case{"ulimit -f 1", one_block, false, "ERROR: Problems writing KORVANT.CFG: File too large"}}) {
        // valgrind cannot start where no file may grow: it writes files of its own.
        if (memcheck() && !c.read_only) continue;
        start();
        if (c.read_only) {
            ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        }
        launch(korsetup(c.wrap));
        tmux->send_keys({"F10"});
        EXPECT_EQ(tmux->wait_exit(), 99) << c.name << "\n" << tmux->screen();
        EXPECT_NE(tmux->screen().find(c.message), std::string::npos) << c.name << "\n" << tmux->screen();
        EXPECT_TRUE(testsupport::names_in(dir.path()).empty()) << c.name;
        chmod(dir.path().c_str(), 0755);
    }
}

INSTANTIATE_TEST_SUITE_P(Plain, KorsetupTerminal, ::testing::Values(Run::plain));
#ifndef KORVANT_SANITIZED
INSTANTIATE_TEST_SUITE_P(Memcheck, KorsetupTerminal, ::testing::Values(Run::memcheck));
#endif

}  // namespace
