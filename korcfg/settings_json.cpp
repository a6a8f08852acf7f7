#include "korcfg/settings_json.h"

#include "format/cp437.h"

namespace korcfg {

nlohmann::ordered_json settings_json(const editor::EditorSettings& settings) {
    nlohmann::ordered_json json;
    json[std::string(kLogPathMember)] = config::cp437_to_utf8(settings.log_path);
    json[std::string(kCommentPathMember)] = config::cp437_to_utf8(settings.comment_path);
    for (const editor::FlagInfo& flag : editor::kFlags) json[std::string(flag.field)] = settings.*flag.member ? 1 : 0;
    json[std::string(kScannerMember)] = settings.scanner;
    json[std::string(kArchiverMember)] = settings.archiver;
    nlohmann::ordered_json convert = nlohmann::ordered_json::array();
    for (bool marked : settings.convert) convert.push_back(marked ? 1 : 0);
    json[std::string(kConvertMember)] = std::move(convert);
    return json;
}

}  // namespace korcfg
