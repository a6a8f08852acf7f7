/*
 * Runs the korcfg command line and turns the outcome into an exit code. run picks a command by its
 * first word; run_command has parse split the rest into options and operands, then calls show,
 * convert, create or check. show and convert read their input into an Editor, which holds the
 * settings they write out, while create starts from default SetupSettings. These three return
 * false once fail has printed the reason, which becomes exit code 1; check returns a code of its
 * own.
 */
#include "korcfg/commands.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "editor/config_writer.h"
#include "editor/editor.h"
#include "files/file_io.h"
#include "files/replace_file.h"
#include "format/dos_layout.h"
#include "korcfg/check_command.h"
#include "korcfg/input.h"
#include "korcfg/new_config.h"
#include "korcfg/read_failure.h"
#include "korcfg/settings_json.h"
#include "korvant/version.h"

namespace korcfg {
namespace {

constexpr std::string_view kShowUsage = "korcfg show FILE...";
constexpr std::string_view kCheckUsage = "korcfg check [--quiet] [--json] FILE...";
constexpr std::string_view kConvertUsage = "korcfg convert IN OUT";
constexpr std::string_view kNewUsage = "korcfg new OUT [MEMBER=VALUE]...";

constexpr std::string_view kUsage = R"(Usage: korcfg show FILE...
       korcfg check [--quiet] [--json] FILE...
       korcfg convert IN OUT
       korcfg new OUT [MEMBER=VALUE]...
       korcfg COMMAND --help
       korcfg --help
       korcfg --version
)";

// The commands' help texts open with a newline, which leaves a blank line after the usage line
// that command_help puts before them.
constexpr std::string_view kShowHelp = R"(
Reads the files in order into one set of settings, as the Windows editor's
Read Config does, and prints the settings as one JSON object.
)";
constexpr std::string_view kCheckHelp = R"(
Reads each file as the Windows editor's Read Config does and tells, line by
line, what it sets (notes) and where the editor may not take a line as it
reads (warnings), as FILE:LINE: note|warning: TEXT. Control characters of
the file and of its name are shown as cat -v shows them (^[ for ESC).
  --quiet, -q  warnings only
  --json       one JSON array of objects with file, line, severity, setting
               (a member of show) and text
Exit status: 0 clean, 2 when it warned, 1 when a file cannot be read (the
other files are still checked).
)";
constexpr std::string_view kConvertHelp = R"(
Writes what the Windows editor writes after reading IN: the Windows layout.
An existing OUT is replaced, keeping its permissions, owner and group.
)";
constexpr std::string_view kNewHelp = R"(
Writes the layout korsetup writes, from korsetup's defaults, with members of
its settings set by name. An existing OUT is refused.
)";
constexpr std::string_view kStreams = R"(FILE or IN "-" is standard input, OUT "-" standard output; "--" ends the
options, so "./-" or "-- -x.cfg" names such a file.
)";

constexpr std::string_view kSummary = R"(
Reads and writes KORVANT.CFG, the KORVANT converter's configuration file.

  show     Reads the files in order into one set of settings, as the Windows
           editor's Read Config does, and prints the settings as one JSON object.
  check    Reads each file as the Windows editor's Read Config does and tells,
           line by line, what it sets (notes) and where the editor may not
           take a line as it reads (warnings), as FILE:LINE: note|warning: TEXT.
           --quiet (-q): warnings only. --json: one JSON array of objects with
           file, line, severity, setting (a member of show) and text.
  convert  Writes what the Windows editor writes after reading IN: the Windows
           layout. An existing OUT is replaced.
  new      Writes the layout korsetup writes, from korsetup's defaults, with
           members of its settings set by name. An existing OUT is refused.

Exit status: 0 on success, 1 on any error; on an error nothing is written.
check: 2 when it warned, 1 when a file cannot be read (the other files are
still checked).
)";

// Returns false so that a caller can report and give up in one expression, as in "return done ||
// fail(err, reason)".
bool fail(std::ostream& err, const std::string& message) {
    err << "korcfg: " << message << '\n';
    return false;
}

bool written(std::ostream& out, std::ostream& err) {
    // Text still in the buffer has not met a full disk or a closed pipe yet; flushing first lets
    // the test below see such an error.
    out.flush();
    return out ? true : fail(err, "cannot write to standard output");
}

// Reads a file as the editor's Read Config does.
bool read_into(editor::Editor& editor, const std::string& path, std::ostream& err) {
    files::Failure failure;
    const editor::ReadStatus status = read_into_editor(editor, path, failure);
    return status == editor::ReadStatus::read || fail(err, read_failure(path, status, failure));
}

bool show(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) return fail(err, "show needs at least one FILE (see korcfg --help)");
    // One editor takes all the files, so a later one is read on top of the settings the earlier
    // ones left. The JSON is printed after the loop: when the second of two files cannot be read,
    // standard output stays empty.
    editor::Editor editor = editor::start_editor();
    for (const std::string& file : files) {
        if (!read_into(editor, file, err)) return false;
    }
    out << settings_json(editor.settings).dump(2) << '\n';
    return written(out, err);
}

bool convert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return fail(err, "convert needs IN and OUT (see korcfg --help)");
    const std::string& in = args[0];
    const std::string& to = args[1];
    editor::Editor editor = editor::start_editor();
    if (!read_into(editor, in, err)) return false;
    // The whole text is in memory before OUT is touched, so a failed read leaves OUT as it was,
    // and IN and OUT may be the same file.
    const std::string converted = editor::converted_config(editor);
    if (to == kStandardStream) {
        out << converted;
        return written(out, err);
    }
    files::Failure failure;
    return files::replace_file(to, converted, &failure) || fail(err, files::failure_text(failure));
}

bool create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return fail(err, "new needs OUT (see korcfg --help)");
    std::string error;
    const std::vector<std::string> assignments(args.begin() + 1, args.end());
    // A named OUT is left to write_new_config, assignments included. The lines below serve "-" and
    // apply the assignments before printing, so a refused one leaves standard output empty.
    if (args[0] != kStandardStream) return write_new_config(args[0], assignments, error) || fail(err, error);
    config::SetupSettings settings;
    if (!apply_assignments(settings, assignments, error)) return fail(err, error);
    out << config::render_dos_layout(settings).file;
    return written(out, err);
}

// Holds views, not copies: what an entry points to must outlive it, as the constants above do.
struct Command {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
    std::span<const std::string_view> options;  // besides --help and -h
};

constexpr std::string_view kCheckOptions[] = {"--quiet", "-q", "--json"};

enum class Parsed { run, help, refused };

// Splits a command's arguments into options and operands. An option is a word that starts with
// "-" ("-" alone is an operand), until "--"; --help answers at once, wherever it stands.
Parsed parse(const Command& command, const std::vector<std::string>& args, std::vector<std::string>& options,
             std::vector<std::string>& operands, std::ostream& err) {
    bool options_end = false;
    for (const std::string& arg : args) {
        // An empty word and "-" are too short for an option, so both are operands. After "--"
        // everything is one: "-- -x.cfg" gives the operand "-x.cfg".
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            // The first "--" is dropped; a second one goes to the operands, as options_end is then
            // set.
            options_end = true;
        } else if (arg == "--help" || arg == "-h") {
            // Words are judged from left to right, so an unknown option before --help is still
            // refused, and one after it is not looked at.
            return Parsed::help;
        } else if (std::find(command.options.begin(), command.options.end(), arg) != command.options.end()) {
            options.push_back(arg);
        } else {
            err << "korcfg: " << command.name << ": unknown option \"" << arg << "\"\nUsage: " << command.usage
                << "\nTry \"korcfg " << command.name << " --help\" for more.\n";
            return Parsed::refused;
        }
    }
    return Parsed::run;
}

std::string command_help(const Command& command) {
    std::string help = "Usage: " + std::string(command.usage) + '\n' + std::string(command.help);
    if (command.name != "check")
        help += std::string(kStreams);
    else
        help += "FILE \"-\" is standard input; \"--\" ends the options.\n";
    if (command.name == "show") help += '\n' + show_members_help();
    if (command.name == "check") help += '\n' + std::string(kCheckTraps);
    if (command.name == "new") help += '\n' + new_config_help();
    return help;
}

int run_command(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> options;
    std::vector<std::string> operands;
    switch (parse(command, args, options, operands, err)) {
    case Parsed::refused: return 1;
    // Asking for help succeeds even when operands are missing; it fails only when the text cannot
    // be written.
    case Parsed::help: out << command_help(command); return written(out, err) ? 0 : 1;
    case Parsed::run: break;
    }
    // check is handled apart because its exit code can be 2, which the bool of the other commands
    // cannot carry.
    if (command.name == "check") {
        CheckOptions check_options;
        check_options.files = operands;
        // parse lets through only the words of kCheckOptions, so what is not --json is --quiet or
        // -q. A word added there would turn on quiet unless it gets a branch here.
        for (const std::string& o : options) {
            if (o == "--json")
                check_options.json = true;
            else
                check_options.quiet = true;
        }
        if (operands.empty()) {
            fail(err, "check needs at least one FILE (see korcfg --help)");
            return 1;
        }
        return check(check_options, out, err);
    }
    // The last branch takes any other name, so a command added to the table in run needs a branch
    // of its own or it would run create.
    bool ok = false;
    if (command.name == "show")
        ok = show(operands, out, err);
    else if (command.name == "convert")
        ok = convert(operands, out, err);
    else
        ok = create(operands, out, err);
    return ok ? 0 : 1;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Standard output may be a file too: a file size limit is then a write error like any other.
    const files::FileSizeSignalIgnored writing;
    // Without arguments the usage goes to standard error with exit code 1, while --help prints to
    // standard output and gives 0.
    if (args.empty()) {
        err << kUsage << kSummary;
        return 1;
    }
    const Command commands[] = {
        {"show", kShowUsage, kShowHelp, {}},
        {"check", kCheckUsage, kCheckHelp, kCheckOptions},
        {"convert", kConvertUsage, kConvertHelp, {}},
        {"new", kNewUsage, kNewHelp, {}},
    };
    const std::string& word = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const Command& command : commands) {
        if (command.name == word) return run_command(command, rest, out, err);
    }
    if (word == "--help" || word == "-h") {
        out << kUsage << kSummary << '\n'
            << kStreams << '\n'
            << show_members_help() << '\n'
            << kCheckTraps << '\n'
            << new_config_help();
        return written(out, err) ? 0 : 1;
    }
    if (word == "--version") {
        out << "korcfg " << korvant::kVersion << '\n' << korvant::kVersionNotice;
        return written(out, err) ? 0 : 1;
    }
    // A lone "-" or an empty word is not an option and falls through to the unknown command
    // message.
    if (word.size() > 1 && word[0] == '-') {
        err << "korcfg: unknown option \"" << word << "\"\n" << kUsage;
        return 1;
    }
    // The false that fail returns would convert to exit code 0, hence the separate return of 1.
    fail(err, "unknown command \"" + word + "\" (see korcfg --help)");
    return 1;
}

}  // namespace korcfg
