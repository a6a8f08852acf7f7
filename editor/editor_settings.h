#pragma once
// The Windows editor's settings: one record for the whole run, shared by the pages, the
// reader and the writer.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "format/vocabulary.h"

namespace editor {

inline constexpr int kFirstArchiverCode = 99;
inline constexpr std::size_t kArchiverCount = config::kWindowsArchiverCount;
inline constexpr int kLastArchiverCode = kFirstArchiverCode + static_cast<int>(kArchiverCount) - 1;

// Names the editor offers where the user has given none.
inline constexpr std::string_view kDefaultConfigPath = "C:\\KORVANT.CFG";
inline constexpr std::string_view kDefaultLogPath = "C:\\KORVANT.LOG";
inline constexpr std::string_view kDefaultCommentPath = "C:\\COMMENT.1";

enum Scanner : int { kNoScanner = 0, kViruscan = 1, kFProt = 2, kTbscan = 3 };

struct EditorSettings {
    // The file Read Config names and Write Config offers, as the file system takes it. It is
    // never written into a configuration file.
    std::string config_path{kDefaultConfigPath};
    // Code page 437 bytes, as they stand in the file.
    std::string log_path;
    std::string comment_path;
    bool use_log = false;
    bool add_comment = false;
    bool strip_comment = false;
    bool convert_exe = false;
    bool delete_files = false;
    bool break_av = false;
    bool list_files = false;
    bool check_virus = false;
    bool make_extra = false;
    bool recurse = false;
    int scanner = kNoScanner;
    int archiver = 0;                            // an archiver code, or 0 when none is chosen
    std::array<bool, kArchiverCount> convert{};  // indexed by archiver code - kFirstArchiverCode
    bool fresh = true;                           // no file has been read in this run

    bool operator==(const EditorSettings&) const = default;
};

// One of the ten yes/no settings, with everything that names it: the model field, its page-1
// check box, the reader's fragment and the setting's lines in the file.
struct FlagInfo {
    bool EditorSettings::*member;
    std::string_view field;      // the model's field name, also used by korcfg's JSON
    std::string_view check_box;  // page-1 control
    std::string_view caption;
    std::string_view fragment;  // found anywhere in an upper-cased line
    config::YesNo setting;
};

inline constexpr std::size_t kFlagCount = config::kYesNoCount;

// In the order of the model (and of page 1's check boxes).
extern const std::array<FlagInfo, kFlagCount> kFlags;

}  // namespace editor
