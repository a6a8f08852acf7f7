#include "korwin/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "korvant/version.h"
#include "korwin/qt_text.h"

namespace korwin {

bool asks_for_help_or_version(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return false;
        for (const std::string_view option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (arg == option) return true;
        }
    }
    return false;
}

std::optional<std::string> file_from_command_line(int argc, char** argv) {
    QCoreApplication::setApplicationName("korwin");
    // Qt prints the name and this after it: the version, then the licence.
    const std::string_view notice = korvant::kVersionNotice.substr(0, korvant::kVersionNotice.size() - 1);
    QCoreApplication::setApplicationVersion(from_ascii(std::string(korvant::kVersion) + "\n" + std::string(notice)));
    QCommandLineParser parser;
    // Qt's programs take "-platform", "-style": a single dash starts a word, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("The configuration editor of KORVANT.CFG, with windows.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("FILE", "A configuration file to read at start, as Read Config does.", "[FILE]");
    parser.process(QCoreApplication::arguments());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "korwin: one FILE at most, not %lld\n", static_cast<long long>(files.size()));
        std::exit(EXIT_FAILURE);
    }
    if (files.isEmpty()) return std::nullopt;
    // Qt decodes the arguments in the locale; a name that is not valid there must still open.
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == files.front()) return std::string(argv[i]);
    }
    return to_file_name(files.front());
}

}  // namespace korwin
