#pragma once
// Reading the comment file once, for the tail and for the archivers.
#include <string>

namespace ztag {

struct CommentFile {
    std::string bytes;   // as read, up to the end of what zip takes from it: the archivers' input
    std::string stored;  // the comment as zip stores it, and as ztag writes it
    std::string tail;    // what shows that an archive already carries it
};

// holds_signature: zip would store it and leave archives that no reader can open.
enum class CommentLoad { ok, cannot_open, too_long, holds_signature };

// Turns down anything but a regular file: a FIFO would hang, or be read empty by the archiver,
// which would then remove the archives' comments.
CommentLoad load_comment(const std::string& path, CommentFile& comment);

}  // namespace ztag
