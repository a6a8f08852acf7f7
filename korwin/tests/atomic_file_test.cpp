/*
 * Tests write_file_atomically on real files in a temporary directory. Successful writes are
 * checked by reading the file back, and directory listings show that nothing else stays behind.
 * Failures are brought about by unusable paths, a full disk and a directory without write
 * permission; each has to give an error text while an existing file keeps its contents.
 */
#include "korwin/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace korwin {
namespace {

using testsupport::file_exists;
using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// The mask keeps the permission bits and drops the file type, so a regular file's 0100640 gives
// 0640.
mode_t mode_of(const std::string& path) {
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFile, CreatesAndReplacesKeepingPermissionsAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    // The length 5 is given because the text holds a zero byte, at which a plain literal would end
    // after three characters.
    ASSERT_TRUE(write_file_atomically(path, std::string("a\r\n\0b", 5)).ok);
    EXPECT_EQ(read_file(path), std::string("a\r\n\0b", 5));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_file_atomically(path, "new").ok);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

TEST(AtomicFile, FailuresNameThePathAndWriteNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    ::mkfifo(dir.file("pipe").c_str(), 0600);
    for (const std::string& path : {dir.file("missing/K.CFG"), dir.file("sub"), dir.file("pipe"), std::string()}) {
        const WriteResult result = write_file_atomically(path, "x");
        EXPECT_FALSE(result.ok) << path;
        // An empty string is found in every text, so the empty path is checked by its own message
        // instead.
        EXPECT_NE(result.error.find(path.empty() ? "no file name" : path), std::string::npos) << result.error;
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"pipe", "sub"}));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
    EXPECT_TRUE(names_in(dir.file("sub")).empty());
}

TEST(AtomicFile, AWriteThatFailsPartWayLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "old contents");
    WriteResult result;
    {
        // The limit lies well below the 100000 bytes written, and it covers only this block, not
        // the checks after it.
        const testsupport::FullDisk almost_full(4096);  // the write stops part-way
        result = write_file_atomically(path, std::string(100000, 'x'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(read_file(path), "old contents");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

TEST(AtomicFile, AReadOnlyDirectoryKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("K.CFG");
    write_file(path, "old contents");
    // Mode 0555 takes away the right to create or rename entries in the directory; the file's own
    // mode is unchanged.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    WriteResult result;
    {
        const testsupport::PermissionsHold read_only;
        result = write_file_atomically(path, "new");
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Permission denied"), std::string::npos) << result.error;
    EXPECT_EQ(read_file(path), "old contents");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"K.CFG"});
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    write_file(dir.file("real/K.CFG"), "old");
    // The target is relative to the link's directory. The real file lies in another one, so the
    // last check looks for leftovers there.
    std::filesystem::create_symlink("real/K.CFG", dir.file("link.cfg"));
    ASSERT_TRUE(write_file_atomically(dir.file("link.cfg"), "new").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cfg")));
    EXPECT_EQ(read_file(dir.file("real/K.CFG")), "new");
    EXPECT_EQ(names_in(dir.file("real")), std::vector<std::string>{"K.CFG"});
}

}  // namespace
}  // namespace korwin
