#pragma once
// The editor's model as JSON, for `korcfg show`.
#include <nlohmann/json.hpp>
#include <string_view>

#include "editor/editor_settings.h"

namespace korcfg {

// The members that are not flags; a flag's member is its FlagInfo::field.
inline constexpr std::string_view kLogPathMember = "log_path";
inline constexpr std::string_view kCommentPathMember = "comment_path";
inline constexpr std::string_view kScannerMember = "scanner";
inline constexpr std::string_view kArchiverMember = "archiver";
inline constexpr std::string_view kConvertMember = "convert";

// Paths decoded from code page 437 to UTF-8; flags and convert marks as 0 or 1.
nlohmann::ordered_json settings_json(const editor::EditorSettings& settings);

}  // namespace korcfg
