// The test harness is itself code that can be wrong; these keep it honest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "tests/support/fifo_guard.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/write_faults.h"

namespace testsupport {
namespace {

TEST(Process, PassesInputAndEnvironmentAndReportsExitAndOutput) {
    TempDir dir;
    ProcessOptions options;
    options.cwd = dir.path();
    options.env = {"KORVANT_PROBE=x y"};
    options.input = std::string(200000, 'a');
    const auto r = run_process({"sh", "-c", "wc -c; echo \"$KORVANT_PROBE\" >&2; pwd; exit 7"}, options);
    EXPECT_EQ(r.exit_code, 7);
    EXPECT_EQ(r.out, "200000\n" + dir.path() + "\n");
    EXPECT_EQ(r.err, "x y\n");
}

TEST(Process, AProgramThatHangsIsKilled) {
    ProcessOptions options;
    options.timeout_ms = 200;
    const auto r = run_process({"sleep", "10"}, options);
    EXPECT_TRUE(r.timed_out);
}

TEST(TempDir, KeepsBytesAndCleansUpEvenReadOnlyDirectories) {
    std::string path;
    {
        TempDir dir;
        path = dir.path();
        write_file(dir.file("a"), std::string("\r\n\0\xFF", 4));
        EXPECT_EQ(read_file(dir.file("a")), std::string("\r\n\0\xFF", 4));
        run_process({"sh", "-c", "mkdir ro && touch ro/x && chmod 555 ro"}, {.cwd = dir.path()});
    }
    EXPECT_FALSE(file_exists(path));
}

TEST(Process, FullDiskAndReadOnlyDirectoryWrappersMakeWritesFail) {
    TempDir dir;
    // SIGXFSZ is the shell's default: a program that does not ignore it is killed by it.
    const auto killed = run_process(with_full_disk({"sh", "-c", "printf x > f; echo survived"}), {.cwd = dir.path()});
    EXPECT_EQ(killed.exit_code, 128 + SIGXFSZ) << killed.out;
    const auto full = run_process(with_full_disk({"sh", "-c", "trap '' XFSZ; printf x > f || exit 9; echo piped"}),
                                  {.cwd = dir.path()});
    EXPECT_EQ(full.exit_code, 9) << full.err;
    EXPECT_EQ(read_file(dir.file("f")), "");
    EXPECT_EQ(run_process(with_full_disk({"echo", "piped"})).out, "piped\n");
    const auto one_block =
        run_process(with_full_disk({"sh", "-c", "trap '' XFSZ; head -c 2000 /dev/zero > g"}, 1), {.cwd = dir.path()});
    EXPECT_NE(one_block.exit_code, 0);
    EXPECT_EQ(read_file(dir.file("g")).size(), 512u);

    run_process({"chmod", "555", dir.path()});
    const auto ro = run_process(without_root_override({"touch", "h"}), {.cwd = dir.path()});
    EXPECT_NE(ro.exit_code, 0);
    EXPECT_FALSE(file_exists(dir.file("h")));
}

// What a shell gives a program, whatever the test process itself ignores.
TEST(Process, TheProgramGetsTheDefaultSignalDispositions) {
    const auto r = run_process({"sh", "-c", "sed -n 's/^SigIgn:\\t//p' /proc/self/status"});
    const unsigned long long ignored = std::stoull(r.out, nullptr, 16);
    for (const int signal : {SIGPIPE, SIGXFSZ}) EXPECT_EQ(ignored & (1ull << (signal - 1)), 0u) << signal;
}

TEST(Process, AProgramWithoutRootsOverrideCannotGiveAFileAway) {
    TempDir dir;
    write_file(dir.file("f"), "x");
    const auto r = run_process(without_root_override({"chown", "65534", "f"}), {.cwd = dir.path()});
    EXPECT_NE(r.exit_code, 0);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
}

// The same faults inside this process, and gone with the objects that made them.
TEST(WriteFaults, FullDiskAndPermissionsHoldMakeWritesFailForTheirLifeOnly) {
    TempDir dir;
    const auto writes = [](const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        out << std::string(10, 'x');
        out.flush();
        return out.good() && read_file(path).size() == 10;
    };
    {
        // Like the programs, this test turns the limit into a write error itself.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        const FullDisk almost_full(4);
        EXPECT_FALSE(writes(dir.file("a")));
        std::signal(SIGXFSZ, old_handler);
    }
    EXPECT_TRUE(writes(dir.file("a")));

    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    {
        const PermissionsHold read_only;
        EXPECT_FALSE(writes(dir.file("b")));
        EXPECT_NE(chown(dir.file("a").c_str(), 65534, 65534), 0);
    }
    // Only root may still write there now; anyone else is held by the bits as before.
    EXPECT_EQ(writes(dir.file("b")), geteuid() == 0);
}

// A reader stuck on the FIFO is let go and the test hears of it; one that never waits is not.
TEST(FifoGuard, LetsAStuckReaderGoAndSaysSo) {
    TempDir dir;
    FifoGuard stuck(dir.file("stuck"), std::chrono::milliseconds(100));
    const int fd = open(stuck.path().c_str(), O_RDONLY);  // waits for a writer
    // cppcheck-suppress resourceLeak ; nothing is open when this fails
    ASSERT_GE(fd, 0);
    char c;
    EXPECT_EQ(read(fd, &c, 1), 0);
    close(fd);
    EXPECT_TRUE(stuck.reader_was_stuck());

    FifoGuard calm(dir.file("calm"), std::chrono::seconds(5));
    const int nonblocking = open(calm.path().c_str(), O_RDONLY | O_NONBLOCK);
    // cppcheck-suppress resourceLeak ; nothing is open when this fails
    ASSERT_GE(nonblocking, 0);
    close(nonblocking);
    EXPECT_FALSE(calm.reader_was_stuck());
}

TEST(TmuxSession, RunsACommandShowsItsOutputAndExitCode) {
    TempDir dir;
    TmuxSession tmux({.cols = 80, .rows = 25, .cwd = dir.path()});
    ASSERT_TRUE(tmux.started());
    tmux.run("printf 'hello\\n'; sh -c 'exit 3'");
    EXPECT_EQ(tmux.wait_exit(), 3);
    EXPECT_NE(tmux.screen().find("\nhello\n"), std::string::npos) << tmux.screen();
    tmux.run("true");
    EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(TmuxSession, SeesTerminalModesThatAProgramLeftChanged) {
    TmuxSession tmux;
    ASSERT_TRUE(tmux.started());
    EXPECT_FALSE(tmux.modes_unchanged()) << "nothing saved yet";
    ASSERT_TRUE(tmux.save_modes());
    EXPECT_TRUE(tmux.modes_unchanged());
    tmux.run("stty -echo");
    ASSERT_EQ(tmux.wait_exit(), 0);
    EXPECT_FALSE(tmux.modes_unchanged());
}

}  // namespace
}  // namespace testsupport
