#include "ztag/output.h"

#include <cerrno>

namespace ztag {
namespace {

constexpr std::string_view kIndent = "    ";
constexpr unsigned char kDelete = 0x7F;

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == kDelete;
}

std::string shown(std::string_view text, bool terminal, bool keep_tabs) {
    std::string result(text);
    if (!terminal) return result;
    for (char& c : result)
        if (is_control(c) && !(keep_tabs && c == '\t')) c = '?';
    return result;
}

void keep_error(Output& out) {
    if (out.error == 0) out.error = errno != 0 ? errno : EIO;
}

}  // namespace

void say(Output& out, std::string_view text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size()) keep_error(out);
    out.last = text.back();
}

void end_line(Output& out) {
    if (out.last != '\n') say(out, "\n");
}

bool flush(Output& out) {
    if (std::fflush(out.file) != 0) keep_error(out);
    return out.error == 0;
}

std::string shown_name(std::string_view name, bool terminal) { return shown(name, terminal, false); }

std::string indented(std::string_view text, bool terminal) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string result;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        result += '\n';
        if (!line.empty()) result += std::string(kIndent) + shown(line, terminal, true);
    }
    return result;
}

}  // namespace ztag
