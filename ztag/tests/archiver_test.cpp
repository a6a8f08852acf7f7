#include "ztag/archiver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(ArchiverArguments, LeadingDashCannotPassForASwitch) {
    EXPECT_EQ(ztag::archive_argument("-z.zip"), "./-z.zip");
    EXPECT_EQ(ztag::archive_argument("a-z.zip"), "a-z.zip");
    EXPECT_EQ(ztag::archive_argument("a;b $(c).zip"), "a;b $(c).zip");
}

TEST(ArchiverArguments, ProgramFromTheEnvironment) {
    EXPECT_EQ(ztag::archiver_program(nullptr), "zip");
    EXPECT_EQ(ztag::archiver_program(""), "zip");
    EXPECT_EQ(ztag::archiver_program("/opt/bin/myzip"), "/opt/bin/myzip");
}

// $PATH for the length of one test.
class SearchPath {
public:
    explicit SearchPath(const std::string& value) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        setenv("PATH", value.c_str(), 1);
    }
    ~SearchPath() { setenv("PATH", saved_.c_str(), 1); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    std::string saved_;
};

void put_program(const std::string& path, mode_t mode) {
    testsupport::write_file(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
}

// The same choice as execvp: the first executable regular file along the path.
TEST(PrepareArchiver, FindsTheProgramAlongThePathOnce) {
    TempDir not_executable, directory, found, later;
    put_program(not_executable.file("zipper"), 0644);
    std::filesystem::create_directory(directory.file("zipper"));
    put_program(found.file("zipper"), 0755);
    put_program(later.file("zipper"), 0755);
    const SearchPath path(not_executable.path() + ":" + directory.path() + ":" + found.path() + ":" + later.path());

    const ztag::Archiver archiver = ztag::prepare_archiver("zipper");
    EXPECT_EQ(archiver.program, "zipper");
    EXPECT_EQ(archiver.path, found.file("zipper"));
    // Not found: the name stays, and starting it tells why.
    EXPECT_EQ(ztag::prepare_archiver("nowhere").path, "nowhere");
    // With a "/" it is a path already.
    EXPECT_EQ(ztag::prepare_archiver(not_executable.file("zipper")).path, not_executable.file("zipper"));
}

// An ignored signal stays ignored in the archiver, as exec leaves it; all others go to default.
TEST(PrepareArchiver, KeepsIgnoredSignalsIgnored) {
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGUSR1, &ignore, &saved), 0);
    const ztag::Archiver archiver = ztag::prepare_archiver("zip");
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGUSR1), 0);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGUSR2), 1);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGTERM), 1);
}

}  // namespace
