#pragma once
// The comment text as the archiver stores it, and the tail that shows an archive already carries it.
#include <cstddef>
#include <string>
#include <string_view>

namespace ztag {

// A ZIP archive's comment length is a 16-bit field.
inline constexpr std::size_t kMaxZipComment = 65535;

// Info-ZIP `zip -z` reads its standard input with a 257-byte fgets buffer and rebuilds the
// comment from the pieces; measured on zip 3.0:
//  - a piece ends after a LF or after 256 bytes; a piece that is exactly ".\n" ends the input;
//  - a piece counts up to its first NUL; a final LF is dropped, CR and Ctrl-Z are kept;
//  - CR LF goes before every piece once the comment is non-empty, and before every empty piece.
// So "ab cd\r\n" is stored as "ab cd\r", "l1\nl2\n" as "l1\r\nl2" and "\n" as "\r\n".
struct StoredComment {
    std::string text;    // what the archive will end with
    std::string piece;   // bytes read since the last piece ended
    bool ended = false;  // the "." line came
};

// Feed the comment file in any slices; then end it once.
void stored_comment_add(StoredComment& comment, std::string_view bytes);
void stored_comment_end(StoredComment& comment);

// The whole file at once.
std::string stored_comment(std::string_view file_bytes);

// The comment file's last bytes, those the tail is read from.
inline constexpr std::size_t kFileEndSize = 9;
// The most the tail holds.
inline constexpr std::size_t kTailSize = 8;

// The tail that shows an archive already carries the comment, from the comment file's last
// kFileEndSize bytes (all of a shorter file) and the comment as zip stores it. It is read as a
// line of at most kTailSize characters from the first of those bytes, up to a LF or the last byte,
// and ends at a NUL. Where zip's archive could never show that (it holds a LF, which zip turns into
// CR LF or drops; it is empty although the file is not; a "." line, a NUL or zip's cut of long
// lines left it out), the tail is the last kTailSize bytes of the stored comment instead.
// An empty file gives the empty tail, found in every archive.
std::string comment_tail(std::string_view file_end, std::string_view stored);

}  // namespace ztag
