// The korsetup program without a terminal, in a directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::names_in;
using testsupport::run_process;
using testsupport::TempDir;

// The whole of standard output, compared for equality, so the blank lines around the message count
// as well.
const std::string kExists = "\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n";

// The fixed locale matters because main takes the locale from the environment to choose how the
// echo is shown.
testsupport::ProcessResult korsetup(const TempDir& dir) {
    return run_process({testsupport::bin_path("korsetup")}, {.cwd = dir.path(), .env = {"LC_ALL=C", "TERM=xterm"}});
}

// The refusal comes first, so it needs no terminal and keeps its own message.
TEST(Korsetup, AnExistingFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    testsupport::write_file(dir.file("KORVANT.CFG"), "edited by hand\r\n");
    const auto r = korsetup(dir);
    // Code 1 also stands for a missing terminal, so the two streams are what tell the refusal
    // apart.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kExists);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "edited by hand\r\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

// Writing through a dangling link would create a file somewhere else.
TEST(Korsetup, ALinkNamedKorvantCfgCountsAsAnExistingFile) {
    TempDir dir;
    // The target is relative to the directory and is never made, so a check that followed the link
    // would find no file.
    ASSERT_EQ(symlink("elsewhere.cfg", dir.file("KORVANT.CFG").c_str()), 0);
    const auto r = korsetup(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kExists);
    EXPECT_FALSE(testsupport::file_exists(dir.file("elsewhere.cfg")));
}

TEST(Korsetup, WithoutATerminalItSaysSoAndWritesNothing) {
    TempDir dir;
    const auto r = korsetup(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    // main puts the program name before the error text from ncurses_start; standard output stays
    // empty because the screens' nonzero code ends the run before the echo.
    EXPECT_EQ(r.err, "korsetup: This program needs a terminal for its input and output.\n");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// Its command line answers before anything else happens: no terminal is looked for (there is
// none here), and a KORVANT.CFG in the directory changes nothing.
TEST(Korsetup, HelpAndVersionAnswerAndAnythingElseIsRefusedBeforeTheScreen) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out_holds;  // empty: nothing on standard output
        std::string err;
    };
    const std::string refused = "\nUsage: korsetup [--help | --version]\n";
    // With "--help extra" the first argument is known, so main names the second one as wrong. An
    // empty argument still counts as an argument: it is refused and shown as "" instead of
    // starting the screens.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: korsetup [--help | --version]\n", ""},
        {{"-h"}, 0, "F10", ""},
        {{"--version"}, 0, "korsetup 1.0.0\nCopyright (c) 2026 the KORVANT maintainers\nMIT licence", ""},
        {{"--bogus"}, 2, "", "korsetup: unknown argument \"--bogus\"" + refused},
        {{"KORVANT.CFG"}, 2, "", "korsetup: unknown argument \"KORVANT.CFG\"" + refused},
        {{"--help", "extra"}, 2, "", "korsetup: unknown argument \"extra\"" + refused},
        {{"--"}, 2, "", "korsetup: unknown argument \"--\"" + refused},
        {{""}, 2, "", "korsetup: unknown argument \"\"" + refused},
    };
    // The same cases run with and without the file, and the expected code and output do not depend
    // on it.
    for (const bool file_there : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args) + (file_there ? " beside KORVANT.CFG" : ""));
            // A new directory for each case, so nothing an earlier one left can affect the list of
            // names.
            TempDir dir;
            if (file_there) testsupport::write_file(dir.file("KORVANT.CFG"), "mine\r\n");
            std::vector<std::string> argv = {testsupport::bin_path("korsetup")};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const auto r = run_process(argv, {.cwd = dir.path(), .env = {"LC_ALL=C", "TERM=xterm"}});
            EXPECT_EQ(r.exit_code, c.exit_code);
            // An empty string is found in any text, so this case needs its own comparison to prove
            // that nothing was printed.
            if (c.out_holds.empty())
                EXPECT_EQ(r.out, "");
            else
                EXPECT_NE(r.out.find(c.out_holds), std::string::npos) << r.out;
            EXPECT_EQ(r.err, c.err);
            // A file that was there must still be alone, and an empty directory must stay empty.
            EXPECT_EQ(names_in(dir.path()),
                      file_there ? std::vector<std::string>{"KORVANT.CFG"} : std::vector<std::string>{});
        }
    }
}

}  // namespace
