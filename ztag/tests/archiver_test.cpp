#include "ztag/archiver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(ArchiverArguments, LeadingDashCannotPassForASwitch) {
    EXPECT_EQ(ztag::archive_argument("-z.zip"), "./-z.zip");
    EXPECT_EQ(ztag::archive_argument("a-z.zip"), "a-z.zip");
    EXPECT_EQ(ztag::archive_argument("a;b $(c).zip"), "a;b $(c).zip");
}

TEST(ArchiverArguments, ProgramFromTheEnvironment) {
    // Unset or empty: ztag writes the comments itself.
    EXPECT_EQ(ztag::archiver_program(nullptr), "");
    EXPECT_EQ(ztag::archiver_program(""), "");
    EXPECT_EQ(ztag::archiver_program("/opt/bin/myzip"), "/opt/bin/myzip");
}

// $PATH for the length of one test; nullopt leaves it unset.
class SearchPath {
public:
    explicit SearchPath(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        if (value)
            setenv("PATH", value->c_str(), 1);
        else
            unsetenv("PATH");
    }
    ~SearchPath() {
        if (saved_)
            setenv("PATH", saved_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    std::optional<std::string> saved_;
};

void put_program(const std::string& path, mode_t mode) {
    testsupport::write_file(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
}

// The same choice as execvp: the first executable regular file along the path, an empty entry
// standing for the current directory and "/bin:/usr/bin" for a path that is not set.
TEST(PrepareArchiver, FindsTheProgramAlongThePathAsExecvpDoes) {
    TempDir not_executable, directory, found, later, current;
    put_program(not_executable.file("zipper"), 0644);
    std::filesystem::create_directory(directory.file("zipper"));
    put_program(found.file("zipper"), 0755);
    put_program(later.file("zipper"), 0755);
    put_program(current.file("zipper"), 0755);
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(current.path());

    const std::string skipped = not_executable.path() + ":" + directory.path();
    const struct {
        const char* what;
        std::optional<std::string> path;
        std::string program;
        std::string expected;
    } cases[] = {
        {"first executable regular file", skipped + ":" + found.path() + ":" + later.path(), "zipper",
         found.file("zipper")},
        // Not found: the name stays, and starting it tells why.
        {"not found", skipped + ":" + found.path(), "nowhere", "nowhere"},
        {"a path already", skipped + ":" + found.path(), not_executable.file("zipper"), not_executable.file("zipper")},
        {"empty entry inside", skipped + "::" + later.path(), "zipper", "./zipper"},
        {"empty entry at the end", skipped + ":", "zipper", "./zipper"},
        {"path not set", std::nullopt, "sh", "/bin/sh"},
    };
    for (const auto& c : cases) {
        const SearchPath path(c.path);
        const ztag::Archiver archiver = ztag::prepare_archiver(c.program);
        EXPECT_EQ(archiver.program, c.program) << c.what;
        EXPECT_EQ(archiver.path, c.expected) << c.what;
    }
    std::filesystem::current_path(cwd);
}

// An ignored signal stays ignored in the archiver, as exec leaves it; all others go to default.
TEST(PrepareArchiver, KeepsIgnoredSignalsIgnored) {
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGUSR1, &ignore, &saved), 0);
    const ztag::Archiver archiver = ztag::prepare_archiver("zip");
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGUSR1), 0);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGUSR2), 1);
    EXPECT_EQ(sigismember(&archiver.to_default, SIGTERM), 1);
}

}  // namespace
