#include "editor/config_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/archivers.h"
#include "format/frames.h"
#include "format/vocabulary.h"

namespace editor {
namespace {

// The blank-line character: a lone line feed before or after a line's text, which then ends
// with CR LF like every line.
constexpr std::string_view kS = "\n";
constexpr std::string_view kTwoS = "\n\n";

struct Writer {
    std::string text;

    void line(std::string_view content, std::string_view before = {}, std::string_view after = {}) {
        text.append(before).append(content).append(after).append("\r\n");
    }
    void frame(int number, std::string_view before = {}, std::string_view after = {}) {
        const std::vector<std::string> lines = config::frame_lines(number, config::Layout::windows);
        for (std::size_t i = 0; i < lines.size(); ++i)
            line(lines[i], i == 0 ? before : std::string_view{}, i + 1 == lines.size() ? after : std::string_view{});
    }
    void yes_no(bool flag, config::YesNo setting, std::string_view after) {
        const config::YesNoTexts& texts = config::yes_no_texts(setting);
        line(flag ? texts.windows_yes : texts.windows_no, {}, after);
    }
};

// The model's flag that holds a yes/no setting of the file.
const FlagInfo& flag_of(config::YesNo setting) {
    return *std::find_if(kFlags.begin(), kFlags.end(), [setting](const FlagInfo& f) { return f.setting == setting; });
}

}  // namespace

std::string render_config(const EditorSettings& s) {
    using config::YesNo;
    Writer w;
    w.frame(1, {}, kS);
    w.frame(2, {}, kTwoS);
    if (is_archiver_code(s.archiver)) w.line(config::kWindowsArchiverLines[archiver_index(s.archiver)]);
    w.frame(3, kTwoS, kTwoS);
    for (std::size_t i = 0; i < kArchiverCount; ++i) {
        if (s.convert[i]) w.line(config::kWindowsConvertLines[i]);
    }
    // Frames 4 to 13 each ask one yes/no question, in the order of YesNo; three answers are followed
    // by a second line.
    for (int i = 0; i < config::kYesNoCount; ++i) {
        const auto which = static_cast<YesNo>(i);
        // Blank lines before the first and the last question; none after the last two answers.
        const std::string_view before = which == YesNo::strip_comment ? kTwoS
                                        : which == YesNo::break_av    ? kS
                                                                      : std::string_view{};
        const bool bare = which == YesNo::check_virus || which == YesNo::break_av;
        w.frame(4 + i, before, kS);
        w.yes_no(s.*flag_of(which).member, which, bare ? std::string_view{} : kS);
        if (which == YesNo::add_comment)
            w.line(s.comment_path + std::string(config::kWindowsCommentFileSuffix), {}, kS);
        if (which == YesNo::keep_log) w.line(s.log_path + std::string(config::kWindowsLogFileSuffix), {}, kS);
        if (which == YesNo::check_virus && s.scanner >= kViruscan && s.scanner <= kTbscan)
            w.line(config::kWindowsScannerLines[static_cast<std::size_t>(s.scanner - 1)], {}, kS);
    }
    return w.text;
}

}  // namespace editor
