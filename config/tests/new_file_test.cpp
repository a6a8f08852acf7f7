/*
 * Checks on real files in a temporary directory that a new file appears whole under its name or
 * not at all. The tests go through open, write and then commit or replace, either step by step or
 * with new_file_save, which is handed the last step as a function. Besides the status they look at
 * the names left in the directory, so a leftover working file fails them too.
 */
#include "config/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace {

using config::NewFile;
using config::NewFileStatus;
using testsupport::names_in;

TEST(NewFile, CreatesTheFileWithTheUsualPermissionsAndNothingElse) {
    testsupport::TempDir dir;
    // The mask belongs to the whole process, so it is set to a known value and put back right
    // after the save. With 022 the usual 0666 becomes 0644, the mode expected below.
    const mode_t old_mask = umask(022);
    NewFile file;
    EXPECT_EQ(config::new_file_save(file, dir.file("KORVANT.CFG"), "\r\nabc", config::new_file_commit),
              NewFileStatus::ok);
    umask(old_mask);
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "\r\nabc");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
    struct stat st;
    ASSERT_EQ(stat(dir.file("KORVANT.CFG").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A file that appears while the content is written is never replaced.
TEST(NewFile, AFileThatAppearedMeanwhileIsKept) {
    testsupport::TempDir dir;
    NewFile file;
    ASSERT_EQ(config::new_file_open(file, dir.file("KORVANT.CFG")), NewFileStatus::ok);
    ASSERT_EQ(config::new_file_write(file, "new"), NewFileStatus::ok);
    // Written between open and commit, the one moment at which the target can appear after the
    // first step has passed.
    testsupport::write_file(dir.file("KORVANT.CFG"), "theirs");
    EXPECT_EQ(config::new_file_commit(file), NewFileStatus::exists);
    EXPECT_EQ(testsupport::read_file(dir.file("KORVANT.CFG")), "theirs");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

TEST(NewFile, AMissingDirectoryCannotBeCreatedIn) {
    testsupport::TempDir dir;
    NewFile file;
    EXPECT_EQ(config::new_file_open(file, dir.file("gone/KORVANT.CFG")), NewFileStatus::cannot_create);
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(NewFile, AFailedWriteLeavesNothingBehind) {
    testsupport::TempDir dir;
    NewFile file;
    NewFileStatus opened, written;
    {
        // The fault lasts for this block only. The results are kept and checked after it, so that
        // gtest can write its messages normally.
        const testsupport::FullDisk full;
        opened = config::new_file_open(file, dir.file("KORVANT.CFG"));
        written = config::new_file_write(file, "content");
    }
    EXPECT_EQ(opened, NewFileStatus::ok);
    EXPECT_EQ(written, NewFileStatus::write_failed);
    EXPECT_EQ(file.error, EFBIG);
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(NewFile, ReplacingTakesOverThePermissionsOfTheOldFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("KORVANT.CFG");
    NewFile first;
    EXPECT_EQ(config::new_file_save(first, path, "first", config::new_file_replace), NewFileStatus::ok);
    // An unusual mode, so that a match after the second save can hardly come from the default
    // mask. The first save also shows that replacing works with no old file.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    NewFile second;
    EXPECT_EQ(config::new_file_save(second, path, "second", config::new_file_replace), NewFileStatus::ok);
    EXPECT_EQ(testsupport::read_file(path), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
}

}  // namespace
