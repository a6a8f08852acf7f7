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

TEST_F(WriteConfig, TheSaveBoxOffersTheConfigurationPathEveryTime) {
    write_config("A.CFG");
    write_config("B.CFG");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    for (const DialogCall& call : dialogs.calls) {
        EXPECT_TRUE(call.asked);
        EXPECT_EQ(call.title, "Save");
        EXPECT_EQ(call.text, "Save Korvant config file as:");
        EXPECT_EQ(call.field, "C:\\KORVANT.CFG");
    }
    EXPECT_TRUE(testsupport::file_exists(file("A.CFG")));
    EXPECT_TRUE(testsupport::file_exists(file("B.CFG")));
}

TEST_F(WriteConfig, AfterAReadTheSaveBoxOffersTheFileRead) {
    testsupport::write_file(file("in.cfg"), "ARJ         =  Archiver\r\n");
    click("Form2", "BACKTO1");
    read_config(file("in.cfg"));
    click("Form1", "NEXTPAGE");
    dialogs.calls.clear();
    write_config();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.front().field, QString::fromStdString(file("in.cfg")));
}

TEST_F(WriteConfig, AfterNoNameAtBothOpenPromptsTheSaveBoxOffersTheDefaultName) {
    click("Form2", "BACKTO1");
    click("Form1", "READCONFIG");  // Cancel, "No such file found", Cancel
    click("Form1", "NEXTPAGE");
    dialogs.calls.clear();
    write_config();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.front().field, "C:\\KORVANT.CFG");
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
    for (const Case& c : {Case{file("no such dir/K.CFG"), "No such file or directory"},
                          Case{file("dir.cfg"), "not a regular file"}}) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        dialogs.answers.push_back(QString::fromStdString(c.name));
        click("Form2", "WRITECONFIG");
        ASSERT_EQ(dialogs.calls.size(), 2u);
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
    ASSERT_EQ(dialogs.calls.size(), 4u);
    for (const std::size_t told : {1, 3}) {
        EXPECT_EQ(dialogs.calls[told].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.calls[told].text.contains(QString::fromStdString(file("K.CFG"))))
            << dialogs.calls[told].text.toStdString();
    }
    EXPECT_TRUE(dialogs.calls[3].text.contains("Permission denied")) << dialogs.calls[3].text.toStdString();
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>{"K.CFG"}) << "no temporary file left";
}

}  // namespace
}  // namespace korwin::testing_ui
