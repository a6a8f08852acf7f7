// Arbitrary bytes read as a configuration file into the editor's model. The lines must hold
// every byte but the line ends (up to the bound on a line), in whatever pieces the bytes arrive; the model must hold
// only values it can hold, and korcfg show must show them; what the editor writes from it must read back to it.
#include <cstring>
#include <string>
#include <vector>

#include "editor/archivers.h"
#include "editor/config_reader.h"
#include "editor/config_writer.h"
#include "editor/line_splitter.h"
#include "format/cp437.h"
#include "format/vocabulary.h"
#include "fuzz/fuzz_input.h"
#include "korcfg/settings_json.h"

namespace {

using editor::EditorSettings;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

std::string without_line_ends(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

// The same bytes in pieces of 1 to 7 bytes, as a file read in blocks cuts them anywhere.
std::vector<std::string> lines_in_pieces(std::string_view bytes) {
    std::vector<std::string> lines;
    editor::LineSplitter splitter;
    const auto take = [&](std::string_view line) { lines.emplace_back(line); };
    for (std::size_t at = 0, size = 1; at < bytes.size(); at += size, size = size % 7 + 1)
        editor::split_lines(splitter, bytes.substr(at, size), take);
    editor::finish_lines(splitter, take);
    return lines;
}

// A bool read from its bytes: anything but 0 or 1 is a broken model.
bool holds_0_or_1(const bool& flag) {
    unsigned char raw;
    std::memcpy(&raw, &flag, 1);
    return raw <= 1;
}

void check_path(const std::string& path) {
    FUZZ_CHECK(path.find_first_of("\r\n") == std::string::npos, path);
    for (char c : path) FUZZ_CHECK(!(c >= 'a' && c <= 'z'), "a path is upper-cased: " + path);
    FUZZ_CHECK(path.empty() || path.back() != ' ', "blanks before \"=\" are dropped: " + path);
}

void check_model(const EditorSettings& s) {
    for (const editor::FlagInfo& flag : editor::kFlags) FUZZ_CHECK(holds_0_or_1(s.*flag.member), flag.field.data());
    for (const bool& marked : s.convert) FUZZ_CHECK(holds_0_or_1(marked), "convert flag");
    FUZZ_CHECK(s.scanner >= editor::kNoScanner && s.scanner <= editor::kTbscan, std::to_string(s.scanner));
    FUZZ_CHECK(s.archiver == 0 || editor::is_archiver_code(s.archiver), std::to_string(s.archiver));
    check_path(s.log_path);
    check_path(s.comment_path);
    FUZZ_CHECK(s.config_path == EditorSettings{}.config_path && s.fresh, "the reader keeps to the settings it reads");
}

// korcfg show's JSON: the paths as UTF-8 must come back as the same bytes.
void check_shown(const EditorSettings& s) {
    const auto shown = nlohmann::ordered_json::parse(korcfg::settings_json(s).dump(2));
    for (const auto& [member, path] :
         {std::pair{"log_path", &s.log_path}, std::pair{"comment_path", &s.comment_path}}) {
        std::string back;
        FUZZ_CHECK(config::utf8_to_cp437(shown[member].get<std::string>(), back) && back == *path, member);
    }
}

EditorSettings all_set() {
    EditorSettings s;
    for (const editor::FlagInfo& flag : editor::kFlags) s.*flag.member = true;
    s.convert.fill(true);
    s.scanner = editor::kTbscan;
    s.archiver = editor::kRar;
    return s;
}

// Whether the line written for a path reads back as that path and changes nothing else. It does
// not when the path holds what the reader looks for: ";" (a comment), "=" (the path's end) or a
// word of another setting. Those are the reader's known quirks, not faults.
bool path_reads_back_alone(std::string_view suffix, std::string EditorSettings::*member, const EditorSettings& s) {
    const std::string line = s.*member + std::string(suffix);
    for (EditorSettings base : {EditorSettings{}, all_set()}) {
        EditorSettings expected = base;
        expected.*member = s.*member;
        editor::parse_config_line(line, base);
        if (!(base == expected)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> lines;
    EditorSettings read;
    editor::read_config_bytes(bytes, read, [&](std::string_view line) { lines.emplace_back(line); });
    // Inputs shorter than the bound on a line cannot hold a line that is cut.
    FUZZ_CHECK(bytes.size() > editor::kLongestLine || joined(lines) == without_line_ends(bytes),
               "a byte was lost or added between the lines");
    for (const std::string& line : lines)
        FUZZ_CHECK(line.size() <= editor::kLongestLine, "a line longer than the bound");
    FUZZ_CHECK(lines_in_pieces(bytes) == lines, "the lines depend on how the bytes arrive");
    check_model(read);
    check_shown(read);

    const std::string written = editor::render_config(read);
    EditorSettings again;
    editor::read_config_bytes(written, again);
    if (path_reads_back_alone(config::kWindowsCommentFileSuffix, &EditorSettings::comment_path, read) &&
        path_reads_back_alone(config::kWindowsLogFileSuffix, &EditorSettings::log_path, read))
        FUZZ_CHECK(again == read, "what the editor writes reads back to something else");
    return 0;
}
