#include "files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace files {
namespace {

using testsupport::file_exists;
using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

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
// content cannot be kept aside, nothing is touched.
TEST(ReplaceFile, AFailureInPlacePutsTheOldContentBack) {
    for (const std::size_t old_size : {std::size_t{100}, std::size_t{10000}}) {
        SCOPED_TRACE(old_size);
        TempDir dir;
        const std::string path = dir.file("K.CFG");
        const std::string old(old_size, 'o');
        write_file(path, old);
        ASSERT_EQ(::link(path.c_str(), dir.file("TWIN").c_str()), 0);
        WriteResult result;
        {
            const testsupport::FullDisk almost_full(4096);
            result = save_file(path, std::string(100000, 'x'));
        }
        EXPECT_EQ(result.error, "cannot write " + path + ": File too large");
        EXPECT_EQ(read_file(path), old);
        EXPECT_EQ(read_file(dir.file("TWIN")), old);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"K.CFG", "TWIN"}));
    }
}

TEST(ReplaceFile, AReadOnlyDirectoryKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "old contents");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    WriteResult result;
    {
        const testsupport::PermissionsHold read_only;
        result = save_file(path, "new");
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Permission denied"), std::string::npos) << result.error;
    EXPECT_EQ(read_file(path), "old contents");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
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

}  // namespace
}  // namespace files
