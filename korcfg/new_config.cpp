/*
 * Builds a korsetup configuration from defaults and MEMBER=VALUE texts, and writes it to a file
 * that must not exist yet. Each text is split at its "=", matched to a member by name and typed
 * character by character into that member's field mask. The members write into the settings they
 * were taken from, so the layout is rendered from the same settings once the last assignment is
 * in. The help text walks the same members, and so shows the real defaults and widths.
 */
#include "korcfg/new_config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "files/file_io.h"
#include "files/new_file.h"
#include "format/dos_layout.h"
#include "format/setup_settings.h"
#include "format/vocabulary.h"
#include "masks/ascii.h"
#include "masks/masks.h"

namespace korcfg {
namespace {

// What the member's field takes, in words: one wording for each of the record's masks.
std::string describe(const config::SetupMember& member) {
    // The first mask character stands for the whole field: '*' is a path or name, '#' the scanner,
    // and what is left is a letter field.
    switch (member.mask[0]) {
    case '*': return "up to " + std::to_string(member.width) + " printable ASCII characters";
    case '#': return "a digit, a blank or a scanner's name (TBSCAN, VIRUSCAN, F-PROT)";
    default: return "a letter (Y to set it) or a blank";
    }
}

// Stores `value` as the form would leave it: each character taken as the member's field takes a
// typed one (a blank everywhere, letters of a flag in upper case), padded with blanks to the
// field's width. The record's masks hold one format character per position.
bool assign(config::SetupMember& member, std::string_view value, std::string& error) {
    const auto width = static_cast<std::size_t>(member.width);
    // The value is built aside and copied at the end, so a refused value leaves the member as it
    // was. Starting from blanks gives the padding: an empty value stores a field of blanks.
    std::string stored(width, ' ');
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A character past the width is refused, not cut off: for a field of width 1, "YES" fails
        // at the latest at its "E". Testing i first also keeps the mask and the stored text from
        // being read past their ends.
        const textwin::MaskAccept typed =
            i < width ? textwin::mask_accept_at(member.mask + i, textwin::CONVERT_NONE, stored.c_str(),
                                                stored.c_str() + i, static_cast<unsigned char>(value[i]))
                      : textwin::MaskAccept{0, false};
        if (!typed.accepted) {
            error = std::string(member.name) + "=" + std::string(value) + ": " + std::string(member.name) + " takes " +
                    describe(member);
            return false;
        }
        // The mask may change the character, such as y to Y, so its result is stored and not the
        // one given.
        stored[i] = static_cast<char>(typed.ch);
    }
    // The extra byte is the closing NUL, so the member's buffer must hold width + 1 bytes.
    std::memcpy(member.buffer.data(), stored.c_str(), width + 1);
    return true;
}

// The digit korsetup's scanner field takes for a scanner's name, in any letter case; the value
// itself when it names none.
std::string_view scanner_digit(std::string_view value) {
    for (const std::string_view digit : {"1", "2", "3"}) {
        const std::string_view name = config::dos_scanner_name(digit[0]);
        const bool same =
            value.size() == name.size() && std::equal(value.begin(), value.end(), name.begin(), [](char a, char b) {
                // Only the given value is raised to upper case, so the names in the vocabulary
                // must be in upper case already. With the sizes compared first, "tbscan" matches
                // TBSCAN and gives "1".
                return textwin::ascii_upper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
            });
        if (same) return digit;
    }
    return value;
}

}  // namespace

bool apply_assignments(config::SetupSettings& settings, const std::vector<std::string>& assignments,
                       std::string& error) {
    auto members = config::setup_members(settings);
    for (const std::string& assignment : assignments) {
        // The first "=" divides name from value, so a value may hold more of them: "log_file=A=B"
        // sets log_file to "A=B".
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            error = "\"" + assignment + "\" is not MEMBER=VALUE (see korcfg --help)";
            return false;
        }
        const std::string_view name = std::string_view(assignment).substr(0, equals);
        config::SetupMember* member = nullptr;
        for (config::SetupMember& m : members) {
            if (m.name == name) member = &m;
        }
        if (member == nullptr) {
            error = "unknown member \"" + std::string(name) + "\" (see korcfg --help)";
            return false;
        }
        std::string_view value = std::string_view(assignment).substr(equals + 1);
        if (name == "scanner") value = scanner_digit(value);
        // Assignments before the refused one stay in the settings, so a caller must drop them
        // after false.
        if (!assign(*member, value, error)) return false;
    }
    return true;
}

bool write_new_config(const std::string& path, const std::vector<std::string>& assignments, std::string& error) {
    config::SetupSettings settings;
    // The assignments are checked before the file is made, so a bad one leaves no file behind.
    if (!apply_assignments(settings, assignments, error)) return false;
    files::NewFile file;
    files::Failure failure;
    if (files::new_file_save(file, path, config::render_dos_layout(settings).file, &failure)) return true;
    error = failure.error == EEXIST ? path + " already exists" : files::failure_text(failure);
    return false;
}

std::string new_config_help() {
    std::string help =
        "Members for new, with korsetup's defaults. A value is checked as korsetup's form\n"
        "field checks what is typed into it, and padded with blanks to the field's width.\n"
        "Blanks are removed from the two file names when they are written.\n";
    config::SetupSettings defaults;
    for (const config::SetupMember& m : config::setup_members(defaults)) {
        std::string line = "  " + std::string(m.name);
        // Pads the name to a column of 24: "  scanner" is 9 characters and gets 15 blanks. A name
        // of more than 22 characters would be cut.
        line.resize(24, ' ');
        line.append(describe(m)).append(" (\"").append(m.buffer.data()).append("\")\n");
        help += line;
    }
    help += "The scanner digit:";
    for (const char digit : {'1', '2', '3'}) {
        help.append(digit == '1' ? " " : ", ").append(1, digit).append(" ").append(config::dos_scanner_name(digit));
    }
    // A blank is none of the three digits, so it yields the name used for any other value.
    help.append("; any other means ").append(config::dos_scanner_name(' ')).append(".\n");
    return help;
}

}  // namespace korcfg
