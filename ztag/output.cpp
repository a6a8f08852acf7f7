/*
 * Writes text through stdio while keeping the first error and the last byte, and filters outside
 * text for display. Failures in say and flush both end in keep_error, so a caller may make many
 * calls and test `out.error` once. The filtering functions only build strings, so their caller
 * passes the terminal flag of the stream the text is meant for.
 */
#include "ztag/output.h"

#include <cerrno>

#include "format/utf8.h"

namespace ztag {
namespace {

constexpr std::string_view kIndent = "    ";
constexpr unsigned char kDelete = 0x7F;

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == kDelete;
}

std::string shown(std::string_view text, bool terminal, bool keep_tabs) {
    if (!terminal) return std::string(text);
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const char c = text.front();
        if (static_cast<unsigned char>(c) < 0x80) {
            // The escape sequence ESC [ 3 1 m comes out as "?[31m": without its first byte the
            // rest is plain text.
            result += is_control(c) && !(keep_tabs && c == '\t') ? '?' : c;
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = config::utf8_length(text);
        // C1 controls (U+0080 to U+009F) are C2 80 to C2 9F.
        const bool c1 =
            length == 2 && static_cast<unsigned char>(c) == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        // C2 9B gives one "?" for its two bytes. A stray FF has length 0, gives one "?" and the
        // scan resumes at the very next byte, so valid text after it survives.
        if (length == 0 || c1) {
            result += '?';
            text.remove_prefix(length == 0 ? 1 : length);
        } else {
            result += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return result;
}

void keep_error(Output& out) {
    // The EIO stands in when errno is 0, so a failed write can't look like success.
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
        // The line end goes before each line, so the result can be appended to an unfinished
        // message: "a\n\nb\n" becomes "\n    a\n\n    b", and empty text adds nothing.
        result += '\n';
        if (!line.empty()) result += std::string(kIndent) + shown(line, terminal, true);
    }
    return result;
}

}  // namespace ztag
