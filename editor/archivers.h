#pragma once
// The fifteen archivers of the Windows editor, numbered from 99. One table for the reader, the
// writer and the pages; its order is the order of the file lines and of the reader's tests.
#include <array>
#include <string_view>

#include "editor/editor_settings.h"

namespace editor {

enum ArchiverCode : int {
    kPkzip2 = kFirstArchiverCode,
    kPkzip1,
    kArj,
    kLha,
    kUc2,
    kLimit,
    kArc6,
    kLhasfx,
    kHyper,
    kDwc,
    kSqz,
    kHap,
    kZoo,
    kPak,
    kRar,
};
static_assert(kRar == kLastArchiverCode);

// The lines of the file are config::kWindowsArchiverLines and kWindowsConvertLines, by
// archiver_index.
struct ArchiverInfo {
    int code;
    std::string_view option_button;  // page-2 main-archiver option
    std::string_view option_caption;
    std::string_view check_box;  // page-2 convert check box
    std::string_view check_caption;
    // What the reader looks for in a line that holds "ARCHIVE" or "CONVERT"; the second
    // spelling, where there is one, is the one the Windows writer uses.
    std::array<std::string_view, 2> archiver_fragments;
    std::array<std::string_view, 2> convert_fragments;
    // A convert fragment directly followed by this does not count: an "LHASFX" line names
    // LHASFX only, so that what the editor writes reads back the same.
    std::string_view convert_not_before;
};

extern const std::array<ArchiverInfo, kArchiverCount> kArchivers;

constexpr bool is_archiver_code(int code) { return code >= kFirstArchiverCode && code <= kLastArchiverCode; }

constexpr std::size_t archiver_index(int code) { return static_cast<std::size_t>(code - kFirstArchiverCode); }

}  // namespace editor
