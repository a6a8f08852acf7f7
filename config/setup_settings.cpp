/*
 * Lists the settings of a SetupSettings as a flat array of entries, each with a name, a width and
 * the setting it belongs to. The single settings have fixed names, while those kept per DOS format
 * get theirs from a table made once.
 */
#include "config/setup_settings.h"

#include <string>

namespace config {
namespace {

// Built on the first call and kept until the program ends, so a reference to a name stays good
// after setup_members returns.
const std::array<std::string, kDosFormatCount>& convert_flag_names() {
    static const auto names = [] {
        std::array<std::string, kDosFormatCount> n;
        for (int i = 0; i < kDosFormatCount; ++i) n[i] = "convert_flag." + std::string(kDosFormats[i]);
        return n;
    }();
    return names;
}

}  // namespace

std::array<SetupMember, kSetupMemberCount> setup_members(SetupSettings& s) {
    // The 14 single settings plus one per DOS format must add up to kSetupMemberCount: one more
    // would write past the end, one fewer would leave an empty entry.
    std::array<SetupMember, kSetupMemberCount> m;
    int i = 0;
    m[i++] = {"archiver", kArchiverWidth, s.archiver};
    for (int f = 0; f < kDosFormatCount; ++f) m[i++] = {convert_flag_names()[f], kFlagWidth, s.convert_flag[f]};
    m[i++] = {"strip_comment", kFlagWidth, s.strip_comment};
    m[i++] = {"add_comment", kFlagWidth, s.add_comment};
    m[i++] = {"comment_file", kCommentFileWidth, s.comment_file};
    m[i++] = {"expand_sfx", kFlagWidth, s.expand_sfx};
    m[i++] = {"break_av", kFlagWidth, s.break_av};
    m[i++] = {"extra_compress", kFlagWidth, s.extra_compress};
    m[i++] = {"virus_scan", kFlagWidth, s.virus_scan};
    m[i++] = {"scanner", kFlagWidth, s.scanner};
    m[i++] = {"recurse_dirs", kFlagWidth, s.recurse_dirs};
    m[i++] = {"list_files", kFlagWidth, s.list_files};
    m[i++] = {"keep_log", kFlagWidth, s.keep_log};
    m[i++] = {"log_file", kLogFileWidth, s.log_file};
    m[i++] = {"delete_old", kFlagWidth, s.delete_old};
    return m;
}

}  // namespace config
