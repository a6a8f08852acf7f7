/*
 * Reports what the lines of the given files set and where the editor may take one differently than
 * it reads. check hands read_input a callback; for a line it receives, check_line makes the
 * findings and Printer writes them at once, as text or as items of a JSON array. Printer's begin,
 * print and end must run in that order, since first decides the commas and how the array closes.
 */
#include "korcfg/check_command.h"

#include <nlohmann/json.hpp>

#include "editor/config_reader.h"
#include "editor/editor.h"
#include "editor/line_check.h"
#include "korcfg/input.h"
#include "korcfg/read_failure.h"
#include "korcfg/visible.h"

namespace korcfg {

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope is local to its file and the help in commands.cpp could not link to it.
const std::string_view kCheckTraps = R"(Warnings of check (how the editor reads a line):
  - a ";" anywhere in a line makes all of it a comment; a line that starts
    with ";" is meant as one and gets no warning;
  - "YES" or "NO" inside a longer word ("EYES", "NOTE", "KNOWN") sets or
    clears the flags the line names;
  - a line holding "YES" and "NO" ends with the flags cleared;
  - "NO" on a convert line takes nothing off the formats to convert;
  - a line naming several archivers or scanners keeps the last in the
    editor's order, wherever it stands in the line;
  - a later line overrides what an earlier one set;
  - a path holding "=" reads back cut at the first "=";
  - a path holding a word the reader acts on anywhere in a line ("YES",
    "NO", "VIRUS", "ARCHIVE", "CONVERT", ...), which may change settings
    that the line does not name;
  - a comment or log file line without "=" leaves the path as it was;
  - a line that sets nothing and is not a comment.
A format of korsetup's file that the editor lacks (ICE, LARC, SQUEEZE as
the archiver, or any other archiver korsetup was given, a blank one too)
gets a note: the converter takes it, the editor leaves it out.
)";

namespace {

using editor::check_line;
using editor::FileCheck;
using editor::Finding;
using editor::Severity;

std::string_view severity_name(Severity severity) { return severity == Severity::note ? "note" : "warning"; }

// Findings as text lines or as the members of one JSON array.
struct Printer {
    std::ostream& out;
    bool json;
    // Still true in end() when nothing was printed: the output is then "[]" on one line.
    bool first = true;

    void begin() {
        if (json) out << '[';
    }
    void print(const std::string& file, std::size_t line, const Finding& f) {
        if (!json) {
            out << visible(file) << ':' << line << ": " << severity_name(f.severity) << ": " << visible(f.text) << '\n';
            return;
        }
        nlohmann::ordered_json item;
        item["file"] = file;
        item["line"] = line;
        item["severity"] = severity_name(f.severity);
        // A finding without a setting gets null, so an item has the same five members either way.
        item["setting"] = f.setting.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(f.setting);
        item["text"] = f.text;
        // A file name need not be UTF-8.
        out << (first ? "\n  " : ",\n  ")
            << item.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        first = false;
    }
    void end() {
        if (json) out << (first ? "]\n" : "\n]\n");
    }
};

}  // namespace

int check(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    bool unreadable = false;
    bool warned = false;
    Printer printer{out, options.json};
    printer.begin();
    for (const std::string& file : options.files) {
        // New for each file, so nothing gathered from one file, its line number included, reaches
        // the next.
        FileCheck lines;
        editor::EditorSettings read;  // the reader's own pass, which hands over each line
        files::Failure failure;
        const editor::ReadStatus status = read_input(
            file, read,
            [&](std::string_view line) {
                for (const Finding& f : check_line(lines, line)) {
                    // Notes do not set warned, so quiet changes what is printed but not the exit
                    // code.
                    warned = warned || f.severity == Severity::warning;
                    if (!options.quiet || f.severity == Severity::warning) printer.print(file, lines.line, f);
                }
            },
            failure);
        if (status == editor::ReadStatus::read) continue;
        err << "korcfg: " << visible(read_failure(file, status, failure)) << '\n';
        unreadable = true;
    }
    printer.end();
    // An error in buffered output may show only once it is flushed, so the stream is tested after
    // this.
    out.flush();
    if (!out) {
        err << "korcfg: cannot write to standard output\n";
        return 1;
    }
    // An unreadable file outranks a warning: one of each gives 1, not 2.
    return unreadable ? 1 : warned ? kCheckWarned : 0;
}

}  // namespace korcfg
