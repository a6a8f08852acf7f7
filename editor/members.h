#pragma once
// The names of the model's settings as korcfg show prints them, and the names of archivers and
// scanners as the Windows layout spells them: shared by korcfg and the list window's notes.
#include <string>
#include <string_view>

namespace editor {

// The members that are not flags; a flag's member is its FlagInfo::field.
inline constexpr std::string_view kLogPathMember = "log_path";
inline constexpr std::string_view kCommentPathMember = "comment_path";
inline constexpr std::string_view kScannerMember = "scanner";
inline constexpr std::string_view kScannerNameMember = "scanner_name";
inline constexpr std::string_view kArchiverMember = "archiver";
inline constexpr std::string_view kArchiverNameMember = "archiver_name";
inline constexpr std::string_view kConvertMember = "convert";
inline constexpr std::string_view kConvertFormatsMember = "convert_formats";

// The name of an archiver code (99 to 113) as the Windows layout's convert lines spell it, the
// name korsetup's archiver takes too.
std::string archiver_name(int code);
// The name of one of the editor's scanners (1 to 3).
std::string scanner_name(int scanner);

}  // namespace editor
