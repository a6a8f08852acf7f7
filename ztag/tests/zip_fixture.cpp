/*
 * Builds ZIP archives for tests by running the real zip once, then patching or copying the bytes
 * it made, and reads stored comments back by parsing the end record directly. Because reading does
 * not go through zip, a test can compare exact bytes, carriage returns included.
 */
#include "ztag/tests/zip_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/process.h"

namespace ztagtest {

bool have_bsdtar() {
    static const bool there = testsupport::run_process({"sh", "-c", "command -v bsdtar >/dev/null"}).exit_code == 0;
    return there;
}

bool have_7zip() {
    static const bool there = testsupport::run_process({"sh", "-c", "command -v 7zz >/dev/null"}).exit_code == 0;
    return there;
}

using testsupport::run_process;

const std::string& plain_archive() {
    // The lambda runs on the first call and later calls share its bytes, so zip is started once
    // per test process.
    static const std::string bytes = [] {
        testsupport::TempDir dir;
        testsupport::write_file(dir.file("member.txt"), "archived text\n");
        const auto made = run_process({"zip", "-q", "-X", "plain.zip", "member.txt"}, {.cwd = dir.path()});
        EXPECT_EQ(made.exit_code, 0) << made.err;
        return testsupport::read_file(dir.file("plain.zip"));
    }();
    return bytes;
}

std::string put_archive(const testsupport::TempDir& dir, const std::string& name) {
    std::string path = dir.file(name);
    testsupport::write_file(path, plain_archive());
    return path;
}

std::string put_archive_with_comment(const testsupport::TempDir& dir, const std::string& name,
                                     const std::string& comment) {
    // The plain archive ends in its end record, whose last two bytes are the comment's length.
    std::string bytes = plain_archive();
    // The length is little-endian: 300 bytes is 0x012C, stored as 2C 01. Two bytes hold at most
    // 65535, so a longer comment would get a wrong length.
    bytes[bytes.size() - 2] = static_cast<char>(comment.size() & 0xFF);
    bytes[bytes.size() - 1] = static_cast<char>(comment.size() >> 8);
    std::string path = dir.file(name);
    testsupport::write_file(path, bytes + comment);
    return path;
}

std::string zip_comment(const std::string& path) {
    const std::string bytes = testsupport::read_file(path);
    constexpr std::size_t kRecord = 22;  // end record without its comment
    // The search runs backwards from the end of the file. A match at offset 0 ends it, because at
    // - 1 would wrap round.
    for (auto at = bytes.rfind("PK\x05\x06"); at != std::string::npos && at > 0;
         at = bytes.rfind("PK\x05\x06", at - 1)) {
        if (at + kRecord > bytes.size()) continue;
        const auto length = static_cast<unsigned char>(bytes[at + 20]) | static_cast<unsigned char>(bytes[at + 21])
                                                                             << 8;
        // A signature that merely occurs inside a comment is passed over, since its length field
        // would have to reach exactly to the end of the file.
        if (at + kRecord + length == bytes.size()) return bytes.substr(at + kRecord);
    }
    return "<no end record>";
}

bool zip_set_comment(const testsupport::TempDir& dir, const std::string& archive, const std::string& comment_file) {
    // The names travel as $1 and $2, so the shell does not parse quotes or blanks in them; the
    // second "sh" fills $0.
    const auto run =
        run_process({"sh", "-c", "zip -z \"$1\" < \"$2\"", "sh", archive, comment_file}, {.cwd = dir.path()});
    return run.exit_code == 0;
}

std::string comment_stored_by_zip(const testsupport::TempDir& dir, const std::string& comment_file) {
    const std::string scratch = "stored-by-zip.scratch";
    put_archive(dir, scratch);
    EXPECT_TRUE(zip_set_comment(dir, scratch, comment_file));
    std::string stored = zip_comment(dir.file(scratch));
    std::remove(dir.file(scratch).c_str());
    return stored;
}

}  // namespace ztagtest
