// The terminal back end in a real terminal: the demo driver runs in a tmux pane, and the tests
// read the pane back with and without its colours.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace textwin {
namespace {

using testsupport::TempDir;
using testsupport::TmuxSession;

// Whether text sets an SGR colour other than the defaults (39, 49): 30-38, 40-48, 90-97, 100-107.
bool has_colour_code(const std::string& text) {
    // Visits each ESC [ and reads its parameters one by one. For ESC [ 1;44 m it passes over 1 and
    // returns true at 44.
    for (auto at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
        // Sequences that end in another letter are not about looks, and one cut off at the end of
        // the text has no final byte to judge.
        if (end == std::string::npos || text[end] != 'm') continue;
        std::size_t p = at + 2;
        while (p < end) {
            const std::size_t stop = std::min(text.find(';', p), end);
            // An empty parameter counts as 0, as terminals read it, and this also keeps std::stoi
            // from throwing on an empty string.
            const int code = stop > p ? std::stoi(text.substr(p, stop - p)) : 0;
            // 49 lies outside the first range and 39 is taken out of it, so a return to the
            // default colours does not count.
            if ((code >= 30 && code <= 48 && code != 39) || (code >= 90 && code <= 107)) return true;
            p = stop + 1;
        }
    }
    return false;
}

// Runs the demo driver in a pane of its own for each test. start() has to come first, as the other
// helpers use the session it creates. The driver moves on by one stage for each Space and names
// the stage in the bottom row, which is how a test knows that the screen is ready to be read.
class RealTerminal : public ::testing::Test {
protected:
    // A pane of the given size with a UTF-8 locale unless `env` says otherwise.
    void start(std::vector<std::string> env = {}, int cols = 80, int rows = 25) {
        env.insert(env.begin(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        // Calling start() again replaces the session, which lets one test go through several pane
        // sizes or locales.
        tmux = std::make_unique<TmuxSession>(
            testsupport::TmuxOptions{.cols = cols, .rows = rows, .cwd = dir.path(), .env = env});
        ASSERT_TRUE(tmux->started());
    }
    // options is appended as it is, so it must begin with a space, as " --exit-with-windows" does.
    std::string driver(const std::string& options = "") {
        return std::string(TEXTWIN_DEMO_DRIVER) + " --pid " + dir.file("pid") + options;
    }
    // The driver leaves its process id in this file. Tests read it after a stage has shown, when
    // the driver is known to be running; std::stoi would throw on an empty file.
    pid_t driver_pid() { return static_cast<pid_t>(std::stoi(testsupport::read_file(dir.file("pid")))); }

    // The screen without its bottom row, where the driver names its stage.
    std::string above_status(bool escapes) {
        const std::string s = tmux->screen(escapes);
        std::size_t end = 0;
        // Steps from newline to newline until the 24th, which ends the row above the status. The
        // first search starts at 0 and later ones just past the newline found before. With fewer
        // newlines, end becomes npos and the whole text is returned.
        for (int row = 0; row < 24 && end != std::string::npos; ++row) end = s.find('\n', end + (row ? 1 : 0));
        return s.substr(0, end);
    }
    // Presses a key and waits for the driver's next stage.
    void step(const char* stage) {
        // Waiting for the stage name matters: a screen read right after the key could still show
        // the stage before.
        tmux->send_keys({"Space"});
        ASSERT_TRUE(tmux->wait_for_text(stage)) << tmux->screen();
    }
    bool shows_full_screen() { return tmux->screen().find("░") != std::string::npos; }

    // Declared before tmux, so the session is destroyed first, while the directory it was started
    // in still exists.
    TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(RealTerminal, TwoShadowedWindowsAppearAndClosingRestoresTheScreen) {
    start();
    tmux->run(driver());
    ASSERT_TRUE(tmux->wait_for_text("stage 0")) << tmux->screen();
    // Each state is kept twice, as text and with escapes, so that after the windows close a wrong
    // colour is noticed even where the characters are right.
    const std::string background = above_status(false);
    const std::string background_colours = above_status(true);
    step("stage 1");
    const std::string one = above_status(false);
    const std::string one_colours = above_status(true);
    step("stage 2");

    const std::string two = tmux->screen();
    for (const char* part :
         {"░░░░╔═════════════First window══════════════╗░░░", "░░░░║Plain, yellow on red, plain.           ║░░░",
          "║  ■ ≡ ß ", "┌─Second──────", "│ Is this information correct? Y        │", "└── bottom ───", "╚════"})
        EXPECT_NE(two.find(part), std::string::npos) << part << "\n" << two;
    const std::string colours = tmux->screen(true);
    // These escapes are written by tmux when it reads the pane back, not by the driver. That is
    // why 93 and 41 stand in separate sequences below, although the writer would join them.
    EXPECT_NE(colours.find("\x1b[93mFirst window\x1b[96m"), std::string::npos) << "yellow title on the cyan border";
    EXPECT_NE(colours.find("\x1b[93m\x1b[41myellow on red"), std::string::npos) << colours;
    EXPECT_NE(colours.find("\x1b[90m\x1b[40m░░"), std::string::npos) << "the dark grey shadow";
    // The pair is row, then column: 61 could not be a row in a pane of 25.
    EXPECT_EQ(tmux->cursor(), std::make_pair(10, 61)) << "on the Y of the question";

    // The windows close in reverse order, so stage 3 must equal stage 1 and stage 4 must equal
    // stage 0.
    step("stage 3");
    EXPECT_EQ(above_status(false), one);
    EXPECT_EQ(above_status(true), one_colours);
    step("stage 4");
    EXPECT_EQ(above_status(false), background);
    EXPECT_EQ(above_status(true), background_colours);
    tmux->send_keys({"Space"});
    EXPECT_EQ(tmux->wait_exit(), 0);
    EXPECT_FALSE(shows_full_screen()) << tmux->screen();
}

TEST_F(RealTerminal, ATerminalThatCannotServeIsRefusedBeforeAnythingIsDrawn) {
    struct Case {
        const char* setting;
        int cols, rows;
        const char* message;
    };
    // The first two cases are one column and one row too small. The TERM settings end in a space
    // because they are put straight in front of the command, where the shell applies them to that
    // command alone.
    const std::vector<Case> cases = {
        {"", 79, 25, "at least 80x25 is needed"},
        {"", 80, 24, "at least 80x25 is needed"},
        {"TERM=nonesuch ", 80, 25, "The terminal type \"nonesuch\" is not known."},
        {"TERM=dumb ", 80, 25, "The terminal cannot place its cursor."},
    };
    for (const Case& c : cases) {
        start({}, c.cols, c.rows);
        tmux->run(c.setting + driver());
        // Exit code 2 tells a refusal from a normal end, which gives 0.
        EXPECT_EQ(tmux->wait_exit(), 2) << c.setting << c.cols << "x" << c.rows;
        EXPECT_TRUE(tmux->wait_for_text(c.message, 2000)) << tmux->screen();
        EXPECT_FALSE(shows_full_screen()) << c.setting;
    }
}

TEST_F(RealTerminal, TheTerminalIsGivenBackOnEveryWayOut) {
    struct Case {
        const char* name;
        int signal;  // 0: the program ends itself with windows open
        int exit_code;
    };
    // A shell reports a program killed by a signal as 128 plus the signal's number, so SIGINT, 2,
    // gives 130. The expected codes therefore also show that the driver ends the way its parent
    // expects after a signal.
    const std::vector<Case> cases = {
        {"exit", 0, 3},
        {"SIGINT", SIGINT, 128 + SIGINT},
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", SIGHUP, 128 + SIGHUP},
        {"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
    };
    start();
    // Taken once, before the first driver runs, and compared after each case. All cases share this
    // pane, so modes left wrong by one would show at once.
    ASSERT_TRUE(tmux->save_modes());
    for (const Case& c : cases) {
        // Through sh -c: an interactive shell drops the rest of a command line whose program died
        // of SIGINT, and with it the exit code this test reads.
        tmux->run("sh -c '" + driver(" --exit-with-windows") + "'");
        ASSERT_TRUE(tmux->wait_for_text("stage 0")) << c.name;
        // Both windows have to be open when the program ends, as the way out is tested from the
        // middle of its work.
        step("stage 1");
        step("stage 2");
        if (c.signal == 0)
            tmux->send_keys({"Space"});
        else
            kill(driver_pid(), c.signal);
        EXPECT_EQ(tmux->wait_exit(), c.exit_code) << c.name;
        EXPECT_FALSE(shows_full_screen()) << c.name << "\n" << tmux->screen();
        EXPECT_TRUE(tmux->modes_unchanged()) << c.name;
    }
}

TEST_F(RealTerminal, ASignalTheProgramIgnoresStaysIgnored) {
    start();
    // An ignored signal stays ignored across exec, so the driver starts with SIGHUP ignored. exec
    // also puts it in place of the sh process, and the double quotes outside let the empty ''
    // reach the trap.
    tmux->run("sh -c \"trap '' HUP; exec " + driver() + "\"");
    ASSERT_TRUE(tmux->wait_for_text("stage 0")) << tmux->screen();
    kill(driver_pid(), SIGHUP);
    // Going through the remaining stages shows that the program survived the signal; had it died,
    // the exit code would be 129 instead of 0.
    for (const char* stage : {"stage 1", "stage 2", "stage 3", "stage 4"}) step(stage);
    tmux->send_keys({"Space"});
    EXPECT_EQ(tmux->wait_exit(), 0);
}

TEST_F(RealTerminal, StoppedItGivesTheTerminalBackAndContinuedItRedrawsEverything) {
    start();
    ASSERT_TRUE(tmux->save_modes());
    // Entered at the interactive shell, whose job control has to notice the stop and later bring
    // the job back with fg.
    tmux->type(driver());
    tmux->send_keys({"Enter"});
    ASSERT_TRUE(tmux->wait_for_text("stage 0"));
    step("stage 1");
    const std::string one = above_status(true);

    kill(driver_pid(), SIGTSTP);
    // The shell prints this once it has the terminal again, so the checks that follow do not run
    // too early.
    ASSERT_TRUE(tmux->wait_for_text("Stopped")) << tmux->screen();
    EXPECT_FALSE(shows_full_screen());
    EXPECT_TRUE(tmux->modes_unchanged());

    tmux->run("fg");
    // No key has been sent since the stop, so the stage name can come back just by a redraw.
    ASSERT_TRUE(tmux->wait_for_text("stage 1")) << tmux->screen();
    EXPECT_EQ(above_status(true), one);
    for (const char* stage : {"stage 2", "stage 3", "stage 4"}) step(stage);
    tmux->send_keys({"Space"});
    EXPECT_EQ(tmux->wait_exit(), 0);
    EXPECT_TRUE(tmux->modes_unchanged());
}

TEST_F(RealTerminal, AResizeRedrawsTheWholeScreen) {
    start();
    tmux->run(driver());
    ASSERT_TRUE(tmux->wait_for_text("stage 0"));
    step("stage 1");
    step("stage 2");
    const std::string two = tmux->screen(true);
    // Wipes the pane behind the driver's back. The driver still takes its cells as shown, so an
    // update of changed cells alone would leave the pane empty.
    tmux->reset();
    ASSERT_FALSE(shows_full_screen()) << "the reset wipes the pane";
    // Going one column narrower and back gives the driver size changes to react to, and ends at
    // the size at which the wanted screen was read.
    tmux->resize(79, 25);
    tmux->resize(80, 25);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The redraw brings no new stage name to wait for, so the screen is polled until it matches or
    // ten seconds are over.
    while (tmux->screen(true) != two && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(tmux->screen(true), two);
    for (const char* stage : {"stage 3", "stage 4"}) step(stage);
    tmux->send_keys({"Space"});
    EXPECT_EQ(tmux->wait_exit(), 0);
}

TEST_F(RealTerminal, WithoutColoursTheMonochromeAttributesApply) {
    // Two ways to lose colour: the user's wish in NO_COLOR, and a terminal type whose description
    // has none.
    for (const char* setting : {"NO_COLOR=1", "TERM=vt100"}) {
        start();
        tmux->run(std::string(setting) + " " + driver());
        ASSERT_TRUE(tmux->wait_for_text("stage 0")) << setting;
        step("stage 1");
        step("stage 2");
        const std::string colours = tmux->screen(true);
        EXPECT_FALSE(has_colour_code(colours)) << setting << ": a colour in\n" << colours;
        // Without colours, reverse video has to set the window apart from its background.
        EXPECT_NE(colours.find("\x1b[7m"), std::string::npos) << setting << ": the cyan window in reverse video";
        EXPECT_NE(tmux->screen().find("Is this information correct? Y"), std::string::npos) << setting;
        for (const char* stage : {"stage 3", "stage 4"}) step(stage);
        tmux->send_keys({"Space"});
        EXPECT_EQ(tmux->wait_exit(), 0) << setting;
    }
}

TEST_F(RealTerminal, WithoutUtf8TheLineDrawingSetAndAsciiStandIn) {
    // xterm's description: tmux's own ignores the line-drawing shift outside UTF-8.
    start({"LANG=C", "LC_ALL=C"});
    tmux->run("TERM=xterm-256color " + driver());
    ASSERT_TRUE(tmux->wait_for_text("stage 0"));
    step("stage 1");
    // tmux reads line-drawing cells back as their letters, between SO and SI with escapes.
    const std::string one = tmux->screen();
    // l, q, k and x are the letters for the upper left corner, the horizontal line, the upper
    // right corner and the vertical line.
    EXPECT_NE(one.find("lqqqqqqqqqqqqqFirst windowqqqqqqqqqqqqqqk"), std::string::npos) << one;
    EXPECT_NE(one.find("xPlain, yellow on red, plain.           x"), std::string::npos) << one;
    EXPECT_NE(one.find("x  ~ = B "), std::string::npos) << "■ from the set, ≡ and ß in ASCII\n" << one;
    // 0x0E is SO, the shift into the line-drawing set. Without it the letters above could be plain
    // text.
    EXPECT_NE(tmux->screen(true).find('\x0e'), std::string::npos) << "the line-drawing set is used";
    EXPECT_EQ(one.find("╔"), std::string::npos);
    for (const char* stage : {"stage 2", "stage 3", "stage 4"}) step(stage);
    tmux->send_keys({"Space"});
    EXPECT_EQ(tmux->wait_exit(), 0);
}

}  // namespace
}  // namespace textwin
