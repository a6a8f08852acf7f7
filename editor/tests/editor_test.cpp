/*
 * Drives the editor's model without windows by setting page1 and page2 as a user would and then
 * comparing settings. start_editor gives a model with no page 2, next_page takes page 1 into the
 * settings and brings up page 2, and read_config replaces settings and pages from a file.
 * write_config takes page 2 in, offers a path to a callback and writes where the callback answers.
 * The fresh flag links these steps: while it is set, page 2 adds its default formats, and a read
 * that succeeds clears it.
 */
#include "editor/editor.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/archivers.h"
#include "editor/tests/model_helpers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace editor {
namespace {

// Searches kFlags by member pointer, so a test names a flag by its field and does not depend on
// the order of the table. ADD_FAILURE only records the failure, so row 0 is returned to let the
// test run on.
std::size_t flag_index(const bool EditorSettings::*member) {
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        if (kFlags[i].member == member) return i;
    }
    ADD_FAILURE() << "not a flag";
    return 0;
}

// Read Config of bytes written to a file first.
ReadOutcome read_file_into(Editor& editor, const testsupport::TempDir& dir, const std::string& bytes) {
    testsupport::write_file(dir.file("in.cfg"), bytes);
    // A read that succeeds makes in.cfg the settings' config_path, so it is also the name the next
    // write offers.
    return read_config(editor, dir.file("in.cfg")).outcome;
}

// Compares part by part, so that a failure tells which part of the editor differs.
void expect_same(const Editor& a, const Editor& b) {
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.page1, b.page1);
    EXPECT_EQ(a.page2, b.page2);
    EXPECT_EQ(a.kept, b.kept);
}

TEST(Editor, StartUp) {
    const Editor editor = start_editor("/some/dir");
    EditorSettings expected;
    expected.config_path = "/some/dir/KORVANT.CFG";
    EXPECT_EQ(editor.settings, expected);
    EXPECT_TRUE(editor.settings.fresh);
    EXPECT_EQ(editor.page1, Page1State{});
    EXPECT_FALSE(editor.page2);
    // The root already ends with a slash, so no second one may be put before the name.
    EXPECT_EQ(start_editor("/").settings.config_path, "/KORVANT.CFG");
}

TEST(Editor, NextPageWithEmptyBoxesPutsTheDefaultNamesIntoTheModelOnly) {
    Editor editor = start_editor();
    next_page(editor);
    EXPECT_EQ(editor.settings.log_path, "C:\\KORVANT.LOG");
    EXPECT_EQ(editor.settings.comment_path, "C:\\COMMENT.1");
    // The boxes stay empty although the settings now hold names; an empty box stands for the
    // default name.
    EXPECT_EQ(editor.page1.log_file, "");
    EXPECT_EQ(editor.page1.comment_file, "");
}

TEST(Editor, NextPageTakesTextsAsTheyAreBlanksIncluded) {
    Editor editor = start_editor();
    // Three blanks are not an empty box, so the default name must not replace them.
    editor.page1.log_file = "   ";
    editor.page1.comment_file = " c:\\x.cmt ";
    next_page(editor);
    EXPECT_EQ(editor.settings.log_path, "   ");
    EXPECT_EQ(editor.settings.comment_path, " c:\\x.cmt ");
}

TEST(Editor, NextPageTakesEveryCheckBox) {
    // One box is ticked per new editor and all flags are compared, so a box wired to the wrong
    // flag, or to two flags, fails.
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
    // next_page must assign false as well as true; if it only set flags, recurse would still be on
    // from the first call.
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
    // The read comes before page 2 exists, so next_page builds the page from the model. PKZIP1 and
    // LHA are defaults but not in the file, and they must be missing because the read cleared
    // fresh.
    read_file_into(editor, dir, "RAR         =  Archiver\r\nPKZIP2      =  convert\r\nARJ         =  convert\r\n");
    next_page(editor);
    ASSERT_TRUE(editor.page2);
    EXPECT_EQ(editor.page2->selected, kRar);
    EXPECT_EQ(editor.page2->checked, archiver_set({kPkzip2, kArj}));
}

TEST(Editor, Page2AddsTheReadFormatsToTheDefaultsWhileFresh) {
    // Settings made by default are fresh, so the page shows the union: the four defaults and ZOO,
    // five formats in all.
    EditorSettings s;
    s.convert[archiver_index(kZoo)] = true;
    s.archiver = kArc6;
    const Page2State page = show_on_page_2(s);
    EXPECT_EQ(page.checked, archiver_set({kPkzip2, kPkzip1, kArj, kLha, kZoo}));
    EXPECT_EQ(page.selected, kArc6);
    s.archiver = 7;  // not an archiver code
    // A code that no option stands for selects nothing, which page 2 holds as 0.
    EXPECT_EQ(show_on_page_2(s).selected, 0);
}

// Page 2 shows what was read, also once it was shown: the model, without the defaults.
TEST(Editor, ReadingAfterPage2WasShownShowsWhatWasReadOnPage2) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    next_page(editor);
    // Picked on the page but not yet in the settings; the read below must replace it with RAR.
    editor.page2->selected = kLha;
    ASSERT_EQ(read_file_into(editor, dir, "RAR         =  Archiver\r\nZOO         =  convert\r\n"), ReadOutcome::read);
    EXPECT_EQ(editor.page2->selected, kRar);
    EXPECT_EQ(editor.page2->checked, archiver_set({kZoo}));
    // Going on once more must neither bring the default formats back nor change the archiver that
    // was read.
    next_page(editor);
    EXPECT_EQ(editor.page2->selected, kRar);
    EXPECT_EQ(editor.settings.archiver, kRar);
}

TEST(Editor, ReadConfigShowsTheModelOnPage1) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    editor.page1.checked[flag_index(&EditorSettings::use_log)] = true;  // not in the model: overwritten
    editor.page1.log_file = "typed";
    ASSERT_EQ(read_file_into(editor, dir, " YES        =  Delete Files\r\nc:\\a.cmt      = comment file\r\n"),
              ReadOutcome::read);
    // Built from an empty page, so the typed log name and the use_log tick must both be gone: the
    // file names neither.
    Page1State expected;
    expected.checked[flag_index(&EditorSettings::delete_files)] = true;
    // The reader gives paths back in upper case, so c:\a.cmt in the file becomes C:\A.CMT in the
    // box.
    expected.comment_file = "C:\\A.CMT";
    EXPECT_EQ(editor.page1, expected);
    EXPECT_FALSE(editor.settings.fresh);
    EXPECT_EQ(editor.settings.config_path, dir.file("in.cfg"));
}

// Missing, empty, a directory, a file that may not be read: nothing changes, not even the name
// offered or the defaults of page 2.
TEST(Editor, AReadThatReadsNothingChangesNothing) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("empty.cfg"), "");
    testsupport::write_file(dir.file("locked.cfg"), " YES        =  Delete Files\r\n");
    ASSERT_EQ(chmod(dir.file("locked.cfg").c_str(), 0), 0);
    std::filesystem::create_directory(dir.file("dir.cfg"));
    struct Case {
        std::string name;
        ReadOutcome outcome;
        std::string reason;
    };
    // Root can open a file whatever its mode, so the locked.cfg case depends on permissions being
    // enforced. The object lives to the end of the test and so spans every read below.
    const testsupport::PermissionsHold as_a_user;
    // A missing file and an empty one have the same outcome and no reason; cannot_read comes with
    // a text saying why.
    for (const Case& c : {Case{dir.file("missing.cfg"), ReadOutcome::not_found, ""},
                          Case{dir.file("empty.cfg"), ReadOutcome::not_found, ""},
                          Case{dir.file("dir.cfg"), ReadOutcome::cannot_read, "not a regular file"},
                          Case{dir.file("locked.cfg"), ReadOutcome::cannot_read, "Permission denied"}}) {
        SCOPED_TRACE(c.name);
        // Runs each case before and after page 2 exists, because a read has a page to refresh only
        // in the second.
        for (const bool page2_shown : {false, true}) {
            Editor editor = start_editor(dir.path());
            editor.page1.log_file = "typed";
            if (page2_shown) next_page(editor);
            const Editor before = editor;
            LineFile lines;
            // The list already holds a line from before; a read that fails must leave it there,
            // neither clearing the list nor adding to it.
            add_line(lines, "kept", 0);
            const ReadResult result = read_config(editor, c.name, &lines);
            EXPECT_EQ(result.outcome, c.outcome);
            EXPECT_EQ(result.reason, c.reason);
            expect_same(editor, before);
            EXPECT_EQ(lines.count, 1u);
            // Where page 2 was not shown yet it is built here, and the four defaults appear only
            // if the failed read left fresh set.
            next_page(editor);
            EXPECT_EQ(editor.page2->checked, archiver_set({kPkzip2, kPkzip1, kArj, kLha})) << "defaults kept";
        }
    }
}

// The two round trips: what page 2 shows is what is written, after a read and after a read that
// read nothing.
TEST(Editor, WriteConfigAlwaysTakesPage2) {
    testsupport::TempDir dir;
    Editor editor = start_editor(dir.path());
    next_page(editor);
    editor.page2->selected = kLha;
    editor.page2->checked = archiver_set({kArj});
    std::string offered;
    // The callback is handed the path to offer and returns the path to use. Page 2 was changed
    // after next_page, so LHA and ARJ can reach the settings only if write_config takes the page
    // in itself.
    ASSERT_TRUE(write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            return dir.file("a.cfg");
        },
        nullptr));
    EXPECT_EQ(offered, dir.file("KORVANT.CFG"));
    EXPECT_EQ(editor.settings.archiver, kLha);
    EXPECT_EQ(editor.settings.convert, archiver_set({kArj}));
    EXPECT_EQ(editor.settings.config_path, dir.file("a.cfg"));  // offered from now on

    // Unchecking and writing again leaves the format out.
    editor.page2->checked = archiver_set({});
    ASSERT_TRUE(write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            return dir.file("b.cfg");
        },
        nullptr));
    EXPECT_EQ(offered, dir.file("a.cfg"));
    EXPECT_EQ(editor.settings.convert, archiver_set({}));

    // After a read, page 2 as changed since.
    ASSERT_EQ(read_file_into(editor, dir, "RAR         =  Archiver\r\nARJ         =  convert\r\n"), ReadOutcome::read);
    // The read had set page 2 to RAR and ARJ. This later change must win, both in the settings and
    // in the bytes of c.cfg.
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
    EXPECT_EQ(editor.settings.archiver, kZoo);
    EXPECT_EQ(editor.settings.convert, archiver_set({kZoo}));
    const std::string written = testsupport::read_file(dir.file("c.cfg"));
    EXPECT_TRUE(has_line(written, "ZOO         =  Archiver"));
    EXPECT_FALSE(has_line(written, "RAR         =  Archiver"));
    EXPECT_FALSE(has_line(written, "ARJ         =  convert"));

    // After a read of nothing, page 2 with its defaults.
    Editor other = start_editor(dir.path());
    // No file was read, so fresh stays set, next_page shows the four defaults, and the write takes
    // them into the settings.
    EXPECT_EQ(read_config(other, dir.file("missing.cfg")).outcome, ReadOutcome::not_found);
    next_page(other);
    ASSERT_TRUE(write_config(
        other, [&](const std::string&) { return dir.file("d.cfg"); }, nullptr));
    EXPECT_EQ(other.settings.convert, archiver_set({kPkzip2, kPkzip1, kArj, kLha}));
}

// Changes are what a write now would hold beside the file last read or written (or start-up).
TEST(Editor, ChangesAreWhatWouldBeWrittenBesideTheLastReadOrWrite) {
    testsupport::TempDir dir;
    Editor editor = start_editor(dir.path());
    EXPECT_FALSE(has_changes(editor, editor.page1, editor.page2));
    // has_changes gets the pages as arguments, so a copy can stand for what is on the screen while
    // the editor itself stays as it was.
    Page1State typed = editor.page1;
    typed.log_file = "x";
    EXPECT_TRUE(has_changes(editor, typed, editor.page2)) << "typed, not yet taken in";
    Page1State ticked = editor.page1;
    ticked.checked[0] = true;
    EXPECT_TRUE(has_changes(editor, ticked, editor.page2));
    Page1State default_typed = editor.page1;
    default_typed.log_file = "C:\\KORVANT.LOG";  // what an empty box writes
    EXPECT_FALSE(has_changes(editor, default_typed, editor.page2));

    next_page(editor);  // page 2 with its defaults, as start-up would write them
    EXPECT_FALSE(has_changes(editor, editor.page1, editor.page2));
    Page2State page2 = *editor.page2;
    page2.selected = kArj;
    EXPECT_TRUE(has_changes(editor, editor.page1, page2));
    // write_config takes the page from the editor, so the changed copy has to be put back first.
    // The write then becomes the new state to compare with, and the same page no longer counts as
    // a change.
    editor.page2 = page2;
    ASSERT_TRUE(write_config(
        editor, [&](const std::string&) { return dir.file("a.cfg"); }, nullptr));
    EXPECT_FALSE(has_changes(editor, editor.page1, editor.page2));

    ASSERT_EQ(read_file_into(editor, dir, " YES        =  Delete Files\r\n"), ReadOutcome::read);
    EXPECT_FALSE(has_changes(editor, editor.page1, editor.page2));
    page2 = *editor.page2;
    // Flips the box instead of setting it, so the page differs whatever the read left there.
    page2.checked[0] = !page2.checked[0];
    EXPECT_TRUE(has_changes(editor, editor.page1, page2));
}

TEST(Editor, NoOptionSelectedKeepsTheArchiver) {
    EditorSettings s;
    s.archiver = kHap;
    // Selected 0 means no option is chosen, so the archiver code stays, while the check boxes
    // still replace the whole convert set.
    capture_page_2(Page2State{.selected = 0, .checked = archiver_set({kDwc})}, s);
    EXPECT_EQ(s.archiver, kHap);
    EXPECT_EQ(s.convert, archiver_set({kDwc}));
}

TEST(Editor, WriteConfigOffersTheDefaultForAnEmptyPathAndRefusesAnEmptyAnswer) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    // Without a path there is no directory to offer either, so the bare default name is expected.
    editor.settings.config_path.clear();
    next_page(editor);
    std::string offered;
    files::Failure failure;
    const bool written = write_config(
        editor,
        [&](const std::string& o) {
            offered = o;
            // An empty answer names no file: the write must return false and fill in the failure.
            // The test asks for some text, not for its wording.
            return std::string();
        },
        &failure);
    EXPECT_EQ(offered, "KORVANT.CFG");
    EXPECT_FALSE(written);
    EXPECT_FALSE(files::failure_text(failure).empty());
}

}  // namespace
}  // namespace editor
