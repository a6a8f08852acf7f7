/*
 * Reads the comment file through one descriptor in a single pass, feeding each slice to the stored
 * form while keeping the raw bytes, then checks the result and derives the tail from it.
 */
#include "ztag/comment_file.h"

#include "files/file_io.h"
#include "ztag/archive_end.h"
#include "ztag/comment.h"
#include "ztag/end_record.h"

namespace ztag {

CommentLoad load_comment(const std::string& path, CommentFile& comment) {
    off_t size = 0;
    const files::Fd file = files::open_regular_file(path, nullptr, files::Links::follow, &size);
    if (!file) return CommentLoad::cannot_open;

    StoredComment stored;
    std::string bytes;
    char buf[65536];
    // Stopping once the text is over the limit keeps a huge file from being read whole into
    // memory.
    while (!stored.ended && stored.text.size() <= kMaxZipComment) {
        const std::ptrdiff_t n = files::read_some(file.get(), buf);
        if (n < 0) return CommentLoad::cannot_open;
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        stored_comment_add(stored, std::string_view(buf, static_cast<std::size_t>(n)));
    }
    stored_comment_end(stored);
    if (stored.text.size() > kMaxZipComment) return CommentLoad::too_long;
    if (comment_holds_signature(stored.text)) return CommentLoad::holds_signature;
    std::string file_end;
    if (!read_last_bytes(file.get(), size, kFileEndSize, file_end)) return CommentLoad::cannot_open;
    // comment is first changed here, after the last step that can fail, and the tail is taken
    // before stored.text is moved away.
    comment.bytes = std::move(bytes);
    comment.tail = comment_tail(file_end, stored.text);
    comment.stored = std::move(stored.text);
    return CommentLoad::ok;
}

}  // namespace ztag
