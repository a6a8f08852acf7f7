#include "editor/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/archivers.h"
#include "editor/tests/model_helpers.h"
#include "tests/support/temp_dir.h"

namespace editor {
namespace {

std::size_t flag_index(const bool EditorSettings::*member) {
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        if (kFlags[i].member == member) return i;
    }
    ADD_FAILURE() << "not a flag";
    return 0;
}

// Read Config of bytes written to a file first.
ReadStatus read_file_into(Editor& editor, const testsupport::TempDir& dir, const std::string& bytes) {
    testsupport::write_file(dir.file("in.cfg"), bytes);
    return read_config(editor, dir.file("in.cfg"), {}, {});
}

TEST(Editor, StartUp) {
    const Editor editor = start_editor();
    EXPECT_EQ(editor.settings, EditorSettings{});
    EXPECT_EQ(editor.settings.config_path, "C:\\KORVANT.CFG");
    EXPECT_TRUE(editor.settings.fresh);
    EXPECT_EQ(editor.page1, Page1State{});
    EXPECT_FALSE(editor.page2);
}

TEST(Editor, NextPageWithEmptyBoxesPutsTheDefaultNamesIntoTheModelOnly) {
    Editor editor = start_editor();
    next_page(editor);
    EXPECT_EQ(editor.settings.log_path, "C:\\KORVANT.LOG");
    EXPECT_EQ(editor.settings.comment_path, "C:\\COMMENT.1");
    EXPECT_EQ(editor.page1.log_file, "");
    EXPECT_EQ(editor.page1.comment_file, "");
}

TEST(Editor, NextPageTakesTextsAsTheyAreBlanksIncluded) {
    Editor editor = start_editor();
    editor.page1.log_file = "   ";
    editor.page1.comment_file = " c:\\x.cmt ";
    next_page(editor);
    EXPECT_EQ(editor.settings.log_path, "   ");
    EXPECT_EQ(editor.settings.comment_path, " c:\\x.cmt ");
}

TEST(Editor, NextPageTakesEveryCheckBox) {
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        Editor editor = start_editor();
        editor.page1.checked[i] = true;
        next_page(editor);
        for (std::size_t j = 0; j < kFlagCount; ++j) EXPECT_EQ(editor.settings.*kFlags[j].member, i == j) << i << j;
    }
}

TEST(Editor, UncheckingAfterGoingBackClearsTheFlag) {
    Editor editor = start_editor();
    const std::size_t recurse = flag_index(&EditorSettings::recurse);
    editor.page1.checked[recurse] = true;
    next_page(editor);
    EXPECT_TRUE(editor.settings.recurse);
    editor.page1.checked[recurse] = false;  // Back - Page 1, then uncheck
    next_page(editor);
    EXPECT_FALSE(editor.settings.recurse);
}

TEST(Editor, FirstPage2WithoutAReadShowsTheFourDefaultFormats) {
    Editor editor = start_editor();
    next_page(editor);
    ASSERT_TRUE(editor.page2);
    EXPECT_EQ(editor.page2->selected, 0);
    EXPECT_EQ(editor.page2->checked, archiver_set({kPkzip2, kPkzip1, kArj, kLha}));
}

TEST(Editor, FirstPage2AfterAReadShowsWhatWasRead) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    read_file_into(editor, dir, "RAR         =  Archiver\r\nPKZIP2      =  convert\r\nARJ         =  convert\r\n");
    next_page(editor);
    ASSERT_TRUE(editor.page2);
    EXPECT_EQ(editor.page2->selected, kRar);
    EXPECT_EQ(editor.page2->checked, archiver_set({kPkzip2, kArj}));
}

TEST(Editor, Page2AddsTheReadFormatsToTheDefaultsWhileFresh) {
    EditorSettings s;
    s.convert[archiver_index(kZoo)] = true;
    s.archiver = kArc6;
    const Page2State page = show_on_page_2(s);
    EXPECT_EQ(page.checked, archiver_set({kPkzip2, kPkzip1, kArj, kLha, kZoo}));
    EXPECT_EQ(page.selected, kArc6);
    s.archiver = 7;  // not an archiver code
    EXPECT_EQ(show_on_page_2(s).selected, 0);
}

TEST(Editor, ReadingAfterPage2WasShownLeavesPage2AsItWas) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    next_page(editor);
    const Page2State shown = *editor.page2;
    read_file_into(editor, dir, "RAR         =  Archiver\r\nZOO         =  convert\r\n");
    next_page(editor);
    EXPECT_EQ(*editor.page2, shown);
    EXPECT_EQ(editor.settings.archiver, kRar);
}

TEST(Editor, ReadConfigShowsTheModelOnPage1) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    editor.page1.checked[flag_index(&EditorSettings::use_log)] = true;  // not in the model: overwritten
    editor.page1.log_file = "typed";
    ASSERT_EQ(read_file_into(editor, dir, " YES        =  Delete Files\r\nc:\\a.cmt      = comment file\r\n"),
              ReadStatus::read);
    Page1State expected;
    expected.checked[flag_index(&EditorSettings::delete_files)] = true;
    expected.comment_file = "C:\\A.CMT";
    EXPECT_EQ(editor.page1, expected);
    EXPECT_FALSE(editor.settings.fresh);
    EXPECT_EQ(editor.settings.config_path, dir.file("in.cfg"));
}

TEST(Editor, ReadConfigOfAMissingFileAsksAgainAndOnlyStoresTheAnswer) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("next.cfg"), " YES        =  Delete Files\r\n");
    for (const std::string& entered : {dir.file("missing.cfg"), std::string()}) {
        Editor editor = start_editor();
        editor.page1.log_file = "typed";
        next_page(editor);
        const EditorSettings before = editor.settings;
        int asked = 0;
        EXPECT_EQ(read_config(editor, entered, {}, [&] { ++asked; return dir.file("next.cfg"); }),
                  ReadStatus::not_found);
        EXPECT_EQ(asked, 1);
        EditorSettings expected = before;
        expected.config_path = dir.file("next.cfg");
        expected.fresh = false;
        EXPECT_EQ(editor.settings, expected);
        EXPECT_EQ(editor.page1, show_on_page_1(expected));
    }
}

TEST(Editor, WriteConfigTakesPage2OnlyWhileNoFileWasRead) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    next_page(editor);
    editor.page2->selected = kLha;
    editor.page2->checked = archiver_set({kArj});
    std::string offered;
    ASSERT_TRUE(write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            return dir.file("a.cfg");
        },
        nullptr));
    EXPECT_EQ(offered, "C:\\KORVANT.CFG");
    EXPECT_EQ(editor.settings.archiver, kLha);
    EXPECT_EQ(editor.settings.convert, archiver_set({kArj}));
    EXPECT_EQ(editor.settings.config_path, "C:\\KORVANT.CFG");  // the answer is not kept

    // Unchecking and writing again leaves the format out.
    editor.page2->checked = archiver_set({});
    ASSERT_TRUE(write_config(
        editor, [&](const std::string&) { return dir.file("b.cfg"); }, nullptr));
    EXPECT_EQ(editor.settings.convert, archiver_set({}));

    // After a read, page 2 is no longer consulted.
    read_file_into(editor, dir, "RAR         =  Archiver\r\n");
    editor.page2->selected = kZoo;
    editor.page2->checked = archiver_set({kZoo});
    ASSERT_TRUE(write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            return dir.file("c.cfg");
        },
        nullptr));
    EXPECT_EQ(offered, dir.file("in.cfg"));
    EXPECT_EQ(editor.settings.archiver, kRar);
    EXPECT_EQ(editor.settings.convert, archiver_set({}));
}

TEST(Editor, NoOptionSelectedKeepsTheArchiver) {
    EditorSettings s;
    s.archiver = kHap;
    capture_page_2(Page2State{.selected = 0, .checked = archiver_set({kDwc})}, s);
    EXPECT_EQ(s.archiver, kHap);
    EXPECT_EQ(s.convert, archiver_set({kDwc}));
}

TEST(Editor, WriteConfigOffersTheDefaultForAnEmptyPathAndRefusesAnEmptyAnswer) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    editor.settings.config_path.clear();
    next_page(editor);
    std::string offered;
    files::Failure failure;
    const bool written = write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            return std::string();
        },
        &failure);
    EXPECT_EQ(offered, "C:\\KORVANT.CFG");
    EXPECT_FALSE(written);
    EXPECT_FALSE(files::failure_text(failure).empty());
}

}  // namespace
}  // namespace editor
