// Which archives ztag comments, against the tail rule, with real zip and real archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "ztag/archive_end.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using namespace std::string_literals;
using testsupport::read_file;
using testsupport::write_file;
using ztagtest::Ztag;

// The tail, read literally: a line of at most 8 characters from 9 bytes before the end
// (from the start of a shorter file, all of it but its last byte), ending after a LF, held as a
// C string.
std::string literal_tail(const std::string& file) {
    // "First line\nKorvant BBS\n" gives "vant BBS": the last 9 bytes without the final LF. "First
    // line\nBBS\n" gives "line\n", because the cut comes right after the first LF in those bytes.
    // A file of one byte gives an empty tail.
    std::string tail = file.substr(file.size() > 9 ? file.size() - 9 : 0);
    if (!tail.empty()) tail.pop_back();
    if (const auto lf = tail.find('\n'); lf != std::string::npos) tail.erase(lf + 1);
    return tail.substr(0, tail.find('\0'));
}

std::string last_bytes(const std::string& bytes, std::size_t count) {
    // A shorter string comes back whole, since a start below zero would wrap around.
    return bytes.substr(bytes.size() > count ? bytes.size() - count : 0);
}

// The archive's comment as zip stored it with one byte, counted from the end, changed.
std::string changed_from_end(std::string comment, std::size_t from_end) {
    // from_end counts from 1 for the last byte and must not exceed the comment's length, or the
    // index wraps around.
    char& c = comment[comment.size() - from_end];
    // A byte that is already # becomes %, so the result differs from the input whatever the byte
    // was, and the length stays the same.
    c = c == '#' ? '%' : '#';
    return comment;
}

struct TailCase {
    const char* what;
    std::string file;
};

// Each comment file is tried on archives whose comments are absent, foreign, zip's own, or off by
// one byte near the end. The first run must rewrite just those that do not carry the tail, and the
// second must change nothing.
TEST_F(Ztag, CommentsWhatTheLiteralTailMissesWhereverZipCanStoreIt) {
    const std::vector<TailCase> cases = {
        {"CR LF, long last line", "First line\r\nKorvant BBS\r\n"},
        {"CR LF, short last line", "First line\r\nBBS\r\n"},
        {"CR LF, empty last line", "Korvant BBS\r\n\r\n"},
        {"LF, long last line", "First line\nKorvant BBS\n"},
        {"LF, short last line", "First line\nBBS\n"},
        {"LF, last line of 8", "First line\n12345678\n"},
        {"LF, empty last line", "Korvant BBS\n\n"},
        {"no line end, long last line", "First line\nKorvant BBS"},
        {"no line end, short last line", "First line\nBBS"},
        {"1 byte", "x"},
        {"1 byte, LF", "\n"},
        {"2 bytes", "ab"},
        {"2 bytes, LF", "a\n"},
        {"2 bytes, CR LF", "\r\n"},
        {"3 bytes, LF", "ab\n"},
        {"4 bytes, CR LF", "ab\r\n"},
        {"5 bytes, two lines", "a\nbc\n"},
        {"6 bytes", "abcdef"},
        {"7 bytes, CR LF", "abcde\r\n"},
        {"8 bytes, LF", "1234567\n"},
        {"8 bytes", "12345678"},
        {"9 bytes, CR LF", "1234567\r\n"},
        {"9 bytes, LF", "12345678\n"},
        {"9 bytes", "123456789"},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Zip's stored form is made in a directory of its own, so that archive does not turn up
        // among those ztag lists.
        testsupport::TempDir work;
        write_file(work.file("c.txt"), c.file);
        const std::string stored = ztagtest::comment_stored_by_zip(work, "c.txt");
        // changed_from_end(stored, 1) below needs at least one byte.
        ASSERT_FALSE(stored.empty());

        // Where zip's stored text can never hold the tail, its last 8 bytes stand in.
        std::string tail = literal_tail(c.file);
        // An empty tail, or one with a LF such as "line\n", is not used as it stands.
        const bool literal = !tail.empty() && tail.find('\n') == std::string::npos;
        if (!literal) tail = last_bytes(stored, 8);

        // next.zip is not made in every case, so one left from the case before would be listed
        // with a comment that belongs to other text.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        write_file(dir.file("c.txt"), c.file);
        std::vector<std::string> archives = {"plain.zip", "other.zip", "zip.zip", "last.zip", "zero.zip"};
        ztagtest::put_archive(dir, "plain.zip");
        ztagtest::put_archive_with_comment(dir, "other.zip", "OTHER COMMENT");
        ztagtest::put_archive(dir, "zip.zip");
        ASSERT_TRUE(ztagtest::zip_set_comment(dir, "zip.zip", "c.txt"));
        ztagtest::put_archive_with_comment(dir, "last.zip", changed_from_end(stored, 1));
        // Changing the second byte from the end needs a comment of two bytes or more.
        if (stored.size() >= 2) {
            ztagtest::put_archive_with_comment(dir, "next.zip", changed_from_end(stored, 2));
            archives.push_back("next.zip");
        }
        // The tail is followed by a NUL and one more byte, to try a comment that goes on after the
        // tail's end as a C string. The s suffix keeps that NUL in the literal.
        ztagtest::put_archive_with_comment(dir, "zero.zip", tail + "\0z"s);

        // Must be taken before the run: both the expected decision and the unchanged bytes are
        // read from it.
        const auto before = snapshot();
        const auto first = run({"c.txt"});
        EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
        for (const std::string& archive : archives) {
            SCOPED_TRACE(archive);
            // The expectation comes from the archive's old end bytes, not from a fixed list,
            // because the same variant may or may not carry the tail depending on the comment
            // file.
            const bool carries = ztag::archive_carries(last_bytes(before.at(archive), ztag::kArchiveEndSize), tail);
            EXPECT_EQ(ztagtest::added(first.out, archive, "c.txt"), !carries) << first.out;
            // Without this, an archive that carries the tail but is missing from the listing would
            // go unnoticed, as the check above asks only that it was not added.
            EXPECT_TRUE(ztagtest::added(first.out, archive, "c.txt") || ztagtest::listed_only(first.out, archive));
            if (carries)
                EXPECT_EQ(read_file(dir.file(archive)), before.at(archive));
            else
                EXPECT_EQ(ztagtest::zip_comment(dir.file(archive)), stored);
        }
        // Whatever the comment file's line ends or length, a comment that zip itself stored from
        // it must be recognized.
        EXPECT_TRUE(ztagtest::listed_only(first.out, "zip.zip"));

        const auto after = snapshot();
        const auto second = run({"c.txt"});
        EXPECT_EQ(second.exit_code, 0);
        EXPECT_EQ(second.out.find("Added"), std::string::npos) << second.out;
        // Compares whole files, so a rewrite that left the comment right but altered other bytes
        // would show as well.
        EXPECT_EQ(snapshot(), after);
    }
}

}  // namespace
