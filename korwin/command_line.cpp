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

namespace {

// The options QApplication takes for itself, with a value or without; they pass here untouched.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "session",
    "display",         "name",
    "geometry",        "style",
    "stylesheet",      "title",
    "visual",          "ncols",
    "qmljsdebugger",
};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

[[noreturn]] void refuse(const QCommandLineParser& parser, const QString& why) {
    std::fprintf(stderr, "korwin: %s\n\n%s", qPrintable(why), qPrintable(parser.helpText()));
    std::exit(EXIT_FAILURE);
}

}  // namespace

std::optional<std::string> file_from_command_line(int argc, char** argv) {
    QCoreApplication::setApplicationName("korwin");
    // Qt prints the name and this after it: the version, then the licence.
    const std::string_view notice = korvant::kVersionNotice.substr(0, korvant::kVersionNotice.size() - 1);
    QCoreApplication::setApplicationVersion(from_ascii(std::string(korvant::kVersion) + "\n" + std::string(notice)));
    QCommandLineParser parser;
    // Qt's programs take "-platform", "-style": a single dash starts a word, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("The configuration editor of KORVANT.CFG, with windows.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("FILE", "A configuration file to read at start, as Read Config does.", "[FILE]");
    for (const std::string_view name : kQtOptionsWithValue) {
        QCommandLineOption option(from_ascii(name), {}, "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const std::string_view name : kQtFlags) {
        QCommandLineOption option(from_ascii(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments)) refuse(parser, parser.errorText());
    if (parser.isSet(version)) parser.showVersion();
    if (parser.isSet(help)) parser.showHelp(EXIT_SUCCESS);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) refuse(parser, QString("one FILE at most, not %1").arg(static_cast<long long>(files.size())));
    if (files.isEmpty()) return std::nullopt;
    // Qt decodes the arguments in the locale; a name that is not valid there must still open.
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == files.front()) return std::string(argv[i]);
    }
    return to_file_name(files.front());
}

}  // namespace korwin
