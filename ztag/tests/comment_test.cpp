#include "ztag/comment.h"

#include <gtest/gtest.h>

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
        {"Ctrl-Z kept", "ab\x1a" "cd\n"},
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
    const std::string file = std::string(300, 'p') + "\nq\n\n" + std::string(700, 'r') + "\n.\nlost";
    for (const std::size_t slice : {1u, 7u, 256u, 257u}) {
        ztag::StoredComment comment;
        for (std::size_t at = 0; at < file.size(); at += slice) ztag::stored_comment_add(comment, std::string_view(file).substr(at, slice));
        ztag::stored_comment_end(comment);
        EXPECT_EQ(comment.text, ztag::stored_comment(file)) << "slice " << slice;
    }
}

TEST(CommentTail, EightOfTheLastNineBytes) {
    const struct {
        std::string stored, tail;
    } cases[] = {
        {"", ""},
        {"a", "a"},  // an empty tail would match every archive
        {"ab", "a"},
        {"ab cd\r", "ab cd"},
        {"12345678", "1234567"},
        {"123456789", "12345678"},
        {"0123456789AB", "3456789A"},
        {"l1\r\nl2", "l1\r\n"},             // a line: stops after the LF
        {"abcdef\r\nxy", "bcdef\r\n"},
        {"end\r\nabcdefghi", "abcdefgh"},
        {"xyz\r\nabcdefg", "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ztag::comment_tail(c.stored), c.tail) << c.stored;
}

}  // namespace
