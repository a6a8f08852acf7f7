#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "files/journal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace files {
namespace {

using testsupport::file_exists;
using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Journals that cannot go beside their file go under $XDG_STATE_HOME, here a test's own directory.
class StateHome {
public:
    explicit StateHome(const std::string& path) { ::setenv("XDG_STATE_HOME", path.c_str(), 1); }
    ~StateHome() { ::unsetenv("XDG_STATE_HOME"); }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;
};

// A write as the programs report it: whether it was done, and the failure in words.
struct WriteResult {
    bool ok = true;
    std::string error;
};

WriteResult save_file(const std::string& path, std::string_view bytes) {
    Failure failure;
    if (replace_file(path, bytes, &failure)) return {};
    return {false, failure_text(failure)};
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(ReplaceFile, CreatesAndReplacesKeepingPermissionsAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    ASSERT_TRUE(save_file(path, std::string("a\r\n\0b", 5)).ok);
    EXPECT_EQ(read_file(path), std::string("a\r\n\0b", 5));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(save_file(path, "new").ok);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

TEST(ReplaceFile, FailuresNameThePathAndTheReasonAndWriteNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    ::mkfifo(dir.file("pipe").c_str(), 0600);
    std::filesystem::create_symlink("gone/K.CFG", dir.file("dangling"));
    std::filesystem::create_symlink("loop", dir.file("loop"));
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c :
         {Case{dir.file("missing/K.CFG"), "No such file or directory"}, Case{dir.file("sub"), "not a regular file"},
          Case{dir.file("pipe"), "not a regular file"},
          Case{dir.file("dangling"), "not writing through a dangling symbolic link"},
          Case{dir.file("loop"), "Too many levels of symbolic links"}, Case{"", "no file name given"}}) {
        const WriteResult result = save_file(c.path, "x");
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error, c.path.empty() ? c.reason : "cannot write " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"dangling", "loop", "pipe", "sub"}));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling")));
    EXPECT_TRUE(names_in(dir.file("sub")).empty());
}

// The harness leaves SIGXFSZ at its default: the writer turns a file size limit into an error.
TEST(ReplaceFile, AWriteThatFailsPartWayLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "old contents");
    WriteResult result;
    {
        const testsupport::FullDisk almost_full(4096);  // the write stops part-way
        result = save_file(path, std::string(100000, 'x'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "cannot write " + path + ": File too large");
    EXPECT_EQ(read_file(path), "old contents");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

struct Identity {
    ino_t inode;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    nlink_t links;
};

Identity identity_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_uid, st.st_gid, st.st_mode, st.st_nlink};
}

// A replaced file stays the file it was: its permissions, owner and group, its other names. What
// the process may not open for writing it does not write, whatever the directory allows.
TEST(ReplaceFile, ReplacingKeepsTheFilesIdentity) {
    struct Case {
        const char* name;
        bool hold_permissions;  // as a user without root's overrides
        void (*prepare)(const TempDir&);
        bool refused;
        bool in_place;
    };
    const Case cases[] = {
        {"read-only file", true, [](const TempDir& d) { ::chmod(d.file("K.CFG").c_str(), 0444); }, true, true},
        {"another user's file, as root", false,
         [](const TempDir& d) { EXPECT_EQ(::chown(d.file("K.CFG").c_str(), 65534, 65534), 0); }, false, false},
        {"another user's file open to all", true,
         [](const TempDir& d) {
             EXPECT_EQ(::chown(d.file("K.CFG").c_str(), 65534, 65534), 0);
             ::chmod(d.file("K.CFG").c_str(), 0666);
         },
         false, true},
        {"a second hard link", false, [](const TempDir& d) { ::link(d.file("K.CFG").c_str(), d.file("TWIN").c_str()); },
         false, true},
        {"a plain file of its owner", false, [](const TempDir&) {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && !c.hold_permissions) continue;  // giving files away needs root
        TempDir dir;
        const std::string path = dir.file("K.CFG");
        const std::string old = "old content, longer than the new";  // in place, the rest must go
        write_file(path, old);
        ::chmod(path.c_str(), 0604);
        c.prepare(dir);
        const Identity before = identity_of(path);
        WriteResult result;
        {
            std::optional<testsupport::PermissionsHold> held;
            if (c.hold_permissions) held.emplace();
            result = save_file(path, "new");
        }
        EXPECT_EQ(result.ok, !c.refused) << result.error;
        if (c.refused) {
            EXPECT_EQ(result.error, "cannot write " + path + ": Permission denied");
        }
        EXPECT_EQ(read_file(path), c.refused ? old : "new");
        const Identity after = identity_of(path);
        EXPECT_EQ(after.inode == before.inode, c.in_place);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        if (before.links == 2) {
            EXPECT_EQ(read_file(dir.file("TWIN")), "new");
        }
        EXPECT_EQ(names_in(dir.path()).size(), before.links);
    }
}

// Written in place, a failure puts the old content back, under every name; where even the old
// content cannot be kept aside (its journal does not fit), nothing is touched, and the message
// names the journal.
TEST(ReplaceFile, AFailureInPlacePutsTheOldContentBack) {
    for (const std::size_t old_size : {std::size_t{100}, std::size_t{10000}}) {
        SCOPED_TRACE(old_size);
        TempDir dir;
        const std::string path = dir.file("K.CFG");
        const std::string old(old_size, 'o');
        write_file(path, old);
        ASSERT_EQ(::link(path.c_str(), dir.file("TWIN").c_str()), 0);
        struct stat st {};
        ::stat(path.c_str(), &st);
        const auto journal_of = [&](const std::string& p) { return journal_beside(p, st); };
        WriteResult result;
        {
            const testsupport::FullDisk almost_full(4096);
            result = save_file(path, std::string(100000, 'x'));
        }
        EXPECT_EQ(result.error, "cannot write " + path + ": " +
                                    (old_size > 4096 ? "journal " + journal_of(path) + ": " : "") + "File too large");
        EXPECT_EQ(read_file(path), old);
        EXPECT_EQ(read_file(dir.file("TWIN")), old);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"K.CFG", "TWIN"}));
    }
}

// A directory that takes no new file: a file there that may be written is written in place, its
// journal in the user's state directory; one that may not be written is refused.
TEST(ReplaceFile, AReadOnlyDirectoryWritesInPlaceWhatMayBeWritten) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        TempDir dir, state;
        const StateHome home(state.path());
        const std::string path = dir.file("K.CFG");
        write_file(path, "old contents");
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        const ino_t inode = identity_of(path).inode;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        WriteResult result;
        {
            const testsupport::PermissionsHold read_only;
            result = save_file(path, "new");
        }
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(result.ok, writable) << result.error;
        if (!writable) {
            EXPECT_EQ(result.error, "cannot write " + path + ": Permission denied");
        }
        EXPECT_EQ(read_file(path), writable ? "new" : "old contents");
        EXPECT_EQ(identity_of(path).inode, inode);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
        EXPECT_TRUE(names_in(state.file("korvant")).empty());
    }
}

TEST(ReplaceFile, WritesThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    write_file(dir.file("real/K.CFG"), "old");
    std::filesystem::create_symlink("real/K.CFG", dir.file("link.cfg"));
    ASSERT_TRUE(save_file(dir.file("link.cfg"), "new").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cfg")));
    EXPECT_EQ(read_file(dir.file("real/K.CFG")), "new");
    EXPECT_EQ(names_in(dir.file("real")), std::vector<std::string>{"K.CFG"});
}

TEST(ReplaceFile, TheLongestNameADirectoryTakesIsWritten) {
    TempDir dir;
    const std::string name(NAME_MAX, 'k');
    ASSERT_TRUE(save_file(dir.file(name), "first").ok);
    ASSERT_TRUE(save_file(dir.file(name), "second").ok);
    EXPECT_EQ(read_file(dir.file(name)), "second");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
}

// Every extended attribute of a file, its ACL among them, by name.
std::map<std::string, std::string> attributes_of(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        std::string value(65536, '\0');
        const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        attributes[name] = value;
    }
    return attributes;
}

// Replaced by a new file, a file keeps its ACL and its extended attributes; a new file gets none
// that the old one lacked (the directory's default ACL gave it one).
TEST(ReplaceFile, TheNewFileKeepsTheAclAndTheExtendedAttributes) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    ASSERT_EQ(testsupport::run_process({"setfacl", "-d", "-m", "u:65534:r", dir.path()}).exit_code, 0);
    for (const bool with_acl : {true, false}) {
        SCOPED_TRACE(with_acl);
        std::filesystem::remove(path);
        write_file(path, "old");
        ::chmod(path.c_str(), 0640);
        ASSERT_EQ(testsupport::run_process({"setfacl", "-b", path}).exit_code, 0);
        if (with_acl) {
            ASSERT_EQ(testsupport::run_process({"setfacl", "-m", "u:65534:---,g:65534:r", path}).exit_code, 0);
            ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "korvant\0x", 9, 0), 0);
        }
        const auto before = attributes_of(path);
        EXPECT_EQ(before.count("system.posix_acl_access"), with_acl ? 1u : 0u);
        const Identity old = identity_of(path);
        ASSERT_TRUE(save_file(path, "new").ok);
        EXPECT_EQ(read_file(path), "new");
        EXPECT_NE(identity_of(path).inode, old.inode);
        EXPECT_EQ(identity_of(path).mode, old.mode);
        EXPECT_EQ(attributes_of(path), before);
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

// Temporary names of writers that were killed go with the next write in their directory; those
// of a writer still at work stay.
TEST(ReplaceFile, TemporaryFilesOfKilledWritersGo) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string abandoned = ".korvant-" + std::to_string(gone) + "-0.tmp";
    const std::string alive = ".korvant-" + std::to_string(::getppid()) + "-1.tmp";
    for (const std::string& name : {abandoned, alive, std::string(".korvant-x-1.tmp"), std::string("mine.tmp")})
        write_file(dir.file(name), "left");
    ASSERT_TRUE(save_file(dir.file("K.CFG"), "new").ok);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{alive, ".korvant-x-1.tmp", "K.CFG", "mine.tmp"}));
}

// One writer at a time: a second one waits for the lock, and gives up after a while without
// touching the file.
TEST(ReplaceFile, ASecondWriterWaitsForTheFirstAndGivesUpInTime) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "old");
    ASSERT_EQ(::link(path.c_str(), dir.file("TWIN").c_str()), 0);
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::flock(held, LOCK_UN);
    });
    EXPECT_TRUE(save_file(path, "after the first").ok);
    release.join();
    EXPECT_EQ(read_file(dir.file("TWIN")), "after the first");

    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const WriteResult result = save_file(path, "new");
    const auto waited = std::chrono::steady_clock::now() - start;
    ::close(held);
    EXPECT_EQ(result.error, "cannot write " + path + ": another program is writing it");
    EXPECT_GE(waited, std::chrono::seconds(kLockWaitSeconds));
    EXPECT_LT(waited, std::chrono::seconds(kLockWaitSeconds + 5));
    EXPECT_EQ(read_file(path), "after the first");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"K.CFG", "TWIN"}));
}

// What a writer stopped while it made its journal leaves is no journal: the file was not touched
// yet, so the journal only goes, and nothing is said.
TEST(ReplaceFile, AJournalCutShortOnlyGoes) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "content");
    struct stat st {};
    ::stat(path.c_str(), &st);
    for (const std::string& journal : {std::string("KORVANT JOURNAL 1\n1 2 3"), std::string("garbage")}) {
        write_file(journal_beside(path, st), journal);
        Failure failure;
        EXPECT_TRUE(recover_file(path, &failure)) << failure_text(failure);
        EXPECT_EQ(read_file(path), "content");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
    }
}

// A writer stopped after its journal was whole and while the new content went over the old: the
// next reader or writer, through any name of the file in its directory, puts the old content
// back, removes the journal and says so, naming the file and the journal.
TEST(ReplaceFile, AJournalLeftByAStoppedWriterIsPutBack) {
    for (const bool next_writes : {false, true}) {
        SCOPED_TRACE(next_writes);
        TempDir dir;
        const std::string path = dir.file("K.CFG");
        write_file(path, "old content");
        ASSERT_EQ(::link(path.c_str(), dir.file("TWIN").c_str()), 0);
        std::string journal;
        {
            const Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
            Journal kept;
            ASSERT_TRUE(open_journal(fd, path, path, kept, nullptr));
            journal = kept.path;
            ASSERT_EQ(::pwrite(fd.get(), "NEW", 3, 0), 3);  // and here the writer was killed
        }
        EXPECT_EQ(read_file(path), "NEW content");
        std::vector<std::string> notices;
        set_notice_sink([&notices](const std::string& notice) { notices.push_back(notice); });
        const std::string twin = dir.file("TWIN");
        if (next_writes) {
            EXPECT_TRUE(save_file(twin, "newer").ok);
        } else {
            Failure failure;
            EXPECT_TRUE(recover_file(twin, &failure)) << failure_text(failure);
        }
        set_notice_sink(nullptr);
        EXPECT_EQ(notices, std::vector<std::string>{twin +
                                                    ": a write to it was cut short; its old content is back, "
                                                    "from the journal " +
                                                    journal});
        EXPECT_EQ(read_file(path), next_writes ? "newer" : "old content");
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"K.CFG", "TWIN"}));
    }
}

}  // namespace
}  // namespace files
