/*
 * Cuts a comment file into pieces, each ending at a line feed or at 256 bytes, and joins them with
 * CR LF until a piece that is only a dot and a line feed. StoredComment carries the unfinished
 * piece between calls, so the bytes may come in portions of any size; stored_comment_end must
 * follow the last one. comment_tail chooses the bytes to look for at an archive's end.
 */
#include "ztag/comment.h"

#include <algorithm>

#include "ztag/archive_end.h"

namespace ztag {
namespace {

constexpr std::size_t kPieceSize = 256;

void take_piece(StoredComment& comment) {
    std::string_view piece = comment.piece;
    if (piece == ".\n") {
        comment.ended = true;
    } else {
        // A zero byte drops the rest of its piece, line feed included.
        piece = piece.substr(0, piece.find('\0'));
        if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
        // An empty piece adds a CR LF even at the start. "a\n\nb\n" becomes a, two CR LF pairs, b.
        if (!comment.text.empty() || piece.empty()) comment.text += "\r\n";
        comment.text += piece;
    }
    comment.piece.clear();
}

}  // namespace

void stored_comment_add(StoredComment& comment, std::string_view bytes) {
    for (const char c : bytes) {
        if (comment.ended) return;
        comment.piece += c;
        if (c == '\n' || comment.piece.size() == kPieceSize) take_piece(comment);
    }
}

void stored_comment_end(StoredComment& comment) {
    if (!comment.ended && !comment.piece.empty()) take_piece(comment);
}

std::string stored_comment(std::string_view file_bytes) {
    StoredComment comment;
    stored_comment_add(comment, file_bytes);
    stored_comment_end(comment);
    return comment.text;
}

std::string comment_tail(std::string_view file_end, std::string_view stored) {
    // A line read from the first of those bytes; it never reaches the last one.
    std::string_view tail = file_end.substr(0, std::min(file_end.size(), kTailSize + 1));
    if (!tail.empty()) tail.remove_suffix(1);
    if (const auto lf = tail.find('\n'); lf != std::string_view::npos) tail = tail.substr(0, lf + 1);
    tail = tail.substr(0, tail.find('\0'));
    // The file's own tail serves only if it is one unbroken line that also occurs at the end of
    // the stored text; otherwise the stored text's last bytes are used.
    const bool zip_shows_it =
        !tail.empty() && tail.find('\n') == std::string_view::npos &&
        archive_carries(stored.substr(stored.size() - std::min(stored.size(), kArchiveEndSize)), tail);
    if (file_end.empty() || zip_shows_it) return std::string(tail);
    return std::string(stored.substr(stored.size() - std::min(stored.size(), kTailSize)));
}

}  // namespace ztag
