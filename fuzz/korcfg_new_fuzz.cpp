// korcfg new's member=value parsing, the input cut into arguments at its NULs, and the file
// korsetup's writer makes from the result. Nothing is written to disk.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "format/dos_layout.h"
#include "format/setup_settings.h"
#include "format/vocabulary.h"
#include "fuzz/fuzz_input.h"
#include "korcfg/new_config.h"

namespace {

// Command-line arguments: any bytes but NUL.
std::vector<std::string> arguments_of(fuzz::FuzzInput in) {
    std::vector<std::string> args;
    while (!in.rest.empty()) args.push_back(in.text());
    return args;
}

// What the member's form field lets through: letters are upper case in the flags.
bool fits_field(std::string_view member, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') return true;
    if (member == "archiver" || member == "comment_file" || member == "log_file") return u >= 32 && u <= 126;
    if (member == "scanner") return c >= '0' && c <= '9';
    return c >= 'A' && c <= 'Z';
}

void check_settings(config::SetupSettings& settings) {
    for (const config::SetupMember& m : config::setup_members(settings)) {
        // Bounded by the buffer's size, because a member that fills its buffer may have no NUL to
        // stop at.
        const std::size_t length = strnlen(m.buffer.data(), m.buffer.size());
        FUZZ_CHECK(length <= static_cast<std::size_t>(m.width), std::string(m.name) + " holds more than its field");
        for (std::size_t i = 0; i < length; ++i) FUZZ_CHECK(fits_field(m.name, m.buffer[i]), std::string(m.name));
    }
}

// The six bytes above 126 that the file may hold. The parameter is unsigned because a plain char
// may be negative and would then equal none of these constants.
bool box_char(unsigned char c) { return c == 0xDA || c == 0xC4 || c == 0xBF || c == 0xB3 || c == 0xC0 || c == 0xD9; }

void check_file(const config::SetupSettings& settings, const std::string& file) {
    long converted = 0;
    for (const config::Flag& flag : settings.convert_flag) converted += flag[0] == 'Y';
    // Starts at 1 because the last line has no line end to count.
    long lines = 1;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const auto c = static_cast<unsigned char>(file[i]);
        if (c == '\r') FUZZ_CHECK(i + 1 < file.size() && file[i + 1] == '\n', "a CR without its LF");
        if (c == '\n') {
            FUZZ_CHECK(i > 0 && file[i - 1] == '\r', "a LF without its CR");
            ++lines;
        }
        FUZZ_CHECK(c == '\r' || c == '\n' || (c >= 32 && c <= 126) || box_char(c), "byte " + std::to_string(c));
    }
    // With no format marked the file has 81 lines, so 80 line ends; three marked formats make it
    // 84.
    FUZZ_CHECK(lines == 81 + converted, std::to_string(lines) + " lines");
    FUZZ_CHECK(file.starts_with("\r\n") && file.ends_with("break AV files"), "the file's first or last line");
    for (std::string_view label : {config::kDosCommentFileLabel, config::kDosLogFileLabel}) {
        // Works back from the label: line_end is where the " =  " starts and line_start follows
        // the LF before it, so the name lies between them. Were the label missing, line_end would
        // be npos and the name would become the last line, whose blanks in "break AV files" fail
        // the check below.
        const std::size_t line_end = file.find(" =  " + std::string(label) + "\r\n");
        const std::size_t line_start = file.rfind('\n', line_end) + 1;
        std::string_view name = std::string_view(file).substr(line_start, line_end - line_start);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);  // the padding to 11
        FUZZ_CHECK(name.find(' ') == std::string_view::npos, "a blank in the file name \"" + std::string(name) + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> assignments = arguments_of(fuzz::FuzzInput(data, size));
    config::SetupSettings settings;
    std::string error;
    if (!korcfg::apply_assignments(settings, assignments, error)) {
        // Refusing the arguments is a valid outcome, but korcfg new prints this text as its error
        // message.
        FUZZ_CHECK(!error.empty(), "a refusal without a reason");
        return 0;
    }
    // The members come first, so a bad character is reported with its member's name before it can
    // show up as a stray byte of the file.
    check_settings(settings);
    check_file(settings, config::render_dos_layout(settings).file);
    return 0;
}
