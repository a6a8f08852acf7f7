#include "korcfg/commands.h"

#include <string_view>

#include "files/file_io.h"
#include "korvant/version.h"
#include "korcfg/check_command.h"
#include "korcfg/new_config.h"
#include "korcfg/read_failure.h"
#include "korcfg/settings_json.h"
#include "editor/config_writer.h"
#include "editor/editor.h"

namespace korcfg {
namespace {

constexpr std::string_view kUsage = R"(Usage: korcfg show FILE...
       korcfg check [--quiet] [--json] FILE...
       korcfg convert IN OUT
       korcfg new OUT [MEMBER=VALUE]...
       korcfg --help
       korcfg --version

Reads and writes KORVANT.CFG, the KORVANT converter's configuration file.

  show     Reads the files in order into one set of settings, as the Windows
           editor's Read Config does, and prints the settings as one JSON object.
  check    Reads each file as the Windows editor's Read Config does and tells,
           line by line, what it sets (notes) and where the editor may not
           take a line as it reads (warnings), as FILE:LINE: note|warning: TEXT.
           --quiet (-q): warnings only. --json: one JSON array of objects with
           file, line, severity, setting (a member of show) and text.
  convert  Writes what the Windows editor writes after reading IN: the Windows
           layout. OUT "-" is standard output; an existing OUT is replaced.
  new      Writes the layout korsetup writes, from korsetup's defaults, with
           members of its settings set by name. An existing OUT is refused.

Exit status: 0 on success, 1 on any error; on an error nothing is written.
check: 2 when it warned, 1 when a file cannot be read (the other files are
still checked).
)";

bool fail(std::ostream& err, const std::string& message) {
    err << "korcfg: " << message << '\n';
    return false;
}

// Reads a file as the editor's Read Config does.
bool read_into(editor::Editor& editor, const std::string& path, std::ostream& err) {
    std::string why_not;
    const editor::ReadStatus status = editor::read_config(editor, path, {}, {}, &why_not);
    return status == editor::ReadStatus::read || fail(err, read_failure(path, status, why_not));
}

bool written(std::ostream& out, std::ostream& err) {
    out.flush();
    return out ? true : fail(err, "cannot write to standard output");
}

bool show(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) return fail(err, "show needs at least one FILE (see korcfg --help)");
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
    const std::string converted = editor::converted_config(editor);
    if (to == "-") {
        out << converted;
        return written(out, err);
    }
    const editor::WriteResult result = editor::save_file(to, converted);
    return result.ok || fail(err, result.error);
}

bool create(const std::vector<std::string>& args, std::ostream& err) {
    if (args.empty()) return fail(err, "new needs OUT (see korcfg --help)");
    std::string error;
    const std::vector<std::string> assignments(args.begin() + 1, args.end());
    return write_new_config(args[0], assignments, error) || fail(err, error);
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Standard output may be a file too: a file size limit is then a write error like any other.
    const files::FileSizeSignalIgnored writing;
    if (args.empty()) {
        err << kUsage;
        return 1;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    bool ok;
    if (command == "--help" || command == "-h") {
        out << kUsage << '\n' << kCheckTraps << '\n' << new_config_help();
        ok = written(out, err);
    } else if (command == "--version") {
        out << "korcfg " << korvant::kVersion << '\n';
        ok = written(out, err);
    } else if (command == "check") {
        return check(rest, out, err);
    } else if (command == "show") {
        ok = show(rest, out, err);
    } else if (command == "convert") {
        ok = convert(rest, out, err);
    } else if (command == "new") {
        ok = create(rest, err);
    } else {
        ok = fail(err, "unknown command \"" + command + "\" (see korcfg --help)");
    }
    return ok ? 0 : 1;
}

}  // namespace korcfg
