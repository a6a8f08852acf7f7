/*
 * Defines the table that ties each yes/no setting to its model field, its check box and caption,
 * the fragment that names it in a line, and its YesNo value.
 */
#include "editor/editor_settings.h"

namespace editor {

using config::YesNo;

// A row's place is the flag number that line_check.cpp looks up as kFlags[s.flag], so rows cannot
// be moved without those numbers. A row left out would still compile and leave a last entry with a
// null member and empty names.
const std::array<FlagInfo, kFlagCount> kFlags = {{
    {&EditorSettings::use_log, "use_log", "FUSELOG", "Create Log file", "CREATE LOG", YesNo::keep_log},
    {&EditorSettings::add_comment, "add_comment", "FADDCOMMENT", "Add Comment", "ADD COMMENT", YesNo::add_comment},
    {&EditorSettings::strip_comment, "strip_comment", "FSTRIPCOMMENT", "Strip Comment", "STRIP COMMENT",
     YesNo::strip_comment},
    {&EditorSettings::convert_exe, "convert_exe", "FEXP_EXE", "Convert Executables", "EXECUTAB", YesNo::executables},
    {&EditorSettings::delete_files, "delete_files", "FDELETEFILES", "Delete Files after conversion", "LETE FILE",
     YesNo::delete_files},
    {&EditorSettings::break_av, "break_av", "FBREAKAV", "Break -AV sealed files", "BREAK AV", YesNo::break_av},
    {&EditorSettings::list_files, "list_files", "FLISTFILES", "List files before processing", "LIST FILE",
     YesNo::list_files},
    {&EditorSettings::check_virus, "check_virus", "FCHECK4VIRUS", "Check files for virus", "FOR VIRUS",
     YesNo::check_virus},
    {&EditorSettings::make_extra, "make_extra", "FNORMAL2EXTRA", "Make PKZIPs -EXTRA compressed", "MAKE ZIP",
     YesNo::extra_compress},
    {&EditorSettings::recurse, "recurse", "FRECURSE", "Recurse subdirectories", "ECURSE SUB", YesNo::recurse},
}};

}  // namespace editor
