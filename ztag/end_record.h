#pragma once
// Finding a ZIP archive's end-of-central-directory record, and whether its comment alone may be
// rewritten in place.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ztag {

// The record without its comment: signature, disk numbers, entry counts, directory size and
// offset, comment length.
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kCommentLengthAt = 20;
// The farthest an end record can lie from the end of an archive without trailing bytes.
inline constexpr std::size_t kEndSearchSize = kEndRecordSize + 65535;

enum class EndProblem {
    none,
    read_error,            // errno says why
    no_record,             // not a ZIP archive, or its end is cut off
    no_entries,            // zip has nothing to do either
    signature_in_comment,  // the old comment holds an end record's signature
    comment_past_end,      // the comment length runs past the end of the file
    split,                 // one part of a split or spanned archive
    offsets_not_adjusted,  // data before the first entry, the offsets not counting it (zip -A)
};

// What the refusal says after the archive's name.
std::string end_problem_text(EndProblem problem);

struct EndRecord {
    off_t offset = 0;             // of its signature
    std::string old_end;          // the file's bytes from there to its end
    std::size_t old_comment = 0;  // the comment length field
};

// Looks at the last kEndSearchSize bytes of the open archive of `size` bytes and at its central
// directory's first signature; `record` is filled in when the answer is EndProblem::none.
EndProblem find_end_record(int fd, off_t size, EndRecord& record);

// The bytes that replace `old_end`: the record with `comment`'s length, then the comment.
std::string new_end(std::string_view old_end, std::string_view comment);

// True when the stored comment holds a signature a reader could take for an end record or a
// zip64 record, so that the archive would no longer open.
bool comment_holds_signature(std::string_view comment);

std::uint16_t read_le16(std::string_view bytes, std::size_t at);
std::uint32_t read_le32(std::string_view bytes, std::size_t at);
std::uint64_t read_le64(std::string_view bytes, std::size_t at);

}  // namespace ztag
