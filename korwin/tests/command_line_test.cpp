// korwin's command line: --version, --help and wrong use as a process; `korwin FILE`, whose Read
// Config at start gives what Read Config with FILE typed into its Open File box gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/model_helpers.h"
#include "korvant/version.h"
#include "korwin/line_list_view.h"
#include "korwin/tests/ui_fixture.h"
#include "tests/support/process.h"

namespace korwin::testing_ui {
namespace {

// Runs the program once per case and compares the exit code and both outputs. Usage asked for with
// --help goes to standard output with code 0; wrong use gives code 1, nothing on standard output,
// and a message with the usage line on standard error.
TEST(CommandLine, VersionHelpAndWrongUse) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out;  // all of it, or a part when it ends with "..."
        std::string err;  // a part
    };
    // Qt takes -platform and its value out of the arguments itself, so in the last case two file
    // names remain and their count is what fails.
    const std::vector<Case> cases = {
        {{"--version"},
         0,
         "korwin " + std::string(korvant::kVersion) + "\n" + std::string(korvant::kVersionNotice),
         ""},
        {{"-v"}, 0, "korwin " + std::string(korvant::kVersion) + "\n" + std::string(korvant::kVersionNotice), ""},
        {{"--help"}, 0, "Usage: ...", ""},
        {{"a.cfg", "b.cfg"}, 1, "", "one FILE at most"},
        {{"--no-such-option"}, 1, "", "Unknown option 'no-such-option'"},
        {{"--bogus", "a.cfg"}, 1, "", "Unknown option"},
        {{"-platform", "offscreen", "a.cfg", "b.cfg"}, 1, "", "one FILE at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> argv = {testsupport::bin_path("korwin")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // None needs a display: no window system is named or reachable.
        const testsupport::ProcessResult result = testsupport::run_process(
            argv, {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, .timeout_ms = 10000});
        EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
        // For "Usage: ..." the three dots are cut off and the output has to begin with what is
        // left; the rest is checked by parts, not word for word.
        if (c.out.ends_with("...")) {
            EXPECT_TRUE(result.out.starts_with(c.out.substr(0, c.out.size() - 3))) << result.out;
            for (const char* part : {"korwin [options] [FILE]\n", "--version", "--help"})
                EXPECT_NE(result.out.find(part), std::string::npos) << result.out;
        } else {
            EXPECT_EQ(result.out, c.out);
        }
        // An empty expected text is found at position 0 of whatever was printed, so the cases that
        // succeed do not restrict standard error.
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        if (c.exit_code != 0) {
            EXPECT_NE(result.err.find("korwin [options] [FILE]\n"), std::string::npos) << result.err;
        }
    }
}

class StartWithFile : public UiTest {};

TEST_F(StartWithFile, TheFileIsReadWithoutAsking) {
    testsupport::write_file(file("in.cfg"), "ARJ         =  Archiver\r\n YES        =  Recurse Subdirs\r\n");
    read_config_named(*program, file("in.cfg"));
    // This has to come before Write Config below, which asks for a name and so adds a call.
    EXPECT_TRUE(dialogs.calls.empty());
    auto* list = find_control<LineListView>("Form3", "List1");
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(checked_names("Form1"), std::vector<std::string>{"FRECURSE"});
    // Page 2 is made by this click, so only now can its radio button show the archiver taken from
    // the file's first line.
    click("Form1", "NEXTPAGE");
    EXPECT_EQ(checked_names("Form2"), std::vector<std::string>{"RARJ"});
    write_config();
    EXPECT_EQ(dialogs.calls.front().field, QString::fromStdString(file("in.cfg"))) << "offered for Write Config";
}

// Missing, empty, or a directory: the message and the Open File box again, as when typed; the
// name given there is read.
TEST_F(StartWithFile, ANameThatCannotBeReadGivesTheMessagesOfATypedOne) {
    testsupport::write_file(file("empty.cfg"), "");
    testsupport::write_file(file("next.cfg"), " YES        =  Recurse Subdirs\r\n");
    for (const std::string& name : {file("missing.cfg"), file("empty.cfg"), dir.path()}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<DialogCall>> runs;
        for (const bool typed : {true, false}) {
            // Each run starts from a new program, so that nothing read in the run before can pass
            // for a result of this one.
            program = start_program(dialogs.provider(), [this] { ++ended; });
            dialogs.calls.clear();
            // next.cfg answers the Open File box that follows the message and ends the exchange
            // with a readable file. The typed run needs the bad name in front of it, for the first
            // box.
            dialogs.answers = {QString::fromStdString(file("next.cfg"))};
            if (typed) {
                dialogs.answers.push_front(QString::fromStdString(name));
                click("Form1", "READCONFIG");
                ASSERT_FALSE(dialogs.calls.empty());
                dialogs.calls.erase(dialogs.calls.begin());  // the Open File box it was typed into
            } else {
                read_config_named(*program, name);
            }
            // The typed run comes first, so runs[0] is the typed one and runs[1] the named one.
            runs.push_back(dialogs.calls);
            ASSERT_TRUE(find_window("Form3"));
            EXPECT_TRUE(find_window("Form3")->isVisible());
            EXPECT_EQ(checked_names("Form1"), std::vector<std::string>{"FRECURSE"});
        }
        // The message and the box that follows it, and nothing more.
        ASSERT_EQ(runs[1].size(), 2u);
        EXPECT_EQ(runs[1][0].title, "STOP");
        EXPECT_EQ(runs[1][0].text, name == dir.path()
                                       ? QString::fromStdString(name + " cannot be read: not a regular file")
                                       : QString("No such file found"));
        EXPECT_EQ(runs[1][1].title, "Open File");
        EXPECT_EQ(runs[1][1].field, QString::fromStdString(name));
        // Both lengths bound the loop, so the shorter list is not read past its end.
        for (std::size_t i = 0; i < runs[0].size() && i < runs[1].size(); ++i) {
            EXPECT_EQ(runs[0][i].asked, runs[1][i].asked);
            EXPECT_EQ(runs[0][i].title, runs[1][i].title);
            EXPECT_EQ(runs[0][i].text, runs[1][i].text);
            EXPECT_EQ(runs[0][i].icon, runs[1][i].icon);
        }
    }
}

}  // namespace
}  // namespace korwin::testing_ui
