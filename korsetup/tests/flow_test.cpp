// The flow around the screens, with stand-ins for the screens.
#include "korsetup/flow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

struct Outcome {
    int code;
    std::string out;
};

struct Stage {
    std::string dir;
    int result = 0;
    void (*edit)(const Stage&, config::SetupSettings&) = nullptr;
    std::FILE* out = nullptr;
    bool cleared = false;
    bool printed_before_clear = false;
};

int run_screens(config::SetupSettings& settings, void* context) {
    auto& stage = *static_cast<Stage*>(context);
    if (stage.edit) stage.edit(stage, settings);
    return stage.result;
}

void clear_screen(void* context) {
    auto& stage = *static_cast<Stage*>(context);
    stage.cleared = true;
    stage.printed_before_clear = std::ftell(stage.out) != 0;
}

Outcome run(Stage& stage) {
    char* buffer = nullptr;
    std::size_t length = 0;
    stage.out = open_memstream(&buffer, &length);
    const korsetup::Screens screens{run_screens, clear_screen, &stage};
    const int code = korsetup::run_korsetup(screens, {.dir = stage.dir, .out = stage.out});
    std::fclose(stage.out);
    Outcome outcome{code, std::string(buffer, length)};
    std::free(buffer);
    return outcome;
}

std::size_t entries(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(Flow, WritesWhatTheScreensLeftAndClearsBeforeTheEcho) {
    TempDir dir;
    Stage stage{.dir = dir.path()};
    stage.edit = [](const Stage&, config::SetupSettings& s) {
        std::strcpy(s.archiver, "ARJ    ");
        std::strcpy(s.keep_log, "N");
        std::strcpy(s.convert_flag[5], "Y");  // ICE
    };
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(stage.cleared);
    EXPECT_FALSE(stage.printed_before_clear);
    const std::string file = testsupport::read_file(dir.file("KORVANT.CFG"));
    for (const char* line : {"\r\nArchiver    =  ARJ    \r\n", "\r\nICE         =  convert\r\n",
                             "\r\nno          =  create log file\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    EXPECT_NE(outcome.out.find("\nICE         =  convert\n"), std::string::npos);
}

TEST(Flow, ScreensThatEndTheProgramLeaveNoFileAndNoOutput) {
    TempDir dir;
    Stage stage{.dir = dir.path(), .result = 1};
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(stage.cleared);
    EXPECT_EQ(entries(dir.path()), 0u);
}

// The user may sit in the form for a while; a file made meanwhile by someone else is kept.
TEST(Flow, AFileThatAppearsWhileTheScreensRunIsKept) {
    TempDir dir;
    Stage stage{.dir = dir.path()};
    stage.edit = [](const Stage& st, config::SetupSettings&) { testsupport::write_file(st.dir + "/KORVANT.CFG", "theirs"); };
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(outcome.out.ends_with(
        "\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n"));
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "theirs");
    EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
