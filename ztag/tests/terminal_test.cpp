// ztag in a real terminal: a tmux pane whose interactive shell runs it as a user's would, with
// the signal dispositions such a shell gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using testsupport::read_file;
using testsupport::TmuxSession;
using testsupport::write_file;
using ztagtest::lines_of;
using ztagtest::Ztag;

class ZtagTerminal : public Ztag {
protected:
    std::unique_ptr<TmuxSession> terminal(const std::vector<std::string>& env) const {
        auto session = std::make_unique<TmuxSession>(
            testsupport::TmuxOptions{.cols = 120, .rows = 30, .cwd = dir.path(), .env = env});
        EXPECT_TRUE(session->started());
        return session;
    }

    // The exit code of the last command, as the shell shows it on a line of its own (the shell
    // may drop the rest of a line whose command a signal ended); -1 when it does not show in time.
    int shown_code(TmuxSession& session) {
        const std::string marker = "[code" + std::to_string(++codes_) + "=";
        session.type("echo \"" + marker + "\"$?\"]\"");
        session.send_keys({"Enter"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            const std::string screen = session.screen();
            // The marker also shows in the command line as typed, followed by a quote there.
            for (auto at = screen.find(marker); at != std::string::npos; at = screen.find(marker, at + 1)) {
                const std::size_t digits = at + marker.size();
                if (digits < screen.size() && std::isdigit(static_cast<unsigned char>(screen[digits])))
                    return std::stoi(screen.substr(digits));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return -1;
    }

private:
    int codes_ = 0;
};

TEST_F(ZtagTerminal, ControlBytesOfNamesShowAsQuestionMarksOnlyOnTheTerminal) {
    const std::string comment_file = "c\x1b[1m.txt";
    write_file(dir.file(comment_file), "comment text\n");
    const std::vector<std::string> archives = {"\x1b[31mred.zip", "new\nline.zip",  "bell\a.zip",
                                               "tab\there.zip",   "del\x7f.zip",    "bad\xff.zip",
                                               "csi\xc2\x9b.zip", "caf\xc3\xa9.zip"};
    for (const std::string& name : archives) ztagtest::put_archive(dir, name);
    write_file(dir.file("bad\x1b[2J.zip"), "not a zip archive");

    const auto session = terminal({});
    const std::string ztag = testsupport::bin_path("ztag");
    session->run(ztag + " \"$(printf 'c\\033[1m.txt')\"");
    EXPECT_EQ(session->wait_exit(), 2);
    const std::string screen = session->screen();
    for (const std::string shown :
         {"?[31mred.zip", "new?line.zip", "bell?.zip", "tab?here.zip", "del?.zip", "bad?.zip", "csi?.zip", "café.zip"})
        EXPECT_NE(screen.find("\n  " + shown + " --> Added c?[1m.txt"), std::string::npos) << shown << "\n" << screen;
    EXPECT_NE(screen.find("\n  Problems commenting bad?[2J.zip: no ZIP end record found"), std::string::npos) << screen;
    EXPECT_EQ(session->screen(true).find("\x1b[31m"), std::string::npos) << "a name turned the terminal red";
    for (const std::string& name : archives) EXPECT_EQ(ztagtest::zip_comment(dir.file(name)), "comment text") << name;

    // Redirected, the same names go out byte for byte.
    session->run(ztag + " \"$(printf 'c\\033[1m.txt')\" > " + tools.file("out"));
    EXPECT_EQ(session->wait_exit(), 2);
    const std::string out = read_file(tools.file("out"));
    for (const std::string& name : archives) EXPECT_TRUE(ztagtest::listed_only(out, name)) << name;
    EXPECT_NE(out.find("\n  bad\x1b[2J.zip --> Added " + comment_file), std::string::npos);
}

std::size_t count_starting(const std::vector<std::string>& lines, const std::string& word) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += line.starts_with(word + " ");
    return count;
}

// A stop signal while two archivers run: both get it, both are waited for (each takes a moment
// to end), no other starts, and the shell sees 128 + the signal's number.
TEST_F(ZtagTerminal, StopSignalsArePassedOnAndWaitedFor) {
    write_file(dir.file("c.txt"), "comment text\n");
    for (const std::string name : {"a.zip", "b.zip", "c.zip", "d.zip"}) ztagtest::put_archive(dir, name);
    const std::string log = tools.file("log");
    const std::string archiver = fake_archiver(
        "trap 'kill $child 2>/dev/null; sleep 0.3; echo \"end $2\" >> \"$LOG\"; exit 1' INT TERM HUP\n"
        "sleep 60 & child=$!\n"
        "echo \"start $2 $PPID $$\" >> \"$LOG\"\n"
        "wait $child\n"
        "echo \"finished $2\" >> \"$LOG\"");
    const auto session = terminal({"ZTAG_ARCHIVER=" + archiver, "ZTAG_JOBS=2", "LOG=" + log});
    const struct {
        const char* what;
        int signal;
        bool typed;  // Ctrl+C: the terminal signals ztag and its archivers together
    } cases[] = {
        {"SIGINT", SIGINT, false},
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"Ctrl+C", SIGINT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(log.c_str());
        session->type(testsupport::bin_path("ztag") + " c.txt");
        session->send_keys({"Enter"});
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (count_starting(lines = lines_of(read_file(log)), "start") < 2 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(count_starting(lines, "start"), 2u) << session->screen();

        std::istringstream first(lines.front());
        std::string word, archive;
        pid_t ztag = 0;
        first >> word >> archive >> ztag;
        if (c.typed)
            session->send_keys({"C-c"});
        else
            kill(ztag, c.signal);
        EXPECT_EQ(shown_code(*session), 128 + c.signal) << session->screen();

        lines = lines_of(read_file(log));
        EXPECT_EQ(count_starting(lines, "start"), 2u) << read_file(log);
        EXPECT_EQ(count_starting(lines, "end"), 2u) << "an archiver still ran when ztag had ended\n" << read_file(log);
        EXPECT_EQ(count_starting(lines, "finished"), 0u) << read_file(log);
        for (const std::string& line : lines) {
            std::istringstream fields(line);
            pid_t parent = 0, pid = 0;
            if (fields >> word >> archive >> parent >> pid) {
                EXPECT_EQ(kill(pid, 0), -1) << "archiver " << pid << " is still there";
                EXPECT_EQ(errno, ESRCH);
            }
        }
    }
}

}  // namespace
