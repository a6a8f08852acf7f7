#pragma once
// The editor's model as JSON, for `korcfg show`.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "editor/editor_settings.h"
#include "editor/members.h"

namespace korcfg {

// The members and names korcfg has always used, now shared with the editor's list window.
using editor::archiver_name;
using editor::kArchiverMember;
using editor::kArchiverNameMember;
using editor::kCommentPathMember;
using editor::kConvertFormatsMember;
using editor::kConvertMember;
using editor::kLogPathMember;
using editor::kScannerMember;
using editor::kScannerNameMember;
using editor::scanner_name;

// Paths decoded from code page 437 to UTF-8; flags and convert marks as 0 or 1; beside the
// archiver, the scanner and the marks their names (null for none).
nlohmann::ordered_json settings_json(const editor::EditorSettings& settings);

// For --help: the members of show with the member of korcfg new (korsetup's) that sets each.
std::string show_members_help();

}  // namespace korcfg
