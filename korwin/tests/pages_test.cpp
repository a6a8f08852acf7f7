// Page 1 and page 2 through their controls: start-up, Next Page, Back - Page 1, Exit, and what
// each control puts into the file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/archivers.h"
#include "editor/tests/model_helpers.h"
#include "korwin/tests/ui_fixture.h"
#include "tests/support/golden.h"

namespace korwin::testing_ui {
namespace {

// Drives the two pages as a user would, clicking, ticking and typing into named controls, then
// checks which windows are visible, which dialogs were asked for and what text write_config gives
// back. Most tests go from Form1 through NEXTPAGE to Form2 before writing, because Form2 does not
// exist until then. Dialogs are scripted: choices and answers are queued before the click that
// needs them, and calls records what was shown. Ending the program only raises the counter ended,
// so a test can go on using the windows after Exit.
const char* const kPage1Boxes[] = {"FUSELOG",  "FADDCOMMENT", "FSTRIPCOMMENT", "FEXP_EXE",      "FDELETEFILES",
                                   "FBREAKAV", "FLISTFILES",  "FCHECK4VIRUS",  "FNORMAL2EXTRA", "FRECURSE"};

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class Pages : public UiTest {};

TEST_F(Pages, StartShowsPage1EmptyAndNothingElse) {
    QWidget* page1 = find_window("Form1");
    ASSERT_TRUE(page1);
    EXPECT_TRUE(page1->isVisible());
    for (const char* name : kPage1Boxes) EXPECT_FALSE(find_control<QCheckBox>("Form1", name)->isChecked()) << name;
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text(), "");
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FCOMMENTFILE")->text(), "");
    // A null result, not merely a hidden window: Form2 and Form3 are made when first needed.
    EXPECT_FALSE(find_window("Form2"));
    EXPECT_FALSE(find_window("Form3"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Pages, FirstPage2WithoutAReadShowsTheFourDefaultFormatsAndNoArchiver) {
    click("Form1", "NEXTPAGE");
    EXPECT_FALSE(find_window("Form1")->isVisible());
    EXPECT_TRUE(find_window("Form2")->isVisible());
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CARJ", "CLHA", "CPKZIP1", "CPKZIP2"}));
}

TEST_F(Pages, AFreshRunWithNothingChangedWritesTheDefaults) {
    click("Form1", "NEXTPAGE");
    // Compares the whole text, so a change in spacing, line order or line ends fails here as much
    // as a changed setting does.
    EXPECT_EQ(write_config(), testsupport::golden_file("editor", "fresh_defaults.cfg"));
    // The default names went into the file only: the boxes still show empty text.
    click("Form2", "BACKTO1");
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text(), "");
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FCOMMENTFILE")->text(), "");
}

TEST_F(Pages, Page2IsMadeOnceAndShownAgainAsItWasLeft) {
    click("Form1", "NEXTPAGE");
    // A QPointer turns null if the window is deleted, so the comparison after the second NEXTPAGE
    // cannot be met by a new window that happens to get the old address.
    const QPointer<QWidget> page2 = find_window("Form2");
    click("Form2", "RARJ");
    check("Form2", "CARJ", false);
    check("Form2", "CZOO", true);
    click("Form2", "BACKTO1");
    EXPECT_TRUE(find_window("Form1")->isVisible());
    EXPECT_FALSE(page2->isVisible());
    // A change on page 1 between the two visits must not put page 2 back to its defaults.
    check("Form1", "FRECURSE", true);
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(find_window("Form2"), page2.data());
    EXPECT_TRUE(page2->isVisible());
    // The four defaults without CARJ, plus CZOO and the option RARJ.
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CLHA", "CPKZIP1", "CPKZIP2", "CZOO", "RARJ"}));
}

TEST_F(Pages, MainArchiverIsOneGroupThatCannotBeEmptiedOnceSet) {
    click("Form1", "NEXTPAGE");
    click("Form2", "RARJ");
    click("Form2", "RLHASFX");
    // The second click lands on the option already selected; it must stay selected, where a check
    // box would be cleared. The convert boxes keep their defaults throughout.
    click("Form2", "RLHASFX");
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CARJ", "CLHA", "CPKZIP1", "CPKZIP2", "RLHASFX"}));
    EXPECT_TRUE(editor::has_line(write_config(), "LHASFX      =  Archiver"));
}

TEST_F(Pages, EachPage1BoxSetsItsOwnSetting) {
    // Entry j is the line for kPage1Boxes[j], for example index 4 for FDELETEFILES and "Delete
    // Files". The two arrays must keep the same order and length.
    const char* const yes_lines[] = {" YES        =  create log file ",
                                     " YES        =  add comment",
                                     " YES        =  strip comment",
                                     " YES        =  convert executables",
                                     " YES        =  Delete Files",
                                     " YES        =  Break AV sealed files",
                                     " YES        =  List Files before processing",
                                     " YES        =  check for viruses",
                                     " YES        =  make zips -EX",
                                     " YES        =  Recurse Subdirs"};
    // Page 2 is made before the loop, so all passes start alike, on page 1 with page 2 already
    // there.
    click("Form1", "NEXTPAGE");
    click("Form2", "BACKTO1");
    for (std::size_t i = 0; i < std::size(kPage1Boxes); ++i) {
        // Sets every box, not just box i, so the tick of the pass before is cleared.
        for (const char* name : kPage1Boxes) check("Form1", name, name == kPage1Boxes[i]);
        click("Form1", "NEXTPAGE");
        const std::string written = write_config();
        // Looks for all the YES lines in each pass, and only line i may be there. A box tied to
        // another's setting fails twice: its own line is absent and the other one is present.
        for (std::size_t j = 0; j < std::size(yes_lines); ++j)
            EXPECT_EQ(editor::has_line(written, yes_lines[j]), i == j) << kPage1Boxes[i] << " / " << yes_lines[j];
        click("Form2", "BACKTO1");
    }
}

TEST_F(Pages, EachPage2ControlSetsItsArchiver) {
    click("Form1", "NEXTPAGE");
    for (const editor::ArchiverInfo& archiver : editor::kArchivers) {
        SCOPED_TRACE(std::string(archiver.option_button));
        const std::string option(archiver.option_button);
        click("Form2", option.c_str());
        // Leaves only this archiver's convert box ticked. The entries are told apart by address,
        // so both loops must go by reference; a copy would never compare equal.
        for (const editor::ArchiverInfo& other : editor::kArchivers)
            check("Form2", std::string(other.check_box).c_str(), &other == &archiver);
        const std::string written = write_config();
        // The line tables are indexed by the archiver's code, so the test does not rely on the
        // loop's position in kArchivers.
        const std::size_t i = editor::archiver_index(archiver.code);
        EXPECT_TRUE(editor::has_line(written, std::string(config::kWindowsArchiverLines[i])));
        EXPECT_TRUE(editor::has_line(written, std::string(config::kWindowsConvertLines[i])));
        // The lines above prove that the right archiver is written; the counts prove that no other
        // is.
        EXPECT_EQ(occurrences(written, "=  Archiver"), 1u);
        // The line end belongs to the search text: without it, "=  convert executables" would
        // match as well.
        EXPECT_EQ(occurrences(written, "=  convert\r\n"), 1u);
    }
}

TEST_F(Pages, UncheckingAfterGoingBackClearsTheSetting) {
    check("Form1", "FRECURSE", true);
    click("Form1", "NEXTPAGE");
    // This write and the later one go to separate files, so the NO line cannot come from the
    // first.
    EXPECT_TRUE(editor::has_line(write_config("A.CFG"), " YES        =  Recurse Subdirs"));
    click("Form2", "BACKTO1");
    check("Form1", "FRECURSE", false);
    click("Form1", "NEXTPAGE");
    EXPECT_TRUE(editor::has_line(write_config("B.CFG"), " NO         =  Recurse Subdirs"));
}

TEST_F(Pages, ABlankFileNameIsANameNotAnEmptyBox) {
    type_into("FLOGFILE", "   ");
    type_into("FCOMMENTFILE", "d:\\notes\\c.txt");
    click("Form1", "NEXTPAGE");
    const std::string written = write_config();
    // The three blanks typed are kept in front of the usual eleven, giving fourteen before the
    // "=". An empty box would have put a default name here.
    EXPECT_TRUE(editor::has_line(written, "              = log file location"));
    EXPECT_TRUE(editor::has_line(written, "d:\\notes\\c.txt      = comment file"));
}

TEST_F(Pages, FileNamesGoIntoTheFileInCodePage437) {
    type_into("FLOGFILE", QString::fromUtf8("C:\\\u00C9T\u00C9.LOG"));  // É is 0x90
    click("Form1", "NEXTPAGE");
    // Each É becomes one byte, not its two bytes of UTF-8. The hex escapes end properly because
    // neither "T" nor "." is a hex digit; a letter from A to F there would be read as part of the
    // escape.
    EXPECT_TRUE(editor::has_line(write_config(), "C:\\\x90T\x90.LOG           = log file location"));
}

TEST_F(Pages, ANameThatCodePage437CannotHoldIsRefusedOnPage1) {
    for (const char* box : {"FLOGFILE", "FCOMMENTFILE"}) {
        SCOPED_TRACE(box);
        type_into(box, QString::fromUtf8("C:\\\u65E5\u672C.TXT"));
        click("Form1", "NEXTPAGE");
        ASSERT_EQ(dialogs.calls.size(), 1u);
        const DialogCall& refusal = dialogs.calls.front();
        EXPECT_FALSE(refusal.asked);
        EXPECT_EQ(refusal.icon, QMessageBox::Warning);
        EXPECT_TRUE(refusal.text.contains(std::string(box) == "FLOGFILE" ? "Log File" : "Comment File"))
            << refusal.text.toStdString();
        EXPECT_TRUE(find_window("Form1")->isVisible());
        // The refusal comes before page 2 is made, so there is no window at all yet.
        EXPECT_FALSE(find_window("Form2"));
        // Empties the box so that the next pass is refused for its own box alone, and the last
        // NEXTPAGE goes through.
        type_into(box, "");
        dialogs.calls.clear();
    }
    click("Form1", "NEXTPAGE");
    EXPECT_TRUE(find_window("Form2")->isVisible());
}

TEST_F(Pages, ExitWithNothingChangedEndsAtOnce) {
    click("Form1", "Command1");
    EXPECT_EQ(ended, 1);
    // Page 2 with its defaults is what start-up would write.
    click("Form1", "NEXTPAGE");
    click("Form2", "Command1");
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(testsupport::names_in(dir.path()).empty());
}

// A box ticked or a name typed counts before Next Page takes it in; so does a change on page 2.
// Cancel keeps the window, Discard ends without writing, Save writes first.
TEST_F(Pages, ExitWithChangesAsksWhetherToSaveThem) {
    const DialogCall question{.title = "Exit",
                              .text = "Save changes?",
                              .icon = QMessageBox::Question,
                              .buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel};
    // The index matters below: it selects the window whose Exit is clicked, and the line expected
    // in the saved file.
    const std::vector<std::function<void()>> changes = {
        [this] { check("Form1", "FUSELOG", true); },
        [this] { type_into("FLOGFILE", "C:\\K.LOG"); },
        [this] {
            click("Form1", "NEXTPAGE");
            click("Form2", "RRAR");
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // A new program for each pass, so that the only unsaved change is the one made by
        // changes[i].
        program = start_program(dialogs.provider(), [this] { ++ended; });
        ended = 0;
        changes[i]();
        const char* window = i == 2 ? "Form2" : "Form1";
        dialogs.calls.clear();
        click(window, "Command1");  // no choice: Cancel
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].title, question.title);
        EXPECT_EQ(dialogs.calls[0].text, question.text);
        EXPECT_EQ(dialogs.calls[0].buttons, question.buttons);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(find_window(window)->isVisible());

        // Discard ends without forgetting the change: the controls still hold it, so the next Exit
        // asks again.
        dialogs.choices = {QMessageBox::Discard};
        click(window, "Command1");
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(testsupport::names_in(dir.path()).empty());

        // Save: the save box; Cancel there keeps the program running.
        ended = 0;
        dialogs.calls.clear();
        dialogs.choices = {QMessageBox::Save};
        click(window, "Command1");
        // The question and then the save box. No file name is queued for the save box, which
        // counts as Cancel, so ended stays 0.
        ASSERT_EQ(dialogs.calls.size(), 2u);
        EXPECT_EQ(dialogs.calls[1].title, "Save");
        EXPECT_EQ(ended, 0);

        dialogs.choices = {QMessageBox::Save};
        dialogs.answers = {QString::fromStdString(file("saved.cfg"))};
        click(window, "Command1");
        EXPECT_EQ(ended, 1);
        const std::string written = testsupport::read_file(file("saved.cfg"));
        // Each of these lines may appear only in its own pass, which also shows that nothing
        // carries over from the program before.
        EXPECT_EQ(editor::has_line(written, " YES        =  create log file "), i == 0);
        EXPECT_EQ(editor::has_line(written, "C:\\K.LOG           = log file location"), i == 1);
        EXPECT_EQ(editor::has_line(written, "RAR         =  Archiver"), i == 2);
        // The next pass expects an empty directory after Discard, so the saved file has to go.
        std::filesystem::remove(file("saved.cfg"));

        // Written: nothing more to lose.
        dialogs.calls.clear();
        click(window, "Command1");
        EXPECT_EQ(ended, 2);
        EXPECT_TRUE(dialogs.calls.empty());
    }
}

TEST_F(Pages, ClosingAPageEndsTheProgramClosingTheListHidesIt) {
    testsupport::write_file(file("in.cfg"), "line\r\n");
    read_config(file("in.cfg"));
    QWidget* list = find_window("Form3");
    ASSERT_TRUE(list && list->isVisible());
    list->close();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(find_window("Form1")->isVisible());

    // Closing a page takes the same way as Exit: with nothing changed it ends without a question.
    find_window("Form1")->close();
    EXPECT_EQ(ended, 1);
    find_window("Form1")->show();  // the scripted end leaves the program running
    check("Form1", "FRECURSE", true);
    // QWidget::close gives false when the window refuses the close event, which is how Cancel
    // shows here.
    EXPECT_FALSE(find_window("Form1")->close()) << "changes: asked, and Cancel keeps the window";
    EXPECT_TRUE(find_window("Form1")->isVisible());
    EXPECT_EQ(ended, 1);
    // Back at the starting value there is nothing to save, though the box was changed twice. Were
    // the question still asked, the unscripted Cancel would leave ended at 1 below.
    check("Form1", "FRECURSE", false);
    click("Form1", "NEXTPAGE");
    find_window("Form2")->close();
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace korwin::testing_ui
