#include "editor/members.h"

#include "editor/archivers.h"
#include "format/vocabulary.h"

namespace editor {
namespace {

// The name a line of the Windows layout gives: its text up to the first blank.
std::string first_word(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

}  // namespace

std::string archiver_name(int code) { return first_word(config::kWindowsConvertLines[archiver_index(code)]); }

std::string scanner_name(int scanner) {
    return first_word(config::kWindowsScannerLines[static_cast<std::size_t>(scanner - kViruscan)]);
}

}  // namespace editor
