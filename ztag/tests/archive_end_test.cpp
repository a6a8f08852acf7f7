/*
 * Checks the two steps that tell whether an archive already has a comment: read_last_bytes fetches
 * the file's end, and archive_carries searches those bytes for the comment's tail. The tests run
 * the steps apart, the search on literal bytes and the read on real files.
 */
#include "ztag/archive_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

TEST(ArchiveCarries, LooksAfterTheLastZeroByte) {
    const struct {
        const char* what;
        // Literals holding a zero byte need the s suffix; as plain C strings they would stop at
        // that byte.
        std::string end, tail;
        bool carries;
    } cases[] = {
        {"long comment, no zero", "0123456789", "2345678", true},
        {"long comment without the tail", "0123456789", "abc", false},
        {"short comment after its length field", "\x12\x34\x56\x05\x00hello"s, "hell", true},
        {"nine-byte comment",
         "\x00"
         "123456789"s,
         "12345678", true},
        {"no comment: ends in the zero length", "\x01\x02\x03\x04\x05\x06\x07\x08\x00\x00"s, "\x07\x08", false},
        {"tail only before the last zero", "abc\x00xyz\x03\x00ab"s, "abc", false},
        {"empty tail is found everywhere", "\x01\x02\x03\x04\x05\x06\x07\x08\x00\x00"s, "", true},
        {"archive shorter than 10 bytes", "ab", "a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ztag::archive_carries(c.end, c.tail), c.carries) << c.what;
}

TEST(ReadLastBytes, LastTenBytesOrAllOfAShortFile) {
    testsupport::TempDir dir;
    for (const std::string& bytes : {"0123456789abcdef"s, "0123456789"s, "short"s, ""s}) {
        testsupport::write_file(dir.file("a.zip"), bytes);
        const int fd = open(dir.file("a.zip").c_str(), O_RDONLY);
        // Stale content shows that the result replaces the string, even for an empty file.
        std::string end = "old";
        EXPECT_TRUE(ztag::read_last_bytes(fd, static_cast<off_t>(bytes.size()), ztag::kArchiveEndSize, end));
        // The literal 10 must match kArchiveEndSize: of 16 bytes, those from offset 6 on are
        // expected.
        EXPECT_EQ(end, bytes.substr(bytes.size() > 10 ? bytes.size() - 10 : 0));
        close(fd);
    }
}

}  // namespace
