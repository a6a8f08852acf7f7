/*
 * Searches the end of an archive backwards for an end record whose fields agree with the file
 * around it, and builds the bytes that replace it. find_end_record hands each candidate to
 * check_record, which follows the zip64 records when a locator is there and ends in
 * check_directory. A candidate that does not fit is passed over, while a read error ends the
 * search. new_end works on the old_end found this way, and the little-endian readers also serve
 * the journal's parser.
 */
#include "ztag/end_record.h"

#include <unistd.h>

#include <cerrno>

#include "files/file_io.h"

namespace ztag {
namespace {

constexpr std::string_view kEndSignature{"PK\x05\x06", 4};
constexpr std::string_view kZip64EndSignature{"PK\x06\x06", 4};
constexpr std::string_view kZip64LocatorSignature{"PK\x06\x07", 4};
constexpr std::string_view kCentralSignature{"PK\x01\x02", 4};
constexpr std::size_t kLocatorSize = 20;
// The fixed part of the record, which may be longer: the least room there must be between its
// start and the locator.
constexpr std::size_t kZip64EndSize = 56;

// Zero in errno is taken to mean that the file ended before the bytes asked for, so the candidate
// is dropped and the search goes on.
EndProblem read_problem() { return errno != 0 ? EndProblem::read_error : EndProblem::no_record; }

// The central directory of `entries` entries, `size` bytes at `offset`, must end where the
// records after it begin (`ends_at`) and start with an entry.
EndProblem check_directory(int fd, std::uint64_t entries, std::uint64_t size, std::uint64_t offset,
                           std::uint64_t ends_at) {
    if (entries == 0) return EndProblem::no_entries;
    // A directory of 60 bytes at 100 must be followed by its end records at 160. With 500 bytes
    // put before the archive they lie at 660, while the fields still add up to 160.
    if (offset + size != ends_at) return EndProblem::offsets_not_adjusted;
    std::string signature;
    if (!files::read_exactly_at(fd, static_cast<off_t>(offset), kCentralSignature.size(), signature))
        return read_problem();
    return signature == kCentralSignature ? EndProblem::none : EndProblem::offsets_not_adjusted;
}

// The record at `at` in the file, whose bytes from there on are `record` (at least kEndRecordSize).
EndProblem check_record(int fd, off_t at, std::string_view record) {
    const std::uint16_t this_disk = read_le16(record, 4);
    const std::uint16_t directory_disk = read_le16(record, 6);
    const std::uint16_t disk_entries = read_le16(record, 8);
    const std::uint16_t entries = read_le16(record, 10);
    const std::uint32_t directory_size = read_le32(record, 12);
    const std::uint32_t directory_offset = read_le32(record, 16);
    if (this_disk != 0 || directory_disk != 0 || disk_entries != entries) return EndProblem::split;

    std::string locator;
    // A record nearer than 20 bytes to the start has no room for a locator before it; the string
    // then stays empty and the record is checked as a plain one.
    if (at >= static_cast<off_t>(kLocatorSize) &&
        !files::read_exactly_at(fd, at - static_cast<off_t>(kLocatorSize), kLocatorSize, locator))
        return read_problem();
    if (!locator.starts_with(kZip64LocatorSignature)) {
        if (entries == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
            return EndProblem::no_record;  // zip64 values without their record
        return check_directory(fd, entries, directory_size, directory_offset, static_cast<std::uint64_t>(at));
    }
    if (read_le32(locator, 4) != 0 || read_le32(locator, 16) != 1) return EndProblem::split;
    const std::uint64_t zip64_at = read_le64(locator, 8);
    const std::uint64_t locator_at = static_cast<std::uint64_t>(at) - kLocatorSize;
    // The first test guards the second: with zip64_at past locator_at the unsigned subtraction
    // would wrap to a huge distance and pass.
    if (zip64_at > locator_at || locator_at - zip64_at < kZip64EndSize) return EndProblem::offsets_not_adjusted;
    std::string zip64;
    if (!files::read_exactly_at(fd, static_cast<off_t>(zip64_at), kZip64EndSize, zip64)) return read_problem();
    // The record's own size field leaves out its first 12 bytes: with the record at 1000 and 44 in
    // the field, the locator must lie at 1000 + 12 + 44 = 1056.
    if (!zip64.starts_with(kZip64EndSignature) || zip64_at + 12 + read_le64(zip64, 4) != locator_at)
        return EndProblem::offsets_not_adjusted;
    if (read_le32(zip64, 16) != 0 || read_le32(zip64, 20) != 0 || read_le64(zip64, 24) != read_le64(zip64, 32))
        return EndProblem::split;
    // The 64-bit values stand in for those of the end record, and the directory has to end at the
    // zip64 record instead of at the end record.
    return check_directory(fd, read_le64(zip64, 32), read_le64(zip64, 40), read_le64(zip64, 48), zip64_at);
}

}  // namespace

// Each byte goes through unsigned char because a negative char would spread its sign into the high
// bits. The caller makes sure that at + 1 lies inside bytes.
std::uint16_t read_le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

std::uint32_t read_le32(std::string_view bytes, std::size_t at) {
    return read_le16(bytes, at) | static_cast<std::uint32_t>(read_le16(bytes, at + 2)) << 16;
}

std::uint64_t read_le64(std::string_view bytes, std::size_t at) {
    return read_le32(bytes, at) | static_cast<std::uint64_t>(read_le32(bytes, at + 4)) << 32;
}

std::string end_problem_text(EndProblem problem) {
    switch (problem) {
    case EndProblem::none: return "";
    case EndProblem::read_error: return "cannot be read";
    case EndProblem::no_record: return "no ZIP end record found (not a ZIP archive, or cut off)";
    case EndProblem::no_entries: return "the archive has no entries";
    case EndProblem::signature_in_comment: return "a ZIP end record signature follows its end record (in its comment?)";
    case EndProblem::comment_past_end: return "its comment length runs past the end of the file";
    case EndProblem::split: return "a split or spanned archive";
    case EndProblem::offsets_not_adjusted:
        return "its offsets do not match its data (data before the first entry? zip -A adjusts them)";
    }
    return "";
}

EndProblem find_end_record(int fd, off_t size, EndRecord& record) {
    const std::size_t window =
        size < static_cast<off_t>(kEndSearchSize) ? static_cast<std::size_t>(size) : kEndSearchSize;
    // An archive of 100 bytes is read whole and window_at is 0; in a larger file window_at turns a
    // position in bytes into one in the file.
    const off_t window_at = size - static_cast<off_t>(window);
    std::string bytes;
    if (!files::read_exactly_at(fd, window_at, window, bytes)) return read_problem();
    if (window < kEndRecordSize) return EndProblem::no_record;

    // The last signature that begins a sound record; zip takes the last signature of all, so one
    // after it (in the comment, or in bytes after the comment) makes zip fail too.
    EndProblem first_problem = EndProblem::no_record;
    bool first_candidate = true;
    std::size_t found = std::string::npos;
    // Position 0 needs its own case: at - 1 would wrap to npos, and rfind would start again from
    // the end without finishing.
    for (std::size_t at = bytes.rfind(kEndSignature); at != std::string::npos;
         at = at == 0 ? std::string::npos : bytes.rfind(kEndSignature, at - 1)) {
        if (at + kEndRecordSize > window) continue;
        const std::size_t comment = read_le16(bytes, at + kCommentLengthAt);
        EndProblem problem = at + kEndRecordSize + comment > window ? EndProblem::comment_past_end : EndProblem::none;
        if (problem == EndProblem::none)
            problem = check_record(fd, window_at + static_cast<off_t>(at), std::string_view(bytes).substr(at));
        if (problem == EndProblem::read_error) return problem;
        if (problem == EndProblem::none) {
            found = at;
            break;
        }
        // The refusal given is that of the candidate nearest the end of the file; signatures with
        // no room for a whole record after them do not count.
        if (first_candidate) first_problem = problem;
        first_candidate = false;
    }
    if (found == std::string::npos) return first_problem;
    if (bytes.find(kEndSignature, found + kEndSignature.size()) != std::string::npos)
        return EndProblem::signature_in_comment;
    const off_t at = window_at + static_cast<off_t>(found);
    // Runs to the end of the file, bytes after the comment included, so that writing it back
    // restores those too.
    record.old_end = bytes.substr(found);
    record.old_comment = read_le16(bytes, found + kCommentLengthAt);
    record.offset = at;
    return EndProblem::none;
}

// The fields before the length are copied unchanged. The length takes two bytes, low one first:
// 300 is 0x012C and becomes 2C 01. A comment over 65535 bytes would lose its high bits here, so it
// has to be within that limit.
std::string new_end(std::string_view old_end, std::string_view comment) {
    std::string end(old_end.substr(0, kCommentLengthAt));
    end += static_cast<char>(comment.size() & 0xFF);
    end += static_cast<char>(comment.size() >> 8 & 0xFF);
    end += comment;
    return end;
}

bool comment_holds_signature(std::string_view comment) {
    for (const std::string_view signature : {kEndSignature, kZip64EndSignature, kZip64LocatorSignature})
        if (comment.find(signature) != std::string_view::npos) return true;
    return false;
}

}  // namespace ztag
