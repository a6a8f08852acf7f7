#pragma once
// The comment text as the archiver stores it, and the tail that shows an archive already carries it.
#include <cstddef>
#include <string>
#include <string_view>

namespace ztag {

// A ZIP archive's comment length is a 16-bit field.
inline constexpr std::size_t max_zip_comment = 65535;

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

// At most 8 characters from the last 9 bytes of the stored comment, read as a line (it stops
// after a LF); when shorter than 9 bytes, all of it but the last byte. A one-byte comment is
// its own tail, since an empty tail would be taken as found in every archive.
std::string comment_tail(std::string_view stored);

}  // namespace ztag
