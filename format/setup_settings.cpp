/*
 * Lays a uniform, named view over the settings record, so that code can walk or look up its
 * buffers without knowing the fields. Each entry pairs a name and an input mask with a span into
 * the caller's record. Writing through an entry therefore changes the record itself, and the
 * entries must not outlive it.
 */
#include "format/setup_settings.h"

#include <string>

namespace config {
namespace {

// SetupMember keeps only a view of its name, so the joined names need static storage; a temporary
// string would leave the view dangling.
const std::array<std::string, kDosFormatCount>& convert_flag_names() {
    static const auto names = [] {
        std::array<std::string, kDosFormatCount> n;
        for (int i = 0; i < kDosFormatCount; ++i) n[i] = "convert_flag." + std::string(kDosFormats[i]);
        return n;
    }();
    return names;
}

// The field takes as many characters as its mask has; the buffer holds them and the NUL.
template <std::size_t MaskSize, std::size_t BufferSize>
SetupMember member(std::string_view name, const char (&mask)[MaskSize], char (&buffer)[BufferSize]) {
    // MaskSize counts the NUL. The archiver mask has size 8, so the field takes 7 characters and
    // needs at least 8 of its buffer's 10 bytes.
    static_assert(BufferSize >= MaskSize);
    return {name, mask, static_cast<int>(MaskSize - 1), buffer};
}

}  // namespace

// The formats and the 14 other settings must together fill kSetupMemberCount entries; adding a
// member means raising that constant, or i runs past the array.
std::array<SetupMember, kSetupMemberCount> setup_members(SetupSettings& s) {
    std::array<SetupMember, kSetupMemberCount> m;
    int i = 0;
    m[i++] = member("archiver", kArchiverMask, s.archiver);
    for (int f = 0; f < kDosFormatCount; ++f) m[i++] = member(convert_flag_names()[f], kFlagMask, s.convert_flag[f]);
    m[i++] = member("strip_comment", kFlagMask, s.strip_comment);
    m[i++] = member("add_comment", kFlagMask, s.add_comment);
    m[i++] = member("comment_file", kCommentFileMask, s.comment_file);
    m[i++] = member("expand_sfx", kFlagMask, s.expand_sfx);
    m[i++] = member("break_av", kFlagMask, s.break_av);
    m[i++] = member("extra_compress", kFlagMask, s.extra_compress);
    m[i++] = member("virus_scan", kFlagMask, s.virus_scan);
    m[i++] = member("scanner", kScannerMask, s.scanner);
    m[i++] = member("recurse_dirs", kFlagMask, s.recurse_dirs);
    m[i++] = member("list_files", kFlagMask, s.list_files);
    m[i++] = member("keep_log", kFlagMask, s.keep_log);
    m[i++] = member("log_file", kLogFileMask, s.log_file);
    m[i++] = member("delete_old", kFlagMask, s.delete_old);
    return m;
}

}  // namespace config
