// Read Config through page 1: its input box, the list window, the not-found flow, and what the
// pages show afterwards.
#include <QLineEdit>
#include <QPointer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/tests/model_helpers.h"
#include "files/journal.h"
#include "korwin/line_list_view.h"
#include "korwin/tests/ui_fixture.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/golden.h"
#include "tests/support/write_faults.h"

namespace korwin::testing_ui {
namespace {

// Read by the program as one option button and two check boxes of page 2: RAR as archiver gives
// RRAR, the two convert lines give CPKZIP2 and CARJ.
const char* const kRarPkzip2Arj = "RAR         =  Archiver\r\nPKZIP2      =  convert\r\nARJ         =  convert\r\n";

// The rows of the list window, top to bottom. Without that window find_control has already failed
// the test, and the empty result keeps the caller from a null pointer.
std::vector<QString> listed() {
    std::vector<QString> rows;
    auto* list = find_control<LineListView>("Form3", "List1");
    if (!list) return rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows.push_back(list->model()->index(row, 0).data().toString());
    return rows;
}

// The box Read Config opens first, with an empty field. The icon stays NoIcon, as the scripted ask
// records it; a box shown again after a message differs only in its field.
DialogCall open_box() {
    return {.asked = true, .title = "Open File", .text = "Enter full path + filename of Korvant.Cfg", .field = ""};
}

// Compares the boxes in the order they were shown. A different count ends this helper before the
// loop, so no index runs past the shorter list, but the calling test goes on. The buttons of a
// question are not compared.
void expect_calls(const std::vector<DialogCall>& calls, const std::vector<DialogCall>& expected) {
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].asked, expected[i].asked) << i;
        EXPECT_EQ(calls[i].title, expected[i].title) << i;
        EXPECT_EQ(calls[i].text, expected[i].text) << i;
        EXPECT_EQ(calls[i].field, expected[i].field) << i;
        EXPECT_EQ(calls[i].icon, expected[i].icon) << i;
    }
}

class ReadConfig : public UiTest {};

// Page 2 is opened for the first time only after the read, so its defaults could still overwrite
// what was read. CLHA and CPKZIP1, which are on without a read, must be absent here.
TEST_F(ReadConfig, AFirstReadShowsWhatWasReadOnTheFirstPage2) {
    testsupport::write_file(file("in.cfg"), kRarPkzip2Arj);
    read_config(file("in.cfg"));
    // One box alone: a read that succeeds shows no message.
    expect_calls(dialogs.calls, {open_box()});
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CARJ", "CPKZIP2", "RRAR"}));
}

// Both kinds of leftover are covered: FUSELOG is turned off by a line that says no, while FLOGFILE
// is emptied although the file has no line for it. The answers count in either case and with or
// without the leading space. The comment file's name comes back in upper case except for the ä,
// which stays small.
TEST_F(ReadConfig, Page1ShowsTheSettingsReadInPlaceOfWhatItShowed) {
    check("Form1", "FUSELOG", true);
    type_into("FLOGFILE", "typed");
    testsupport::write_file(file("in.cfg"),
                            "no          =  create log file\r\n"
                            "yes         =  strip comment\r\n"
                            " YES        =  Break AV sealed files\r\n"
                            "c:\\\x84rger.cmt      = comment file\r\n");  // 0x84 is ä
    read_config(file("in.cfg"));
    EXPECT_EQ(checked_names("Form1"), (std::vector<std::string>{"FBREAKAV", "FSTRIPCOMMENT"}));
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text(), "");
    EXPECT_EQ(find_control<QLineEdit>("Form1", "FCOMMENTFILE")->text(), QString::fromUtf8("C:\\\u00E4RGER.CMT"));
}

// Here page 2 already exists and holds a choice of the user's when the file is read. RLHA and the
// default conversions must all give way, leaving just the two ZOO settings.
TEST_F(ReadConfig, AReadAfterPage2WasShownShowsWhatWasReadOnPage2) {
    click("Form1", "NEXTPAGE");
    click("Form2", "RLHA");
    click("Form2", "BACKTO1");
    testsupport::write_file(file("in.cfg"), "ZOO         =  Archiver\r\nZOO         =  convert\r\n");
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CZOO", "RZOO"}));
}

// What page 2 shows after a read is what is written.
TEST_F(ReadConfig, AfterAReadWhatPage2ShowsIsWritten) {
    // The file sets RAR, PKZIP2 and ARJ. RLHA takes the place of RRAR, since one archiver is
    // chosen at a time, CARJ goes off and CZOO comes on. PKZIP2 is not touched, so its line shows
    // that settings read and settings clicked are written together.
    testsupport::write_file(file("in.cfg"), kRarPkzip2Arj);
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");
    click("Form2", "RLHA");
    check("Form2", "CARJ", false);
    check("Form2", "CZOO", true);
    const std::string written = write_config();
    EXPECT_TRUE(editor::has_line(written, "LHA         =  Archiver"));
    EXPECT_FALSE(editor::has_line(written, "RAR         =  Archiver"));
    EXPECT_TRUE(editor::has_line(written, "PKZIP2      =  convert"));
    EXPECT_FALSE(editor::has_line(written, "ARJ         =  convert"));
    EXPECT_TRUE(editor::has_line(written, "ZOO         =  convert"));
}

// Cancel in the Open File box: no message, no second box, and the run goes on as if Read Config
// had not been pressed: page 2 with its four defaults, the list of the last read as it was.
TEST_F(ReadConfig, CancelChangesNothing) {
    testsupport::write_file(file("in.cfg"), "first line\r\n");
    // The round without a read comes first, on a new program, so that no list window exists yet.
    // The second round finds the OUT.CFG of the first, which write_config answers with Yes.
    for (const bool read_before : {false, true}) {
        SCOPED_TRACE(read_before);
        program = start_program(dialogs.provider(), [this] { ++ended; });
        if (read_before) read_config(file("in.cfg"));
        check("Form1", "FUSELOG", true);
        type_into("FLOGFILE", "typed");
        // Drops the box of the earlier read, so that what follows counts the cancelled one alone.
        dialogs.calls.clear();
        click("Form1", "READCONFIG");  // no answer: Cancel
        expect_calls(dialogs.calls, {open_box()});
        EXPECT_EQ(checked_names("Form1"), std::vector<std::string>{"FUSELOG"});
        EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text(), "typed");
        if (read_before) {
            EXPECT_EQ(listed(), std::vector<QString>{"first line"});
        } else {
            EXPECT_FALSE(find_window("Form3"));
        }
        click("Form1", "NEXTPAGE");
        // After the read of a file with no settings in it, page 2 has no conversions on, so the
        // four defaults are expected only in the round without a read. The convert lines in the
        // written file follow the same split.
        if (!read_before) {
            EXPECT_EQ(checked_names("Form2"), (std::vector<std::string>{"CARJ", "CLHA", "CPKZIP1", "CPKZIP2"}));
        }
        const std::string written = write_config();
        EXPECT_TRUE(editor::has_line(written, " YES        =  create log file "));
        EXPECT_TRUE(editor::has_line(written, "typed           = log file location"));
        for (const char* line :
             {"PKZIP2      =  convert", "PKZIP1      =  convert", "ARJ         =  convert", "LHA         =  convert"})
            EXPECT_EQ(editor::has_line(written, line), !read_before) << line;
    }
}

// A file that another program was killed while writing in place: Read Config puts its old
// content back first and says so in a box, naming the file; the list shows the old lines.
TEST_F(ReadConfig, AFileAStoppedWriterLeftIsPutBackAndTheUserTold) {
    const std::string path = file("in.cfg");
    // Stages the broken state by hand: the journal is opened on the whole file, then four bytes
    // are written over its start. "RAR " becomes "HALF", so the first line would read "HALF
    // =  Archiver" if nothing were put back. The length stays the same, so only the content shows
    // the damage. The block ends before the read, so the descriptor and the journal object are
    // gone by then.
    testsupport::write_file(path, kRarPkzip2Arj);
    {
        const files::Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
        files::Journal kept;
        ASSERT_TRUE(files::open_journal(fd, path, path, kept, nullptr));
        ASSERT_EQ(::pwrite(fd.get(), "HALF", 4, 0), 4);
    }
    read_config(path);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].icon, QMessageBox::Information);
    EXPECT_TRUE(dialogs.calls[1].text.startsWith(QString::fromStdString(path + ": a write to it was cut short")))
        << dialogs.calls[1].text.toStdString();
    EXPECT_EQ(listed(),
              (std::vector<QString>{"RAR         =  Archiver", "PKZIP2      =  convert", "ARJ         =  convert"}));
    // Once the old content is back, no other file may remain beside it.
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>{"in.cfg"});
}

// Missing, empty, a directory, a FIFO (never waited on), a file that may not be read: the message,
// then the Open File box again with the name to mend; Cancel there leaves everything as it was.
TEST_F(ReadConfig, AReadOfNothingSaysWhyAndChangesNothing) {
    testsupport::write_file(file("first.cfg"), "ARJ         =  Archiver\r\n");
    testsupport::write_file(file("empty.cfg"), "");
    testsupport::write_file(file("locked.cfg"), " YES        =  Delete Files\r\n");
    ASSERT_EQ(chmod(file("locked.cfg").c_str(), 0), 0);
    std::filesystem::create_directory(file("dir.cfg"));
    testsupport::FifoGuard fifo(file("fifo.cfg"));
    struct Case {
        std::string name;
        std::string message;
    };
    // Mode 0 does not keep root from reading, so the locked case depends on this object, which
    // lives until the test ends and so covers the whole loop.
    const testsupport::PermissionsHold as_a_user;
    for (const Case& c :
         {Case{file("missing.cfg"), "No such file found"}, Case{file("empty.cfg"), "No such file found"},
          Case{file("dir.cfg"), file("dir.cfg") + " cannot be read: not a regular file"},
          Case{fifo.path(), fifo.path() + " cannot be read: not a regular file"},
          Case{file("locked.cfg"), file("locked.cfg") + " cannot be read: Permission denied"}}) {
        SCOPED_TRACE(c.name);
        program = start_program(dialogs.provider(), [this] { ++ended; });
        // Each case starts from a good read, which sets RARJ, and then changes both pages by hand:
        // RLHA and a typed log file. A failed read that reset either page, to the file's settings
        // or to the defaults, would show. Page 1 must be showing again before anything is typed
        // into it.
        read_config(file("first.cfg"));
        click("Form1", "NEXTPAGE");
        click("Form2", "RLHA");
        click("Form2", "BACKTO1");
        type_into("FLOGFILE", "typed");
        dialogs.calls.clear();
        // One answer is queued, so the second box finds the queue empty and counts as cancelled.
        read_config(c.name);  // then Cancel in the box shown again
        DialogCall again = open_box();
        again.field = QString::fromStdString(c.name);
        expect_calls(dialogs.calls,
                     {open_box(),
                      {.title = "STOP", .text = QString::fromStdString(c.message), .icon = QMessageBox::Warning},
                      again});
        EXPECT_EQ(listed(), std::vector<QString>{"ARJ         =  Archiver"});
        EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text(), "typed");
        click("Form1", "NEXTPAGE");
        EXPECT_EQ(checked_names("Form2"), std::vector<std::string>{"RLHA"});
        // The save box offers the file last read with success. The name that failed must not have
        // replaced first.cfg there.
        dialogs.calls.clear();
        write_config("out.cfg");
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.front().field, QString::fromStdString(file("first.cfg")));
    }
    // Asked after the loop, when the read of the FIFO is over.
    EXPECT_FALSE(fifo.reader_was_stuck());
}

// The name given in the box shown again is read.
TEST_F(ReadConfig, TheNameGivenAfterTheMessageIsRead) {
    testsupport::write_file(file("next.cfg"), " YES        =  Delete Files\r\n");
    // Two answers for one click, which read_config cannot queue. The three boxes are the first
    // input box, the message and the input box shown again.
    dialogs.answers = {QString::fromStdString(file("missing.cfg")), QString::fromStdString(file("next.cfg"))};
    click("Form1", "READCONFIG");
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(checked_names("Form1"), std::vector<std::string>{"FDELETEFILES"});
    EXPECT_EQ(listed(), std::vector<QString>{" YES        =  Delete Files"});
}

// Lines may end in CR LF or LF alone, and empty ones keep their row: the lone "\r\n" gives one,
// "\n\n" gives two, for eight rows in all. Spaces at the end and tabs stay. The bytes above 0x7F
// are read as code page 437, so DA C4 C4 BF becomes a box's top edge and 8E 99 becomes ÄÖ.
TEST_F(ReadConfig, TheListWindowHoldsEveryLineAsRead) {
    testsupport::write_file(file("in.cfg"),
                            ";   \xDA\xC4\xC4\xBF\r\n"
                            "\r\n"
                            "Archiver    =  pkzip2 \r\n"  // not upper-cased in the list
                            "\n\n"
                            "lf only\n"
                            "\t\x8E\x99\r\n"
                            "no line end at the end");
    read_config(file("in.cfg"));
    EXPECT_TRUE(find_window("Form3")->isVisible());
    const std::vector<QString> expected = {QString::fromUtf8(";   \u250C\u2500\u2500\u2510"),
                                           "",
                                           "Archiver    =  pkzip2 ",
                                           "",
                                           "",
                                           "lf only",
                                           QString::fromUtf8("\t\u00C4\u00D6"),
                                           "no line end at the end"};
    EXPECT_EQ(listed(), expected);
}

TEST_F(ReadConfig, TheListWindowHoldsEveryLineOfAFileTheEditorWrote) {
    const std::string defaults = testsupport::golden_file("editor", "fresh_defaults.cfg");
    testsupport::write_file(file("in.cfg"), defaults);
    read_config(file("in.cfg"));
    const std::vector<QString> rows = listed();
    // As many rows as line feeds: the last line feed ends a row and does not start an empty one
    // after it.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(std::count(defaults.begin(), defaults.end(), '\n')));
    EXPECT_EQ(rows.back(), " NO         =  Break AV sealed files");
}

TEST_F(ReadConfig, OkHidesTheListWindowAndPage1StaysUsableWhileItShows) {
    testsupport::write_file(file("in.cfg"), kRarPkzip2Arj);
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");  // the list window is not modal
    EXPECT_TRUE(find_window("Form2")->isVisible());
    click("Form3", "Command1");
    // The window is hidden, not destroyed, so it can still be found by name. Closing it must not
    // end the run either.
    EXPECT_FALSE(find_window("Form3")->isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(ReadConfig, EveryReadMakesAListWindowAnew) {
    testsupport::write_file(file("a.cfg"), "first\r\n");
    testsupport::write_file(file("b.cfg"), "second\r\n");
    read_config(file("a.cfg"));
    // A QPointer turns null when its widget is destroyed, where a plain pointer would dangle. It
    // shows that the second read removed the hidden window; were both kept, a search by name could
    // find the old one.
    const QPointer<QWidget> first = find_window("Form3");
    click("Form3", "Command1");
    read_config(file("b.cfg"));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(find_window("Form3")->isVisible());
    EXPECT_EQ(listed(), std::vector<QString>{"second"});
}

// A name read goes through the text box into the next file byte for byte, however long and
// whatever bytes it holds.
TEST_F(ReadConfig, FileNamesReadComeBackWhole) {
    // 40007 characters, more than the 32767 a QLineEdit holds by default, so an unchanged limit
    // would cut the name. Both names are in upper case already, because a read upper-cases them.
    std::string long_name(40000, 'X');
    long_name.insert(0, "C:\\").append(".LOG");
    // The zero byte is added as a char, since a string built from a literal would stop at it. The
    // name has 13 bytes: control characters, DEL and two bytes above 0x7F among them.
    const std::string odd_name = std::string("C:\\\x01\t\x84\xFE\x7F") + '\0' + ".LOG";
    for (const std::string& name : {long_name, odd_name}) {
        SCOPED_TRACE(name.substr(0, 20));
        program = start_program(dialogs.provider(), [this] { ++ended; });
        testsupport::write_file(file("in.cfg"), name + "           = log file location\r\n");
        read_config(file("in.cfg"));
        // One character for each byte. The written line below then proves that each character
        // turns back into the byte it came from.
        EXPECT_EQ(find_control<QLineEdit>("Form1", "FLOGFILE")->text().size(), static_cast<qsizetype>(name.size()));
        click("Form1", "NEXTPAGE");
        EXPECT_TRUE(editor::has_line(write_config(), name + "           = log file location"));
    }
}

}  // namespace
}  // namespace korwin::testing_ui
