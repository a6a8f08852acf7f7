/*
 * Turns the command line into a command and a comment file name, and supplies the version and
 * usage texts. The file name is set when the result is Command::pass and left untouched otherwise.
 */
#include "ztag/usage.h"

#include "format/cp437.h"
#include "korvant/version.h"

namespace ztag {

bool asks_for_usage(const std::vector<std::string>& args) {
    return args.empty() || args.front().find('?') != std::string::npos;
}

Command read_command_line(const std::vector<std::string>& args, std::string& comment_file) {
    // Tested before the options and the question mark, so that a comment file named "--help" or
    // "what?.txt" can still be given after "--".
    if (!args.empty() && args.front() == "--") {
        if (args.size() < 2) return Command::usage;
        comment_file = args[1];
        return Command::pass;
    }
    if (asks_for_usage(args) || args.front() == "--help" || args.front() == "-h") return Command::usage;
    if (args.front() == "--version") return Command::version;
    comment_file = args.front();
    return Command::pass;
}

std::string version_text() {
    return "ztag " + std::string(korvant::kVersion) + "\n" + std::string(korvant::kVersionNotice);
}

std::string usage_text(bool utf8_terminal) {
    const std::string text =
        "\n Korvant's ZTAG [ The Sparing .ZIP Tagger ]"
        "\n\n  Doesn't comment the .ZIP unless it NEEDS to!"
        "\n  Part of KORVANT 5.0\xE1"
        "\n\n  Usage:   ZTAG [commentfile]"
        "\n\n           ZTAG c:comment.txt"
        "\n           ZTAG d:pcbcomment.pcb"
        "\n           ZTAG d:wc30comment.bbs"
        "\n\n";
    // Byte E1 is ß in code page 437; other terminals get it raw.
    return utf8_terminal ? config::cp437_to_utf8(text) : text;
}

}  // namespace ztag
