/*
 * Builds the whole text of a configuration file in memory from EditorSettings. Thirteen numbered
 * frames alternate with the lines that carry the values, and since Writer only appends to one
 * string, the order of calls in render_config is the order in the file. Spacing is passed along
 * with the line or frame it belongs to.
 */
#include "korwin/config_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/frames.h"
#include "config/vocabulary.h"
#include "korwin/archivers.h"

namespace korwin {
namespace {

// The blank-line character: a lone line feed before or after a line's text, which then ends
// with CR LF like every line.
constexpr std::string_view kS = "\n";
constexpr std::string_view kTwoS = "\n\n";

struct Writer {
    std::string text;

    // With content "A" and one line feed after it, the bytes are A, LF, CR, LF: the extra line
    // feed stands before the line's own end.
    void line(std::string_view content, std::string_view before = {}, std::string_view after = {}) {
        text.append(before).append(content).append(after).append("\r\n");
    }
    // The spacing goes before the first line and after the last; a frame of one line gets both.
    void frame(int number, std::string_view before = {}, std::string_view after = {}) {
        const std::vector<std::string> lines = config::frame_lines(number, config::Layout::windows);
        for (std::size_t i = 0; i < lines.size(); ++i)
            line(lines[i], i == 0 ? before : std::string_view{}, i + 1 == lines.size() ? after : std::string_view{});
    }
    // One line feed follows unless the caller passes something else.
    void yes_no(bool flag, config::YesNo setting, std::string_view after = kS) {
        const config::YesNoTexts& texts = config::yes_no_texts(setting);
        line(flag ? texts.windows_yes : texts.windows_no, {}, after);
    }
};

}  // namespace

std::string render_config(const EditorSettings& s) {
    using config::YesNo;
    Writer w;
    w.frame(1, {}, kS);
    w.frame(2, {}, kTwoS);
    // A code that is not an archiver's writes no line and is not used as an index; the frames
    // around it stay.
    if (is_archiver_code(s.archiver)) w.line(config::kWindowsArchiverLines[archiver_index(s.archiver)]);
    w.frame(3, kTwoS, kTwoS);
    for (std::size_t i = 0; i < kArchiverCount; ++i) {
        // The same index selects the setting and its line, so both tables must keep one order.
        if (s.convert[i]) w.line(config::kWindowsConvertLines[i]);
    }
    w.frame(4, kTwoS, kS);
    w.yes_no(s.strip_comment, YesNo::strip_comment);
    w.frame(5, {}, kS);
    w.yes_no(s.add_comment, YesNo::add_comment);
    w.line(s.comment_path + std::string(config::kWindowsCommentFileSuffix), {}, kS);
    w.frame(6, {}, kS);
    w.yes_no(s.convert_exe, YesNo::executables);
    w.frame(7, {}, kS);
    w.yes_no(s.make_extra, YesNo::extra_compress);
    w.frame(8, {}, kS);
    w.yes_no(s.recurse, YesNo::recurse);
    w.frame(9, {}, kS);
    w.yes_no(s.use_log, YesNo::keep_log);
    w.line(s.log_path + std::string(config::kWindowsLogFileSuffix), {}, kS);
    w.frame(10, {}, kS);
    w.yes_no(s.delete_files, YesNo::delete_files);
    w.frame(11, {}, kS);
    w.yes_no(s.list_files, YesNo::list_files);
    w.frame(12, {}, kS);
    // No spacing here, so that the scanner's line follows directly.
    w.yes_no(s.check_virus, YesNo::check_virus, {});
    // Code n takes entry n - 1. A scanner outside the range writes no line, and the line feed
    // after it is left out too.
    if (s.scanner >= kViruscan && s.scanner <= kTbscan)
        w.line(config::kWindowsScannerLines[static_cast<std::size_t>(s.scanner - 1)], {}, kS);
    w.frame(13, kS, kS);
    w.yes_no(s.break_av, YesNo::break_av, {});
    return w.text;
}

}  // namespace korwin
