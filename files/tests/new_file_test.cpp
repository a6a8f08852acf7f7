/*
 * Drives a NewFile through opening, writing and finishing in a temporary directory, then checks
 * the content and the names left there. Most tests run once for each entry of kWays, so that
 * nameless and named files keep the same promises. Leftovers are looked for both while the owner
 * still lives and after it has gone, since a failed step and the destructor each have to clean up.
 */
#include "files/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace {

using files::Failure;
using files::NewFile;
using testsupport::names_in;
using testsupport::read_file;

// Both ways to make the file: without a name where the file system allows it, and under a short
// temporary name where it does not.
struct Way {
    const char* name;
    bool (*open)(NewFile&, std::string, Failure*);
};
const Way kWays[] = {{"nameless", files::new_file_open}, {"named", files::new_file_open_named}};

// The steps run in this order and stop at the first that fails; finish is the commit or the
// replace. The reason is dropped, so a test that checks a Failure calls the steps itself.
bool save(const Way& way, NewFile& file, const std::string& path, std::string_view bytes,
          bool (*finish)(NewFile&, Failure*)) {
    return way.open(file, path, nullptr) && files::new_file_write(file, bytes, nullptr) && finish(file, nullptr);
}

TEST(NewFile, CreatesTheFileWithTheUsualPermissionsAndNothingElse) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        testsupport::TempDir dir;
        const mode_t old_mask = umask(022);
        NewFile file;
        EXPECT_TRUE(save(way, file, dir.file("KORVANT.CFG"), "\r\nabc", files::new_file_commit));
        // The umask belongs to the whole process, so it is put back before the ASSERT below can
        // leave the test early.
        umask(old_mask);
        EXPECT_EQ(read_file(dir.file("KORVANT.CFG")), "\r\nabc");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
        struct stat st;
        ASSERT_EQ(stat(dir.file("KORVANT.CFG").c_str(), &st), 0);
        // A new file asks for 0666, and the umask 022 takes the write bits of group and others:
        // 0666 & ~022 = 0644.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// A file that appears while the content is written is never replaced; new_file_replace does replace it.
TEST(NewFile, CommittingKeepsAFileThatAppearedMeanwhileAndReplacingReplacesIt) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        testsupport::TempDir dir;
        NewFile file;
        ASSERT_TRUE(way.open(file, dir.file("KORVANT.CFG"), nullptr));
        ASSERT_TRUE(files::new_file_write(file, "new", nullptr));
        testsupport::write_file(dir.file("KORVANT.CFG"), "theirs");
        Failure failure;
        EXPECT_FALSE(files::new_file_commit(file, &failure));
        EXPECT_EQ(failure.error, EEXIST);
        EXPECT_EQ(read_file(dir.file("KORVANT.CFG")), "theirs");

        NewFile again;
        EXPECT_TRUE(save(way, again, dir.file("KORVANT.CFG"), "new", files::new_file_replace));
        EXPECT_EQ(read_file(dir.file("KORVANT.CFG")), "new");
        // The first NewFile is still alive here, so its temporary name must have gone when the
        // commit failed, not later in its destructor.
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"KORVANT.CFG"});
    }
}

// Nameless, the file shows nowhere while it is written; named, under a short name. Either way it
// is gone with its owner when it was not finished.
TEST(NewFile, AnUnfinishedFileGoesWithItsOwner) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        testsupport::TempDir dir;
        {
            NewFile file;
            ASSERT_TRUE(way.open(file, dir.file(std::string(200, 'k')), nullptr));
            ASSERT_TRUE(files::new_file_write(file, "half", nullptr));
            const std::vector<std::string> names = names_in(dir.path());
            if (way.open == files::new_file_open) {
                EXPECT_TRUE(names.empty());
            } else {
                ASSERT_EQ(names.size(), 1u);
                // The target's name has 200 characters, so a temporary name under 40 cannot have
                // been built by adding to it.
                EXPECT_LT(names[0].size(), 40u);
            }
        }
        EXPECT_TRUE(names_in(dir.path()).empty());
    }
}

TEST(NewFile, TheLongestNameADirectoryTakesIsWritten) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        testsupport::TempDir dir;
        // With NAME_MAX characters there is no room for even one more, so a temporary name made
        // from the target plus a suffix would be refused with ENAMETOOLONG.
        const std::string name(NAME_MAX, 'n');
        NewFile created, replaced;
        EXPECT_TRUE(save(way, created, dir.file(name), "first", files::new_file_commit));
        EXPECT_TRUE(save(way, replaced, dir.file(name), "second", files::new_file_replace));
        EXPECT_EQ(read_file(dir.file(name)), "second");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
    }
}

TEST(NewFile, AMissingDirectoryCannotBeCreatedIn) {
    testsupport::TempDir dir;
    NewFile file;
    Failure failure;
    EXPECT_FALSE(files::new_file_open(file, dir.file("gone/KORVANT.CFG"), &failure));
    EXPECT_EQ(failure.step, files::Step::create);
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// The harness leaves SIGXFSZ at its default: the writer itself turns the limit into EFBIG, and
// gives the signal back as it was.
TEST(NewFile, AFileSizeLimitIsAWriteErrorThatLeavesNothingBehind) {
    // The content has 7 bytes: with room for 0 the first byte already fails, while with room for 3
    // a part can reach the file before the error.
    for (const rlim_t room : {rlim_t{0}, rlim_t{3}}) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(way.name) + ", room " + std::to_string(room));
            testsupport::TempDir dir;
            bool opened = false, written = false;
            Failure failure;
            {
                // Declared before the NewFile, the limit outlasts it, so the cleanup runs under
                // the limit too. The block must end before the signal is checked, because the
                // NewFile holds SIGXFSZ ignored for as long as it lives.
                const testsupport::FullDisk full(room);
                NewFile file;
                // Opening succeeds even with no room, as an empty file takes no bytes; the error
                // comes only with the write.
                opened = way.open(file, dir.file("KORVANT.CFG"), &failure);
                written = files::new_file_write(file, "content", &failure);
                EXPECT_EQ(failure.error, EFBIG);
            }
            EXPECT_TRUE(opened);
            EXPECT_FALSE(written);
            EXPECT_EQ(failure.step, files::Step::write);
            EXPECT_TRUE(names_in(dir.path()).empty());
            struct sigaction now {};
            sigaction(SIGXFSZ, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
    }
}

}  // namespace
