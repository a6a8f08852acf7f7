#include "format/dos_layout.h"

#include <cstring>
#include <string_view>

#include "format/frames.h"
#include "format/text.h"
#include "format/vocabulary.h"

namespace config {
namespace {

constexpr int kLeftColumn = 11;

template <std::size_t N>
std::string_view text_of(const char (&buffer)[N]) {
    return {buffer, strnlen(buffer, N)};
}

// The record's yes/no flags in the order of YesNo, which is the order of the file.
constexpr Flag SetupSettings::*kYesNoFlags[kYesNoCount] = {
    &SetupSettings::strip_comment,  &SetupSettings::add_comment,  &SetupSettings::expand_sfx,
    &SetupSettings::extra_compress, &SetupSettings::recurse_dirs, &SetupSettings::keep_log,
    &SetupSettings::delete_old,     &SetupSettings::list_files,   &SetupSettings::virus_scan,
    &SetupSettings::break_av,
};

bool is_set(const Flag& flag) { return flag[0] == 'Y'; }

// Collects the layout with bare line feeds, as the converter's DOS text stream received them.
struct Writer {
    std::string text;
    std::string echo;

    void frame(int number) {
        for (const std::string& line : frame_lines(number, Layout::dos)) {
            text += '\n';
            text += line;
        }
        text += '\n';
    }
    // A blank line, then the frame that asks the next question.
    void next_frame(int number) {
        text += "\n";
        frame(number);
    }
    void setting(std::string_view left, std::string_view right) {
        std::string line = "\n";
        line += left;
        if (left.size() < kLeftColumn) line.append(kLeftColumn - left.size(), ' ');
        line += " =  ";
        line += right;
        text += line;
        echo += line;
    }
    void yes_no(YesNo which, const Flag& flag) {
        setting(is_set(flag) ? kDosYes : kDosNo, yes_no_texts(which).dos_label);
    }
};

std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The form leaves the archiver padded to its field; a record that never met the form gets the same.
std::string fitted_archiver(const SetupSettings& s) {
    std::string name(text_of(s.archiver));
    if (name.size() < kArchiverWidth) name.resize(kArchiverWidth, ' ');
    return name;
}

template <std::size_t N>
void remove_blanks(char (&name)[N]) {
    name[N - 1] = '\0';
    text_remove_all(" ", name);
}

}  // namespace

DosLayout render_dos_layout(SetupSettings s) {
    remove_blanks(s.comment_file);
    remove_blanks(s.log_file);

    Writer w;
    w.frame(1);
    w.frame(2);
    w.setting(kDosArchiverLabel, fitted_archiver(s));
    w.next_frame(3);
    for (int i = 0; i < kDosFormatCount; ++i) {
        if (is_set(s.convert_flag[i])) w.setting(kDosFormats[i], kDosConvertLabel);
    }
    // Frames 4 to 13 each ask one yes/no question; three of them are followed by a second line.
    for (int i = 0; i < kYesNoCount; ++i) {
        const auto which = static_cast<YesNo>(i);
        w.next_frame(4 + i);
        w.yes_no(which, s.*kYesNoFlags[i]);
        if (which == YesNo::add_comment) w.setting(text_of(s.comment_file), kDosCommentFileLabel);
        if (which == YesNo::keep_log) w.setting(text_of(s.log_file), kDosLogFileLabel);
        if (which == YesNo::check_virus) w.setting(dos_scanner_name(s.scanner[0]), kDosScannerLabel);
    }
    return {with_crlf(w.text), w.echo};
}

}  // namespace config
