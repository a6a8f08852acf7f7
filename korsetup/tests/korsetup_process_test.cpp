// The korsetup program without a terminal, in a directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>


#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::names_in;
using testsupport::run_process;
using testsupport::TempDir;

const std::string kExists = "\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n";

testsupport::ProcessResult korsetup(const TempDir& dir) {
    return run_process({testsupport::bin_path("korsetup")}, {.cwd = dir.path(), .env = {"LC_ALL=C", "TERM=xterm"}});
}

// The refusal comes first, so it needs no terminal and keeps its own message.
TEST(Korsetup, AnExistingFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    testsupport::write_file(dir.file("KORVANT.CFG"), "edited by hand\r\n");
    const auto r = korsetup(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kExists);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "edited by hand\r\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

// Writing through a dangling link would create a file somewhere else.
TEST(Korsetup, ALinkNamedKorvantCfgCountsAsAnExistingFile) {
    TempDir dir;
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
    EXPECT_EQ(r.err, "korsetup: This program needs a terminal for its input and output.\n");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

}  // namespace
