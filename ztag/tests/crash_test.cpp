// ztag killed at each step that writes (strace makes the Nth call of a system call kill it), then
// run again: every archive is as it was or fully commented, readers accept it, no journal stays.
// And the locks: one pass per directory, one writer per archive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using testsupport::read_file;
using testsupport::run_process;
using testsupport::write_file;
using ztagtest::have_7zip;
using ztagtest::have_bsdtar;
using ztagtest::Ztag;

constexpr const char* kJournal = ".ztag-journal";
constexpr int kKilled = 128 + 9;

class Crash : public Ztag {
protected:
    // Archives whose comment grows, shrinks (the file is cut), appears, and one that carries it.
    void put_archives() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        write_file(dir.file("c.txt"), "the new comment\r\n");
        ztagtest::put_archive(dir, "none.zip");
        ztagtest::put_archive_with_comment(dir, "longer.zip", std::string(300, 'L'));
        ztagtest::put_archive_with_comment(dir, "shorter.zip", "old");
        ztagtest::put_archive_with_comment(dir, "carries.zip", "the new comment\r");
    }

    std::map<std::string, std::string> archives() const {
        std::map<std::string, std::string> found;
        for (const auto& [name, bytes] : snapshot())
            if (name.ends_with(".zip")) found[name] = bytes;
        return found;
    }
};

TEST_F(Crash, KilledAtAnyWriteStepTheNextRunLeavesEveryArchiveOldOrNew) {
    put_archives();
    const auto old_archives = archives();
    ASSERT_EQ(run({"c.txt"}).exit_code, 0);
    const auto new_archives = archives();
    for (const auto& [name, bytes] : new_archives)
        ASSERT_EQ(ztagtest::zip_comment(dir.file(name)), "the new comment\r");

    int kills = 0;
    for (const std::string call :
         {"write", "pwrite64", "ftruncate", "fsync", "syncfs", "rename", "unlink", "unlinkat"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(call + " #" + std::to_string(n));
            put_archives();
            const auto killed = run_process(testsupport::killed_at(call, n, {testsupport::bin_path("ztag"), "c.txt"}),
                                            {.cwd = dir.path(), .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}});
            if (killed.exit_code != kKilled) {
                EXPECT_EQ(killed.exit_code, 0) << killed.err;
                EXPECT_EQ(archives(), new_archives);
                break;
            }
            ++kills;
            // Even before the next run recovers, every reader of these takes each archive.
            std::vector<std::string> python = {"python3", "-c",
                                               "import sys, zipfile\n"
                                               "for name in sys.argv[1:]:\n"
                                               "    assert zipfile.ZipFile(name).testzip() is None, name\n"};
            for (const auto& [name, bytes] : archives()) {
                EXPECT_EQ(run_process({"unzip", "-tqq", name}, {.cwd = dir.path()}).exit_code, 0) << name;
                if (have_bsdtar()) {
                    EXPECT_EQ(run_process({"bsdtar", "-tf", name}, {.cwd = dir.path()}).exit_code, 0) << name;
                }
                if (have_7zip()) {
                    EXPECT_EQ(run_process({"7zz", "t", "-bd", name}, {.cwd = dir.path()}).exit_code, 0) << name;
                }
                python.push_back(name);
            }
            const auto by_python = run_process(python, {.cwd = dir.path()});
            EXPECT_EQ(by_python.exit_code, 0) << by_python.err;

            const bool journal_left = testsupport::file_exists(dir.file(kJournal));
            const auto again = run({"c.txt"});
            EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
            EXPECT_EQ(again.err.find("ztag: ") != std::string::npos && again.err.find("journal") != std::string::npos,
                      journal_left)
                << again.err;
            EXPECT_FALSE(testsupport::file_exists(dir.file(kJournal)));
            EXPECT_EQ(archives(), new_archives);
            ASSERT_LT(n, 100) << "never ran to its end";
        }
    }
    EXPECT_GT(kills, 10);
}

// What the recovery itself does, archive by archive: put back, kept, or left alone when it is
// another file now.
TEST_F(Crash, RecoveryPutsBackOrKeepsEachArchiveThatIsStillTheSameFile) {
    put_archives();
    // Killed at the second archive write: one archive half written, the journal in place.
    const auto killed = run_process(testsupport::killed_at("pwrite64", 3, {testsupport::bin_path("ztag"), "c.txt"}),
                                    {.cwd = dir.path(), .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}});
    ASSERT_EQ(killed.exit_code, kKilled);
    ASSERT_TRUE(testsupport::file_exists(dir.file(kJournal)));
    // One archive replaced by another file meanwhile: not touched by the recovery.
    std::filesystem::remove(dir.file("none.zip"));
    write_file(dir.file("none.zip"), "someone else's file");
    const auto again = run({"c.txt"});
    EXPECT_NE(again.err.find("ztag: finished the journal of an interrupted pass:"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("1 changed since and left alone"), std::string::npos) << again.err;
    EXPECT_EQ(read_file(dir.file("none.zip")), "someone else's file");
    EXPECT_FALSE(testsupport::file_exists(dir.file(kJournal)));
    for (const std::string name : {"longer.zip", "shorter.zip", "carries.zip"})
        EXPECT_EQ(ztagtest::zip_comment(dir.file(name)), "the new comment\r") << name;

    // A journal cut short while being written: no archive had changed; it is only removed.
    put_archives();
    write_file(dir.file(kJournal), "ZTAGJNL1\x02");
    const auto torn = run({"c.txt"});
    EXPECT_EQ(torn.exit_code, 0);
    EXPECT_NE(torn.err.find("ztag: removed the journal of a pass cut short before it changed any archive\n"),
              std::string::npos)
        << torn.err;
    EXPECT_FALSE(testsupport::file_exists(dir.file(kJournal)));
    for (const auto& [name, bytes] : archives()) EXPECT_EQ(ztagtest::zip_comment(dir.file(name)), "the new comment\r");
}

// A file of the journal's name that is not a journal ztag left for this user is neither read for
// what to write into archives nor removed: the pass does not start.
TEST_F(Crash, ForeignJournalIsLeftAloneAndStopsThePass) {
    for (const bool other_owner : {false, true}) {
        SCOPED_TRACE(other_owner ? "another user's journal" : "not a journal");
        put_archives();
        if (other_owner) {
            ASSERT_EQ(run_process(testsupport::killed_at("pwrite64", 2, {testsupport::bin_path("ztag"), "c.txt"}),
                                  {.cwd = dir.path(), .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}})
                          .exit_code,
                      kKilled);
            ASSERT_EQ(chown(dir.file(kJournal).c_str(), 12345, 12345), 0);
        } else {
            write_file(dir.file(kJournal), "my own notes, not ztag's\n");
        }
        const auto before = snapshot();
        const auto r = run({"c.txt"});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "ztag: .ztag-journal is in the way: it is not a journal ztag left for this user; remove or rename "
                  "it\n");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Crash, OnePassPerDirectoryAndOneWriterPerArchive) {
    put_archives();
    const auto before = snapshot();
    // Another pass holds the directory.
    const auto busy = run_process({"flock", "-n", ".", testsupport::bin_path("ztag"), "c.txt"},
                                  {.cwd = dir.path(), .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}});
    EXPECT_EQ(busy.exit_code, 2);
    EXPECT_EQ(busy.out, "");
    EXPECT_EQ(busy.err, "ztag: another ztag is working in this directory\n");
    EXPECT_EQ(snapshot(), before);

    // Another program holds one archive's lock: that one is a problem, untouched; the rest are commented.
    put_archives();
    const std::string locked = read_file(dir.file("none.zip"));
    const auto r = run_process({"flock", "-n", "none.zip", testsupport::bin_path("ztag"), "c.txt"},
                               {.cwd = dir.path(), .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find("\n  Problems commenting none.zip: another program is writing it"), std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(dir.file("none.zip")), locked);
    EXPECT_EQ(ztagtest::zip_comment(dir.file("longer.zip")), "the new comment\r");
}

}  // namespace
