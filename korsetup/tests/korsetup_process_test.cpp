// The korsetup program as a user runs it, in a directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/cp437.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::run_process;
using testsupport::TempDir;

const std::string kExists = "\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n";

std::string golden() { return testsupport::read_file(std::string(CONFIG_GOLDEN_DIR) + "/dos_defaults.cfg"); }

// Banner, then every setting line of the golden file, as code page 437 bytes.
std::string expected_echo() {
    const std::string indent(9, ' ');
    std::string out = "\n" + indent + "\xDA" + std::string(65, '\xC4') + "\xBF" +
                      "\n" + indent + "\xB3    KORVANT CONVERTER CONFIGURATION FILE  (place in your path)   \xB3" +
                      "\n" + indent + "\xC0" + std::string(65, '\xC4') + "\xD9";
    const std::string file = golden();
    for (std::size_t start = 2, end; start < file.size(); start = end + 2) {
        end = std::min(file.find("\r\n", start), file.size());
        const std::string line = file.substr(start, end - start);
        if (line.find('=') != std::string::npos && line[0] != ';') out += "\n" + line;
    }
    return out + "\n";
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
}

testsupport::ProcessResult korsetup(const TempDir& dir, const std::string& locale = "C") {
    return run_process({testsupport::bin_path("korsetup")}, {.cwd = dir.path(), .env = {"LC_ALL=" + locale}});
}

TEST(Korsetup, WritesTheDefaultsAndEchoesTheirSettingLinesUnderTheBanner) {
    struct Case { const char* locale; bool utf8; };
    for (const Case c : {Case{"C", false}, Case{"C.UTF-8", true}}) {
        TempDir dir;
        const auto r = korsetup(dir, c.locale);
        EXPECT_EQ(r.exit_code, 0) << c.locale;
        EXPECT_EQ(r.out, c.utf8 ? config::cp437_to_utf8(expected_echo()) : expected_echo()) << c.locale;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), golden()) << "the file stays code page 437";
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
    }
}

TEST(Korsetup, ASecondRunRefusesAndLeavesTheFileAsItWas) {
    TempDir dir;
    ASSERT_EQ(korsetup(dir).exit_code, 0);
    testsupport::write_file(dir.file("KORVANT.CFG"), "edited by hand\r\n");
    const auto r = korsetup(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kExists);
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

TEST(Korsetup, ADirectoryItCannotWriteInGives99AndNothingBehind) {
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const auto r = run_process(testsupport::without_root_override({testsupport::bin_path("korsetup")}),
                               {.cwd = dir.path(), .env = {"LC_ALL=C"}});
    EXPECT_EQ(r.exit_code, 99) << r.err;
    EXPECT_EQ(r.out, "\nERROR: Problems opening KORVANT.CFG\n");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(Korsetup, AFullDiskGives99AndNoPartialFile) {
    TempDir dir;
    const auto r = run_process(testsupport::with_full_disk({testsupport::bin_path("korsetup")}),
                               {.cwd = dir.path(), .env = {"LC_ALL=C"}});
    EXPECT_EQ(r.exit_code, 99) << r.err;
    EXPECT_EQ(r.out, expected_echo() + "\nERROR: Problems writing KORVANT.CFG: File too large\n");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

}  // namespace
