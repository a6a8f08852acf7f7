// Write Config through page 2: the save box, what it offers, Cancel, and a file that cannot be
// written.
#include <sys/stat.h>

#include <QCheckBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/tests/model_helpers.h"
#include "korwin/tests/ui_fixture.h"
#include "tests/support/write_faults.h"

namespace korwin::testing_ui {
namespace {

class WriteConfig : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        click("Form1", "NEXTPAGE");
    }
};

// KORVANT.CFG in the current directory, then the file last written, or read.
TEST_F(WriteConfig, TheSaveBoxOffersTheFileLastWrittenOrRead) {
    write_config("A.CFG");
    write_config("B.CFG");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    for (const DialogCall& call : dialogs.calls) {
        EXPECT_TRUE(call.asked);
        EXPECT_EQ(call.title, "Save");
        EXPECT_EQ(call.text, "Save Korvant config file as:");
    }
    EXPECT_EQ(dialogs.calls[0].field, QString::fromStdString(file("KORVANT.CFG")));
    EXPECT_EQ(dialogs.calls[1].field, QString::fromStdString(file("A.CFG")));
    EXPECT_TRUE(testsupport::file_exists(file("A.CFG")));
    EXPECT_TRUE(testsupport::file_exists(file("B.CFG")));

    testsupport::write_file(file("in.cfg"), "ARJ         =  Archiver\r\n");
    click("Form2", "BACKTO1");
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");
    dialogs.calls.clear();
    write_config();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.front().field, QString::fromStdString(file("in.cfg")));
}

// The answer is what is written to, as the file system takes it: never a DOS name made up here.
TEST_F(WriteConfig, AfterAReadOfNothingTheSaveBoxOffersKorvantCfgHere) {
    click("Form2", "BACKTO1");
    dialogs.answers = {QString::fromStdString(file("missing.cfg"))};
    click("Form1", "READCONFIG");  // "No such file found", then Cancel
    click("Form1", "NEXTPAGE");
    dialogs.calls.clear();
    write_config();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.front().field, QString::fromStdString(file("KORVANT.CFG")));
}

// A name that exists: asked first; No gives the box again with that name, Yes replaces it.
TEST_F(WriteConfig, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    testsupport::write_file(file("K.CFG"), "old\r\n");
    const QString name = QString::fromStdString(file("K.CFG"));
    dialogs.answers = {name};  // then Cancel in the box shown again
    click("Form2", "WRITECONFIG");
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[1].title, "Save");
    EXPECT_EQ(dialogs.calls[1].text, name + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(dialogs.calls[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(dialogs.calls[2].asked);
    EXPECT_EQ(dialogs.calls[2].field, name);
    EXPECT_EQ(testsupport::read_file(file("K.CFG")), "old\r\n");

    dialogs.answers = {name};
    dialogs.choices = {QMessageBox::Yes};
    click("Form2", "WRITECONFIG");
    EXPECT_TRUE(editor::has_line(testsupport::read_file(file("K.CFG")), " NO         =  Delete Files"));
}

// Where the user is looking: the title of the page, naming the file; no box to close.
TEST_F(WriteConfig, ASuccessfulWriteSaysSoInTheTitle) {
    write_config("A.CFG");
    EXPECT_EQ(dialogs.calls.size(), 1u);
    const QString tail = " - written to " + QString::fromStdString(file("A.CFG"));
    EXPECT_EQ(find_window("Form2")->windowTitle(), "Korvant Configuration Editor  - PAGE 2" + tail);
    click("Form2", "BACKTO1");
    EXPECT_EQ(find_window("Form1")->windowTitle(), "Korvant Configuration Editor - PAGE 1" + tail);
    testsupport::write_file(file("in.cfg"), "ARJ         =  Archiver\r\n");
    read_config(file("in.cfg"));
    EXPECT_EQ(find_window("Form1")->windowTitle(), "Korvant Configuration Editor - PAGE 1");
}

TEST_F(WriteConfig, CancelWritesNothingAndSaysNothing) {
    click("Form2", "WRITECONFIG");  // no answer: Cancel
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls.front().asked);
    EXPECT_TRUE(testsupport::names_in(dir.path()).empty());
    EXPECT_TRUE(find_window("Form2")->isVisible());
}

TEST_F(WriteConfig, WritingAgainWithoutAReadTakesPage2Again) {
    click("Form2", "RLHA");
    std::string written = write_config("A.CFG");
    EXPECT_TRUE(editor::has_line(written, "LHA         =  Archiver"));
    EXPECT_TRUE(editor::has_line(written, "ARJ         =  convert"));
    check("Form2", "CARJ", false);
    written = write_config("B.CFG");
    EXPECT_FALSE(editor::has_line(written, "ARJ         =  convert"));
    EXPECT_TRUE(editor::has_line(written, "LHA         =  convert"));
}

TEST_F(WriteConfig, ANameThatCannotBeWrittenIsReportedWithItsReason) {
    struct Case {
        std::string name;
        std::string reason;
    };
    std::filesystem::create_directory(file("dir.cfg"));
    for (const Case& c :
         {Case{file("no such dir/K.CFG"), "No such file or directory"}, Case{file("dir.cfg"), "not a regular file"}}) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        dialogs.answers.push_back(QString::fromStdString(c.name));
        const bool exists = std::filesystem::exists(c.name);
        if (exists) dialogs.choices.push_back(QMessageBox::Yes);
        click("Form2", "WRITECONFIG");
        ASSERT_EQ(dialogs.calls.size(), exists ? 3u : 2u);
        const DialogCall& message = dialogs.calls.back();
        EXPECT_FALSE(message.asked);
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(message.text.contains(QString::fromStdString(c.name))) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromStdString(c.reason))) << message.text.toStdString();
    }
    EXPECT_TRUE(std::filesystem::is_directory(file("dir.cfg")));
}

TEST_F(WriteConfig, AFailedWriteLeavesTheOldFileAsItWas) {
    testsupport::write_file(file("K.CFG"), "old contents\r\n");
    {
        const testsupport::FullDisk full;
        write_config("K.CFG");
    }
    {
        // A read-only file in a read-only directory (a writable one there is written in place).
        ASSERT_EQ(chmod(file("K.CFG").c_str(), 0444), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        const testsupport::PermissionsHold read_only;
        write_config("K.CFG");
        chmod(dir.path().c_str(), 0755);
    }
    EXPECT_EQ(testsupport::read_file(file("K.CFG")), "old contents\r\n");
    ASSERT_EQ(dialogs.calls.size(), 6u);  // each: the save box, replace it?, the message
    for (const std::size_t told : {2, 5}) {
        EXPECT_EQ(dialogs.calls[told].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.calls[told].text.contains(QString::fromStdString(file("K.CFG"))))
            << dialogs.calls[told].text.toStdString();
    }
    EXPECT_TRUE(dialogs.calls[5].text.contains("Permission denied")) << dialogs.calls[5].text.toStdString();
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>{"K.CFG"}) << "no temporary file left";
}

}  // namespace
}  // namespace korwin::testing_ui
