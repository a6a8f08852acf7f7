#pragma once
// The editor's model as JSON, for `korcfg show`.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "editor/editor_settings.h"

namespace korcfg {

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

// Paths decoded from code page 437 to UTF-8; flags and convert marks as 0 or 1; beside the
// archiver, the scanner and the marks their names (null for none).
nlohmann::ordered_json settings_json(const editor::EditorSettings& settings);

// For --help: the members of show with the member of korcfg new (korsetup's) that sets each.
std::string show_members_help();

}  // namespace korcfg
