/*
 * Checks how a comment file becomes the comment stored in an archive, and which few bytes of it
 * serve to recognise it later. The conversion is compared with zip's own result, then fed in
 * slices to show that block boundaries leave no trace. The tail is derived from both the file's
 * last bytes and the stored comment, so its expected values rest on the conversion being right.
 */
#include "ztag/comment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/temp_dir.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using testsupport::TempDir;

struct FileCase {
    const char* what;
    std::string file;
};

// Compared with what zip 3.0 really stores, so a change in the archiver shows up here first.
TEST(StoredComment, IsWhatZipStoresForTheFile) {
    // Lines are taken in pieces of 256 bytes, so the cases built on this sit at or just past that
    // limit. A dot right after 256 bytes counts as a line of its own and ends the text.
    const std::string x256(256, 'x');
    const FileCase cases[] = {
        {"CR LF line", "ab cd\r\n"},
        {"LF line", "ab cd\n"},
        {"LF lines", "l1\nl2\n"},
        {"no line end", "ab"},
        {"CR kept", "a\r\rb\n"},
        {"lone CR at the end", "a\r"},
        {"dot line ends the text", "x\n.\ny\n"},
        {"dot line first", ".\nlost\n"},
        {"dot with CR LF is text", "a\n.\r\nb"},
        {"dot without line end is text", "a\n."},
        {"dot among blanks is text", " . \n"},
        {"NUL cuts its line", std::string("a\0b\ncd\n", 7)},
        {"NUL first", std::string("\0x\n", 3)},
        {"empty", ""},
        {"one LF", "\n"},
        {"one CR LF", "\r\n"},
        {"two LFs", "\n\n"},
        {"empty line first", "\na\n"},
        {"empty line inside", "a\n\nb"},
        {"empty lines at the end", "abc\n\n\n"},
        {"Ctrl-Z kept",
         "ab\x1a"
         "cd\n"},
        {"line of 256", x256 + "\n"},
        {"line of 257", x256 + "y\n"},
        {"line of 512", x256 + x256 + "\n"},
        {"dot line after 256", x256 + ".\nlost\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::write_file(dir.file("comment"), c.file);
        EXPECT_EQ(ztag::stored_comment(c.file), ztagtest::comment_stored_by_zip(dir, "comment"));
    }
}

// The comment file is read in blocks; a piece may straddle two of them.
TEST(StoredComment, SameWhateverTheSlices) {
    // The runs of 300 and 700 exceed one 256-byte piece. With slices of 7, the first piece ends
    // four bytes into the 37th slice; with slices of 1, the dot line arrives as separate bytes.
    const std::string file = std::string(300, 'p') + "\nq\n\n" + std::string(700, 'r') + "\n.\nlost";
    for (const std::size_t slice : {1u, 7u, 256u, 257u}) {
        ztag::StoredComment comment;
        for (std::size_t at = 0; at < file.size(); at += slice)
            ztag::stored_comment_add(comment, std::string_view(file).substr(at, slice));
        // Ends the input after the last slice, before the text is compared.
        ztag::stored_comment_end(comment);
        EXPECT_EQ(comment.text, ztag::stored_comment(file)) << "slice " << slice;
    }
}

std::string tail_of(const std::string& file) {
    // The min keeps the offset from wrapping below zero for a file shorter than kFileEndSize,
    // where substr would throw.
    return ztag::comment_tail(file.substr(file.size() - std::min(file.size(), ztag::kFileEndSize)),
                              ztag::stored_comment(file));
}

TEST(CommentTail, EightOfTheFilesLastNineBytesWhereZipKeepsThem) {
    using namespace std::string_literals;
    const std::string x256(256, 'x');
    const struct {
        const char* what;
        // For "Board\nBBS\n" the file's last nine bytes less the final one are "oard\nBBS", but
        // the LF is stored as CR LF, so the tail comes from the stored comment instead:
        // "ard\r\nBBS".
        std::string file, tail;
    } cases[] = {
        {"empty file: found everywhere", "", ""},
        {"CR LF, long last line: covers the stored CR", "Board\r\nKorvant BBS\r\n", "ant BBS\r"},
        {"LF, long last line", "Board\nKorvant BBS\n", "vant BBS"},
        {"no line end", "Board\nKorvant BBS", "rvant BB"},
        {"under 9 bytes: all but the last", "ab\r\n", "ab\r"},
        {"9 bytes", "123456789", "12345678"},
        {"Ctrl-Z kept", "Korvant BBS\x1a", "vant BBS"},
        // Where zip's archive cannot show the tail: the stored comment's last 8 bytes.
        {"short last line: a LF in the tail", "Board\nBBS\n", "ard\r\nBBS"},
        {"empty last line", "Korvant BBS\r\n\r\n", " BBS\r\r\n\r"},
        {"1 byte: an empty tail", "x", "x"},
        {"1 byte, LF", "\n", "\r\n"},
        {"text after a dot line is never stored", "Korvant BBS\n.\nsignature\n", "vant BBS"},
        {"a NUL cuts the line zip stores", "Korvant BBS\0trailer\n"s, "vant BBS"},
        {"a NUL ends the tail", "Korvant BBS\nab\0cdefgh"s, "ab"},
        {"zip cuts a long line after 256 bytes", x256 + "tail", "xx\r\ntail"},
    };
    for (const auto& c : cases) EXPECT_EQ(tail_of(c.file), c.tail) << c.what;
}

}  // namespace
