// What korcfg convert leaves when it is killed at any step of a write, when two of it write one
// file at once, and of a file's ACL and extended attributes: the way Write Config and korsetup
// write too, through the same machinery.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

const std::string kOld = "old content of the target, which the kill must not mix with the new\r\n";

std::vector<std::string> korcfg_argv(std::vector<std::string> args) {
    args.insert(args.begin(), testsupport::bin_path("korcfg"));
    return args;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
}

struct Target {
    const char* name;
    bool hard_linked;  // written in place; else replaced by a new file
};

// Killed by SIGKILL at the Nth call of each system call that writes (strace's fault injection),
// for N from 1 until the write gets through: the next run puts back what the kill left half done,
// and the file is then its old content or its new one, under every name; the next write in the
// directory leaves nothing else behind.
TEST(KorcfgWriteSafety, AKillAtAnyStepLeavesTheOldOrTheNewContent) {
    TempDir source;
    write_file(source.file("in.cfg"), "yes = strip comment\r\nArchiver = ARJ\r\n");
    ASSERT_EQ(
        testsupport::run_process(korcfg_argv({"convert", source.file("in.cfg"), source.file("new.cfg")})).exit_code, 0);
    const std::string fresh = read_file(source.file("new.cfg"));
    for (const Target target : {Target{"in place", true}, Target{"replaced", false}}) {
        for (const char* call : {"write", "pwrite64", "ftruncate", "fsync", "linkat", "rename", "unlink"}) {
            int killed = 0;
            for (int n = 1; n <= 30; ++n) {
                SCOPED_TRACE(std::string(target.name) + ", " + call + " #" + std::to_string(n));
                TempDir dir;
                write_file(dir.file("out.cfg"), kOld);
                if (target.hard_linked) {
                    ASSERT_EQ(link(dir.file("out.cfg").c_str(), dir.file("twin.cfg").c_str()), 0);
                }
                const auto run = testsupport::run_process(
                    testsupport::killed_at(
                        call, n, {testsupport::bin_path("korcfg"), "convert", source.file("in.cfg"), "out.cfg"}),
                    {.cwd = dir.path()});
                const bool was_killed = run.exit_code == 128 + SIGKILL;
                if (!was_killed) {
                    EXPECT_EQ(run.exit_code, 0) << run.err;
                }
                // The next run, a reader, puts back what the kill left.
                const auto next = testsupport::run_process(korcfg_argv({"show", "out.cfg"}), {.cwd = dir.path()});
                EXPECT_EQ(next.exit_code, 0) << next.err;
                const std::string now = read_file(dir.file("out.cfg"));
                EXPECT_TRUE(now == kOld || now == fresh) << now.substr(0, 80);
                if (!was_killed) {
                    EXPECT_EQ(now, fresh);
                }
                if (target.hard_linked) {
                    EXPECT_EQ(read_file(dir.file("twin.cfg")), now);
                }
                // The next write in the directory takes away what a killed writer left.
                ASSERT_EQ(testsupport::run_process(korcfg_argv({"convert", source.file("in.cfg"), "other.cfg"}),
                                                   {.cwd = dir.path()})
                              .exit_code,
                          0);
                std::vector<std::string> expected = {"other.cfg", "out.cfg"};
                if (target.hard_linked) expected.push_back("twin.cfg");
                EXPECT_EQ(names_in(dir.path()), expected);
                if (!was_killed) break;
                ++killed;
            }
            // Each path makes the calls it is named for here (the injection did fire).
            const std::string name = call;
            const bool made = target.hard_linked ? name != "write" && name != "linkat" && name != "rename"
                                                 : name != "pwrite64" && name != "ftruncate" && name != "unlink";
            if (made) {
                EXPECT_GT(killed, 0) << target.name << ", " << call;
            }
        }
    }
    EXPECT_TRUE(names_in(std::string(getenv("XDG_STATE_HOME")) + "/korvant").empty());
}

// Killed after the new content began to go over the old (at the truncation that ends it), a
// write in place leaves the file half written; the next run puts the old content back from the
// journal and says so, naming the file.
TEST(KorcfgWriteSafety, TheNextRunPutsBackTheOldContentAndSaysSo) {
    TempDir dir;
    write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    write_file(dir.file("out.cfg"), kOld);
    ASSERT_EQ(link(dir.file("out.cfg").c_str(), dir.file("twin.cfg").c_str()), 0);
    const auto run = testsupport::run_process(
        testsupport::killed_at("ftruncate", 1, {testsupport::bin_path("korcfg"), "convert", "in.cfg", "out.cfg"}),
        {.cwd = dir.path()});
    ASSERT_EQ(run.exit_code, 128 + SIGKILL);
    EXPECT_NE(read_file(dir.file("out.cfg")), kOld);  // half written
    struct stat st {};
    ASSERT_EQ(stat(dir.file("out.cfg").c_str(), &st), 0);
    const std::string journal = ".korvant-journal-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    EXPECT_TRUE(testsupport::file_exists(dir.file(journal)));
    // Found through any name of the file.
    const auto next = testsupport::run_process(korcfg_argv({"show", "twin.cfg"}), {.cwd = dir.path()});
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_EQ(next.err, "korcfg: twin.cfg: a write to it was cut short; its old content is back, from the journal " +
                            journal + "\n");
    EXPECT_EQ(read_file(dir.file("out.cfg")), kOld);
    EXPECT_EQ(read_file(dir.file("twin.cfg")), kOld);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.cfg", "out.cfg", "twin.cfg"}));
}

// Two writers at once on a file with two names, fifty times: each result is one writer's whole
// file, and both say they wrote.
TEST(KorcfgWriteSafety, TwoWritersAtOnceLeaveOneWholeFile) {
    TempDir dir;
    write_file(dir.file("a.cfg"), "yes = strip comment\r\nArchiver = ARJ\r\nARJ = convert\r\nLHA = convert\r\n");
    write_file(dir.file("b.cfg"), "");
    write_file(dir.file("b.cfg"), "no = strip comment\r\n");
    ASSERT_EQ(testsupport::run_process(korcfg_argv({"convert", "a.cfg", "a.out"}), {.cwd = dir.path()}).exit_code, 0);
    ASSERT_EQ(testsupport::run_process(korcfg_argv({"convert", "b.cfg", "b.out"}), {.cwd = dir.path()}).exit_code, 0);
    const std::string a = read_file(dir.file("a.out")), b = read_file(dir.file("b.out"));
    ASSERT_NE(a.size(), b.size());
    write_file(dir.file("out.cfg"), kOld);
    ASSERT_EQ(link(dir.file("out.cfg").c_str(), dir.file("twin.cfg").c_str()), 0);
    const ino_t inode = inode_of(dir.file("out.cfg"));
    for (int pair = 0; pair < 50; ++pair) {
        SCOPED_TRACE(pair);
        const auto r = testsupport::run_process(
            {"sh", "-c", "\"$0\" convert a.cfg out.cfg & \"$0\" convert b.cfg twin.cfg & wait $! && wait",
             testsupport::bin_path("korcfg")},
            {.cwd = dir.path()});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string now = read_file(dir.file("out.cfg"));
        EXPECT_TRUE(now == a || now == b) << now.size();
        EXPECT_EQ(read_file(dir.file("twin.cfg")), now);
    }
    EXPECT_EQ(inode_of(dir.file("out.cfg")), inode);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"a.cfg", "a.out", "b.cfg", "b.out", "out.cfg", "twin.cfg"}));
}

// A writer that finds the file locked by another waits a while, then gives up with exit code 1,
// the file untouched.
TEST(KorcfgWriteSafety, ASecondWriterGivesUpOnALockHeldTooLong) {
    TempDir dir;
    write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    write_file(dir.file("out.cfg"), kOld);
    const auto r = testsupport::run_process(
        {"flock", "out.cfg", testsupport::bin_path("korcfg"), "convert", "in.cfg", "out.cfg"}, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "korcfg: cannot write out.cfg: another program is writing it\n");
    EXPECT_EQ(read_file(dir.file("out.cfg")), kOld);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.cfg", "out.cfg"}));
}

// The file's ACL holds after a convert: a user it denies still cannot read the file. Its
// extended attributes stay too; one that the writer may not set on a new file (security.*
// without CAP_SYS_ADMIN) makes it write in place rather than drop it.
TEST(KorcfgWriteSafety, TheAclAndTheExtendedAttributesStay) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set security.* and to read as another user";
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    const auto as_nobody_reads = [&] {
        return testsupport::run_process(
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "cat", "out.cfg"},
                   {.cwd = dir.path()})
                   .exit_code == 0;
    };
    for (const bool security : {false, true}) {
        SCOPED_TRACE(security);
        write_file(dir.file("out.cfg"), kOld);
        chmod(dir.file("out.cfg").c_str(), 0644);
        ASSERT_TRUE(as_nobody_reads());
        ASSERT_EQ(testsupport::run_process({"setfacl", "-m", "u:65534:---", dir.file("out.cfg")}).exit_code, 0);
        ASSERT_FALSE(as_nobody_reads());
        ASSERT_EQ(setxattr(dir.file("out.cfg").c_str(), "user.note", "kept", 4, 0), 0);
        if (security) {
            ASSERT_EQ(setxattr(dir.file("out.cfg").c_str(), "security.korvant", "1", 1, 0), 0);
        }
        const ino_t inode = inode_of(dir.file("out.cfg"));
        std::vector<std::string> argv = korcfg_argv({"convert", "in.cfg", "out.cfg"});
        if (security) argv.insert(argv.begin(), {"setpriv", "--bounding-set=-sys_admin", "--"});
        const auto r = testsupport::run_process(argv, {.cwd = dir.path()});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(read_file(dir.file("out.cfg")), kOld);
        EXPECT_EQ(inode_of(dir.file("out.cfg")) == inode, security);
        EXPECT_FALSE(as_nobody_reads());
        char value[16] = {};
        EXPECT_EQ(getxattr(dir.file("out.cfg").c_str(), "user.note", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "kept");
        if (security) {
            EXPECT_EQ(getxattr(dir.file("out.cfg").c_str(), "security.korvant", value, sizeof value), 1);
        }
        unlink(dir.file("out.cfg").c_str());
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"in.cfg"});
}

// A file that may be written in a directory that may not: written in place, its journal kept in
// the user's state directory meanwhile; nothing is left there or beside the file.
TEST(KorcfgWriteSafety, AWritableFileInAReadOnlyDirectoryIsWrittenInPlace) {
    TempDir dir;
    write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    write_file(dir.file("out.cfg"), kOld);
    const ino_t inode = inode_of(dir.file("out.cfg"));
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const auto r = testsupport::run_process(
        testsupport::without_root_override(korcfg_argv({"convert", "in.cfg", "out.cfg"})), {.cwd = dir.path()});
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(read_file(dir.file("out.cfg")), kOld);
    EXPECT_EQ(inode_of(dir.file("out.cfg")), inode);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.cfg", "out.cfg"}));
    EXPECT_TRUE(names_in(std::string(getenv("XDG_STATE_HOME")) + "/korvant").empty());
}

// Writing in place needs no temporary directory; where no journal can be made, neither beside the
// file nor in the state directory, the message names the journal and its place, and the file is
// untouched.
TEST(KorcfgWriteSafety, TheJournalNeedsNoTemporaryDirectoryAndIsNamedWhenItCannotBeMade) {
    TempDir dir;
    write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    write_file(dir.file("out.cfg"), kOld);
    ASSERT_EQ(link(dir.file("out.cfg").c_str(), dir.file("twin.cfg").c_str()), 0);
    const auto no_tmp = testsupport::run_process(korcfg_argv({"convert", "in.cfg", "out.cfg"}),
                                                 {.cwd = dir.path(), .env = {"TMPDIR=/nonexistent"}});
    EXPECT_EQ(no_tmp.exit_code, 0) << no_tmp.err;
    const std::string fresh = read_file(dir.file("out.cfg"));
    EXPECT_NE(fresh, kOld);
    EXPECT_EQ(read_file(dir.file("twin.cfg")), fresh);

    write_file(dir.file("state"), "a file, not a directory");
    struct stat st {};
    ASSERT_EQ(stat(dir.file("out.cfg").c_str(), &st), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const auto r =
        testsupport::run_process(testsupport::without_root_override(korcfg_argv({"convert", "in.cfg", "out.cfg"})),
                                 {.cwd = dir.path(), .env = {"XDG_STATE_HOME=" + dir.file("state")}});
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "korcfg: cannot write out.cfg: journal " + dir.file("state") + "/korvant/" +
                         std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".journal: Not a directory\n");
    EXPECT_EQ(read_file(dir.file("out.cfg")), fresh);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.cfg", "out.cfg", "state", "twin.cfg"}));
}

}  // namespace
