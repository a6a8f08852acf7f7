#include "korcfg/new_config.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "config/dos_layout.h"
#include "config/new_file.h"
#include "config/setup_settings.h"

namespace korcfg {
namespace {

// What korsetup's form field for a member accepts, mirrored from the form's masks: "*" for the
// three text fields, "#" for the scanner digit, "U" for every Y/N flag. A typed blank is taken
// by every field.
enum class Accepts { printable, digit, letter };

struct FieldMask {
    std::string_view member;
    Accepts accepts;
};

constexpr FieldMask kFieldMasks[] = {
    {"archiver", Accepts::printable},
    {"comment_file", Accepts::printable},
    {"log_file", Accepts::printable},
    {"scanner", Accepts::digit},
};

Accepts accepts(std::string_view member) {
    for (const FieldMask& mask : kFieldMasks) {
        if (mask.member == member) return mask.accepts;
    }
    return Accepts::letter;
}

std::string describe(Accepts accepts, int width) {
    switch (accepts) {
    case Accepts::printable: return "up to " + std::to_string(width) + " printable ASCII characters";
    case Accepts::digit: return "a digit or a blank";
    case Accepts::letter: return "a letter (Y to set it) or a blank";
    }
    return {};
}

// The character the field stores for a typed one, or none when its mask refuses it.
std::optional<char> fitted(char c, Accepts accepts) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') return c;
    switch (accepts) {
    case Accepts::printable:
        if (u >= 32 && u <= 126) return c;
        break;
    case Accepts::digit:
        if (c >= '0' && c <= '9') return c;
        break;
    case Accepts::letter:
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return c;
        break;
    }
    return std::nullopt;
}

// Stores `value` as the form would leave it: every character checked, letters of a flag in
// upper case, padded with blanks to the field's width.
bool assign(config::SetupMember& member, std::string_view value, std::string& error) {
    const auto width = static_cast<std::size_t>(member.width);
    const Accepts kind = accepts(member.name);
    std::string stored(width, ' ');
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::optional<char> c = i < width ? fitted(value[i], kind) : std::nullopt;
        if (!c) {
            error = std::string(member.name) + "=" + std::string(value) + ": " + std::string(member.name) +
                    " takes " + describe(kind, member.width);
            return false;
        }
        stored[i] = *c;
    }
    std::memcpy(member.buffer.data(), stored.c_str(), width + 1);
    return true;
}

}  // namespace

bool apply_assignments(config::SetupSettings& settings, const std::vector<std::string>& assignments,
                       std::string& error) {
    auto members = config::setup_members(settings);
    for (const std::string& assignment : assignments) {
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
        if (!assign(*member, std::string_view(assignment).substr(equals + 1), error)) return false;
    }
    return true;
}

bool write_new_config(const std::string& path, const std::vector<std::string>& assignments, std::string& error) {
    config::SetupSettings settings;
    if (!apply_assignments(settings, assignments, error)) return false;
    config::NewFile file;
    config::NewFileStatus status = config::new_file_open(file, path);
    if (status == config::NewFileStatus::ok) status = config::new_file_write(file, config::render_dos_layout(settings).file);
    if (status == config::NewFileStatus::ok) status = config::new_file_commit(file);
    switch (status) {
    case config::NewFileStatus::ok:
        return true;
    case config::NewFileStatus::exists:
        error = path + " already exists";
        return false;
    default:
        error = "cannot write " + path + ": " + std::strerror(file.error);
        return false;
    }
}

std::string new_config_help() {
    std::string help =
        "Members for new, with korsetup's defaults. A value is checked as korsetup's form\n"
        "field checks what is typed into it, and padded with blanks to the field's width.\n"
        "Blanks are removed from the two file names when they are written.\n";
    config::SetupSettings defaults;
    for (const config::SetupMember& m : config::setup_members(defaults)) {
        std::string line = "  " + std::string(m.name);
        line.resize(24, ' ');
        line.append(describe(accepts(m.name), m.width)).append(" (\"").append(m.buffer.data()).append("\")\n");
        help += line;
    }
    help += "The scanner digit: 1 TBSCAN, 2 VIRUSCAN, 3 F-PROT; any other means TBSCAN.\n";
    return help;
}

}  // namespace korcfg
