/*
 * Checks which paths files::open_regular_file accepts, what error a refused one leaves in Failure,
 * how files::error_text words such errors, and how Fd owns a descriptor. Both tests work on real
 * files in a temporary directory of their own. Ownership is probed from outside, by asking the
 * kernel about the raw descriptor number.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"

namespace {

using files::Fd;

TEST(FileIo, OnlyARegularFileIsOpenedAndNothingIsWaitedFor) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("file"), "bytes");
    // The link's target is relative, so it resolves inside the temporary directory wherever the
    // test is run from.
    ASSERT_EQ(symlink("file", dir.file("link").c_str()), 0);
    mkdir(dir.file("dir").c_str(), 0700);
    testsupport::FifoGuard fifo(dir.file("fifo"));
    for (const char* name : {"file", "link"}) {
        const Fd fd = files::open_regular_file(dir.file(name), nullptr);
        ASSERT_TRUE(fd) << name;
        std::array<char, 16> buffer{};
        EXPECT_EQ(files::read_some(fd.get(), buffer), 5);
    }
    // A plain open of a FIFO for reading blocks until a writer comes, so a wait here would hang
    // the test; only the missing name gives ENOENT.
    for (const std::string& path : {dir.file("dir"), fifo.path(), std::string("/dev/zero"), dir.file("missing")}) {
        files::Failure failure;
        EXPECT_FALSE(files::open_regular_file(path, &failure)) << path;
        EXPECT_EQ(failure.error, path == dir.file("missing") ? ENOENT : files::kNotRegularFile) << path;
    }
    EXPECT_FALSE(fifo.reader_was_stuck());

    // A reader that must not follow links takes one for what is not a regular file.
    files::Failure failure;
    off_t size = 0;
    EXPECT_TRUE(files::open_regular_file(dir.file("file"), &failure, files::Links::refuse, &size));
    EXPECT_EQ(size, 5);
    EXPECT_FALSE(files::open_regular_file(dir.file("link"), &failure, files::Links::refuse));
    EXPECT_EQ(failure.error, files::kNotRegularFile);

    EXPECT_EQ(files::error_text(files::kNotRegularFile), "not a regular file");
    EXPECT_EQ(files::error_text(files::kDanglingLink), "not writing through a dangling symbolic link");
    EXPECT_EQ(files::error_text(EACCES), "Permission denied");
}

TEST(FileIo, AnFdClosesWhenItsOwnerGoesAndOnlyThen) {
    testsupport::TempDir dir;
    int raw = -1;
    {
        Fd first(open(dir.file("a").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        raw = first.get();
        Fd second = std::move(first);
        // The moved-from owner is looked at on purpose: it must hold nothing.
        EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(second.get(), raw);
        EXPECT_TRUE(files::write_all(second.get(), "abc"));
        EXPECT_NE(fcntl(raw, F_GETFD), -1);
    }
    // F_GETFD fails on a number that is not open. Nothing may open a descriptor between the end of
    // the block and this line, or the reused number would look open.
    EXPECT_EQ(fcntl(raw, F_GETFD), -1);
    EXPECT_EQ(testsupport::read_file(dir.file("a")), "abc");
}

}  // namespace
