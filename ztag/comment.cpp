#include "ztag/comment.h"

#include <algorithm>

namespace ztag {
namespace {

constexpr std::size_t piece_size = 256;

void take_piece(StoredComment& comment) {
    std::string_view piece = comment.piece;
    if (piece == ".\n") {
        comment.ended = true;
    } else {
        piece = piece.substr(0, piece.find('\0'));
        if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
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
        if (c == '\n' || comment.piece.size() == piece_size) take_piece(comment);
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

std::string comment_tail(std::string_view stored) {
    if (stored.size() <= 1) return std::string(stored);
    const std::size_t start = stored.size() > 9 ? stored.size() - 9 : 0;
    std::string_view tail = stored.substr(start, std::min<std::size_t>(8, stored.size() - 1 - start));
    const auto lf = tail.find('\n');
    if (lf != std::string_view::npos) tail = tail.substr(0, lf + 1);
    return std::string(tail);
}

}  // namespace ztag
