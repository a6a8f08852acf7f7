// The flow around the screens, with stand-ins for the screens.
#include "korsetup/flow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/journal.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// What a run left behind: the exit code and all the bytes sent to FlowOptions::out.
struct Outcome {
    int code;
    std::string out;
};

struct Stage {
    std::string dir;
    int result = 0;
    void (*edit)(const Stage&, config::SetupSettings&) = nullptr;
    bool utf8_terminal = false;
    std::FILE* out = nullptr;
    bool cleared = false;
    bool printed_before_clear = false;
};

// The edit comes before the return, so changes to the settings or the directory are in place when
// run_korsetup goes on.
int run_screens(config::SetupSettings& settings, void* context) {
    auto& stage = *static_cast<Stage*>(context);
    if (stage.edit) stage.edit(stage, settings);
    return stage.result;
}

void clear_screen(void* context) {
    auto& stage = *static_cast<Stage*>(context);
    stage.cleared = true;
    // The stream starts at position 0, so any other position means that text was printed before
    // the clear.
    stage.printed_before_clear = std::ftell(stage.out) != 0;
}

// Passes the Stage by address as the context, so what the callbacks note is there for the test to
// read afterwards.
Outcome run(Stage& stage) {
    char* buffer = nullptr;
    std::size_t length = 0;
    stage.out = open_memstream(&buffer, &length);
    const korsetup::Screens screens{run_screens, clear_screen, &stage};
    const int code =
        korsetup::run_korsetup(screens, {.dir = stage.dir, .out = stage.out, .utf8_terminal = stage.utf8_terminal});
    // open_memstream brings buffer and length up to date on a flush or close, so the stream is
    // closed before they are read. The buffer then belongs to the caller and is freed once copied.
    std::fclose(stage.out);
    Outcome outcome{code, std::string(buffer, length)};
    std::free(buffer);
    return outcome;
}

TEST(Flow, WritesWhatTheScreensLeftAndClearsBeforeTheEcho) {
    TempDir dir;
    Stage stage{.dir = dir.path()};
    stage.edit = [](const Stage&, config::SetupSettings& s) {
        // Seven characters with the padding, which the expected Archiver line below keeps.
        std::strcpy(s.archiver, "ARJ    ");
        std::strcpy(s.keep_log, "N");
        // The flags run down the columns of the grid: PKZIP1, PKZIP2, SQUEEZE, ARJ, PAK, then ICE
        // at index 5.
        std::strcpy(s.convert_flag[5], "Y");  // ICE
    };
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(stage.cleared);
    EXPECT_FALSE(stage.printed_before_clear);
    const std::string file = testsupport::read_file(dir.file("KORVANT.CFG"));
    for (const char* line :
         {"\r\nArchiver    =  ARJ    \r\n", "\r\nICE         =  convert\r\n", "\r\nno          =  create log file\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    // The echo ends its lines with \n alone; with the file's \r\n this search would fail.
    EXPECT_NE(outcome.out.find("\nICE         =  convert\n"), std::string::npos);
}

// The echo's banner is the file's box: raw code page 437 bytes unless the terminal takes UTF-8,
// while the file keeps its own bytes either way.
TEST(Flow, TheBannerIsDecodedOnlyForAUtf8Terminal) {
    for (const bool utf8 : {false, true}) {
        TempDir dir;
        Stage stage{.dir = dir.path(), .utf8_terminal = utf8};
        const auto outcome = run(stage);
        ASSERT_EQ(outcome.code, 0) << utf8;
        const std::string indent = "\n         ";
        EXPECT_TRUE(outcome.out.starts_with(indent + (utf8 ? "┌─" : "\xDA\xC4"))) << utf8;
        // The other encoding must be absent too, so a banner printed in both forms would fail.
        EXPECT_EQ(outcome.out.find(utf8 ? "\xDA" : "┌"), std::string::npos) << utf8;
        const std::string file = testsupport::read_file(dir.file("KORVANT.CFG"));
        EXPECT_NE(file.find("\xDA\xC4"), std::string::npos) << utf8;
        EXPECT_EQ(file.find("┌"), std::string::npos) << utf8;
    }
}

TEST(Flow, ScreensThatEndTheProgramLeaveNoFileAndNoOutput) {
    TempDir dir;
    // A nonzero result from the screens becomes the exit code and stops the run before the clear
    // and the write.
    Stage stage{.dir = dir.path(), .result = 1};
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(stage.cleared);
    EXPECT_TRUE(testsupport::names_in(dir.path()).empty());
}

// The user may sit in the form for a while; a file made meanwhile by someone else is kept.
TEST(Flow, AFileThatAppearsWhileTheScreensRunIsKept) {
    TempDir dir;
    Stage stage{.dir = dir.path()};
    stage.edit = [](const Stage& st, config::SetupSettings&) {
        // Runs inside the screens callback, so the directory was still empty when run_korsetup
        // started and the file is there when it comes to write.
        testsupport::write_file(st.dir + "/KORVANT.CFG", "theirs");
    };
    const auto outcome = run(stage);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(
        outcome.out.ends_with("\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n"));
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "theirs");
    // The single name also shows that no helper file stays behind.
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

// A KORVANT.CFG that another program was killed while writing in place is put back from its
// journal before korsetup looks: it then exists, as it did, and is refused.
TEST(Flow, AFileAStoppedWriterLeftIsPutBackBeforeTheCheck) {
    TempDir dir;
    const std::string path = dir.file("KORVANT.CFG");
    testsupport::write_file(path, "theirs");
    {
        // The journal is opened while the file still holds "theirs", and the write then goes over
        // it in place. The block drops both objects before korsetup runs.
        const files::Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
        files::Journal kept;
        ASSERT_TRUE(files::open_journal(fd, path, path, kept, nullptr));
        // Twelve bytes over a file of six, so putting it back must also shorten it; the comparison
        // at the end would catch a leftover tail.
        ASSERT_EQ(::pwrite(fd.get(), "HALF WRITTEN", 12, 0), 12);
    }
    std::vector<std::string> notices;
    files::set_notice_sink([&notices](const std::string& notice) { notices.push_back(notice); });
    Stage stage{.dir = dir.path()};
    const auto outcome = run(stage);
    // The sink is shared state and its lambda refers to the local `notices`, so it is removed
    // before the vector goes away.
    files::set_notice_sink(nullptr);
    EXPECT_EQ(outcome.code, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with(path + ": a write to it was cut short; its old content is back")) << notices[0];
    EXPECT_EQ(testsupport::read_file(path), "theirs");
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

}  // namespace
