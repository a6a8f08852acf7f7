#pragma once
// korsetup's settings record: one zero-terminated buffer per setting, edited in place by the
// settings form. A default-constructed record holds the defaults.
#include <array>
#include <span>
#include <string_view>

#include "format/vocabulary.h"

namespace config {

inline constexpr int kArchiverWidth = 7;
inline constexpr int kCommentFileWidth = 32;
inline constexpr int kLogFileWidth = 31;
inline constexpr int kFlagWidth = 1;  // the Y/N flags and the scanner digit

// A flag is set only when it holds an upper-case Y. (A typedef: cppcheck misreads arrays of an
// array alias made with `using`.)
typedef char Flag[2];

struct SetupSettings {
    char archiver[10] = "PKZIP2";
    // In the order of kDosFormats: PKZIP1, SQUEEZE, ARJ, PAK, LHA and HAP are converted.
    Flag convert_flag[kDosFormatCount] = {"Y", "N", "Y", "Y", "Y", "N", "Y", "N", "Y", "N", "N", "N", "N", "N"};
    Flag strip_comment = "N";
    Flag add_comment = "N";
    char comment_file[46] = "\\COMMENT";
    Flag expand_sfx = "N";
    Flag break_av = "N";
    Flag extra_compress = "N";
    Flag virus_scan = "N";
    Flag scanner = "1";  // 1 TBSCAN, 2 VIRUSCAN, 3 F-PROT
    Flag recurse_dirs = "N";
    Flag list_files = "N";
    Flag keep_log = "Y";
    char log_file[46] = "\\KORVANT.LOG";
    Flag delete_old = "Y";
};

// The masks of the form's fields, in the text-window kit's mask language: "*" any printable
// ASCII character, "#" a digit, "U" a letter, stored in upper case. Each takes one character
// per mask character.
inline constexpr char kArchiverMask[] = "*******";
inline constexpr char kCommentFileMask[] = "********************************";
inline constexpr char kLogFileMask[] = "*******************************";
inline constexpr char kFlagMask[] = "U";
inline constexpr char kScannerMask[] = "#";
static_assert(sizeof kArchiverMask - 1 == kArchiverWidth);
static_assert(sizeof kCommentFileMask - 1 == kCommentFileWidth);
static_assert(sizeof kLogFileMask - 1 == kLogFileWidth);
static_assert(sizeof kFlagMask - 1 == kFlagWidth && sizeof kScannerMask - 1 == kFlagWidth);

// One member of the record: its name ("convert_flag.ICE" for a convert flag), its form field's
// mask, the number of characters the field takes (the mask's length), and its buffer (width + 1
// or more bytes).
struct SetupMember {
    std::string_view name;
    const char* mask;
    int width;
    std::span<char> buffer;
};

inline constexpr int kSetupMemberCount = 28;

// Every member of `settings`, in the order of the record, which is also the order of the form.
std::array<SetupMember, kSetupMemberCount> setup_members(SetupSettings& settings);

}  // namespace config
