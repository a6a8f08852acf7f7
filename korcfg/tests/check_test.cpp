// korcfg check: what each line does, the reader's traps, and the files our writers make.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/archivers.h"
#include "editor/config_reader.h"
#include "editor/config_writer.h"
#include "editor/editor.h"
#include "editor/line_check.h"
#include "format/dos_layout.h"
#include "format/setup_settings.h"
#include "korcfg/new_config.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace korcfg {
namespace {

using editor::check_line;
using editor::FileCheck;
using editor::Finding;
using editor::Severity;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// One finding cut down to what the tests compare. The severity is left out because said() has
// already chosen by it.
struct Said {
    std::size_t line;
    std::string setting;
    std::string text;
    bool operator==(const Said&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Said.
// Without it a failed comparison would show raw bytes.
void PrintTo(const Said& s, std::ostream* os) { *os << s.line << ": [" << s.setting << "] " << s.text; }

// What check says of the file's bytes with `severity`, line by line.
std::vector<Said> said(const std::string& bytes, Severity severity) {
    // FileCheck carries the line count and the earlier settings from line to line, so one object
    // serves the whole file, and a new file needs a new one.
    FileCheck file;
    std::vector<Said> out;
    editor::EditorSettings read;
    // The editor's own reader splits the bytes, so the check sees the same lines as a real read.
    // The settings it fills are not used here.
    editor::read_config_bytes(bytes, read, [&](std::string_view line) {
        // check_line moves file.line on to the current line, so the number is right inside the
        // loop but not before the call.
        for (const Finding& f : check_line(file, line)) {
            if (f.severity == severity) out.push_back({file.line, f.setting, f.text});
        }
    });
    return out;
}

std::vector<Said> warnings(const std::string& bytes) { return said(bytes, Severity::warning); }

// One line of the fixture without its line end, and the warnings it must give, in their order. A
// line with an empty list must give none.
struct FixtureLine {
    std::string text;
    std::vector<std::pair<std::string, std::string>> warnings;  // setting, text
};

// One line for each trap, between lines that hold none; an override names an earlier line.
const std::vector<FixtureLine> kTraps = {
    /* 1 */ {";   \xDA\xC4\xC4\xBF", {}},
    /* 2 */ {"", {}},
    /* 3 */ {"; YES        =  strip comment", {}},  // a comment meant as one
                                                    /* 4 */
    {" YES        =  strip comment ; was NO",
     {{"strip_comment", R"(";" makes this line a comment: its "YES" and "NO" set nothing)"}}},
    /* 5 */
    {"C:\\A;B.CMT      = comment file",
     {{"comment_path", R"(";" makes this line a comment: its comment path sets nothing)"}}},
    /* 6 */
    {" YES        =  check for viruses, known ones", {{"check_virus", R"("NO" in "known" clears check_virus)"}}},
    /* 7 */ {"Keyes       =  list files", {{"list_files", R"("YES" in "Keyes" sets list_files)"}}},
    /* 8 */
    {" YES NO     =  Break AV sealed files", {{"break_av", R"("YES" and "NO" on one line: "NO" clears break_av)"}}},
    /* 9 */
    {"ARJ  NO     =  convert",
     {{"convert", R"(a convert line never clears a flag: its "NO" takes nothing off convert)"}}},
    /* 10 */ {"Archiver    =  ARJ or RAR", {{"archiver", "names more than one archiver: the reader takes RAR"}}},
    /* 11 */ {"F-PROT TBSCAN   = virus scanner", {{"scanner", "names more than one scanner: the reader takes TBSCAN"}}},
    /* 12 */ {"LHA         =  Archiver", {{"archiver", "overrides line 10 (archiver)"}}},
    /* 13 */
    {"C:\\A=B.LOG           = log file location", {{"log_path", R"(the log path holds "=": it reads back as "C:\A")"}}},
    /* 14 */
    {"C:\\NOTES\\KV.LOG           = log file location",
     {{"log_path", R"(the log path holds "NO", which the reader acts on anywhere in a line)"},
      {"log_path", "overrides line 13 (log_path)"}}},
    /* 15 */
    {"C:\\COMMENT.1 comment file", {{"comment_path", R"(no "=" on this line: comment_path is left as it was)"}}},
    /* 16 */ {"TBSCAN = scanner", {{"", "sets nothing and is not a comment"}}},
    /* 17 */ {"ICE         =  convert", {}},  // korsetup's format: a note
    /* 18 */ {"   ", {}},
    /* 19 */
    {"yes = add comment file",
     {{"comment_path", R"(the comment path holds "YES", which the reader acts on anywhere in a line)"}}},
};

std::string fixture_bytes() {
    std::string bytes;
    // An empty entry still gets its line end and so still counts as a line.
    for (const FixtureLine& l : kTraps) bytes += l.text + "\r\n";
    return bytes;
}

TEST(CheckLine, EachTrapWarnsOnItsLine) {
    // The whole lists are compared, so a warning too many, on a harmless line say, fails the test
    // just as a missing or misplaced one does.
    std::vector<Said> expected;
    for (std::size_t i = 0; i < kTraps.size(); ++i) {
        for (const auto& [setting, text] : kTraps[i].warnings) expected.push_back({i + 1, setting, text});
    }
    EXPECT_EQ(warnings(fixture_bytes()), expected);
}

// Each case is checked as a file of its own, so nothing is overridden and the line is 1
// throughout. The texts have no line end, which also shows that a last line without one is read.
TEST(CheckLine, NotesSayWhatEachLineSets) {
    struct Case {
        std::string line;
        std::vector<std::pair<std::string, std::string>> notes;
    };
    // The log path case shows three steps at once: the blanks around the path go, its ASCII
    // letters are raised, and byte 84 hex of code page 437 comes out as the two UTF-8 bytes C3 A4,
    // still a small letter.
    const Case cases[] = {
        {"Archiver    =  PKZIP2 ", {{"archiver", "sets archiver to PKZIP2"}}},
        // The last of a row's matches, once.
        {"LHASFX      =  Archiver", {{"archiver", "sets archiver to LHASFX"}}},
        {"SQEEZE      =  Archiver", {{"archiver", "sets archiver to SQZ"}}},
        // In the reader's order, not the line's.
        {"yes = strip comment, add comment",
         {{"add_comment", "sets add_comment"}, {"strip_comment", "sets strip_comment"}}},
        {" NO         =  create log file", {{"use_log", "clears use_log"}}},
        {"LHARC       =  convert", {{"convert", "adds LHA to convert"}}},
        {"c:\\k\x84.log  =  log file location", {{"log_path", "sets log_path to \"C:\\K\xC3\xA4.LOG\""}}},
        {"      = comment file", {{"comment_path", "sets comment_path to \"\""}}},
        {"VIRUSCAN        = virus scanner", {{"scanner", "sets scanner to VIRUSCAN"}}},
        {"ICE         =  convert",
         {{"convert", R"(the editor does not know "ICE" as a format to convert: it is left out)"}}},
        {"Archiver    =  SQUEEZE",
         {{"archiver", R"(the editor does not know "SQUEEZE" as an archiver: it is left out)"}}},
        // Any other name korsetup takes for the archiver, or none.
        {"Archiver    =  ZIP    ", {{"archiver", R"(the editor does not know "ZIP" as an archiver: it is left out)"}}},
        {"Archiver    =  7-Zip  ",
         {{"archiver", R"(the editor does not know "7-Zip" as an archiver: it is left out)"}}},
        {"Archiver    =         ", {{"archiver", R"(the editor does not know "" as an archiver: it is left out)"}}},
        {"convert = ice, arj",
         {{"convert", "adds ARJ to convert"},
          {"convert", R"(the editor does not know "ICE" as a format to convert: it is left out)"}}},
        {"; YES = strip comment", {}},
        {"hello", {}},
    };
    for (const Case& c : cases) {
        std::vector<Said> expected;
        // Notes alone are compared here: "hello" has an empty list although it does get a warning.
        for (const auto& [setting, text] : c.notes) expected.push_back({1, setting, text});
        EXPECT_EQ(said(c.line, Severity::note), expected) << c.line;
    }
}

// ---- The files our writers make ----

// Paths that hold no trap: none of the pieces, nor two side by side, holds a word the reader
// acts on. Blanks inside; the editor's paths may also start with blanks and hold code page 437.
// cppcheck-suppress constParameter ; drawing a number changes the engine
std::string random_path(std::mt19937& random, std::size_t width, bool editor) {
    // A new piece must be checked against its neighbours too, because two joined pieces can spell
    // YES, NO or another word the reader acts on.
    static const std::vector<std::string> pieces = {"C:",      "\\",  "D:",        "MY LOGS",   "KORVANT.LOG",
                                                    "K 1.LOG", "ARJ", "LIST FILE", "TBSCAN",    ".",
                                                    "_",       "A B", "x",         "comment.1", "~1"};
    // Without editor the left side of && is false and no number is drawn, so the two kinds of path
    // use up the engine differently.
    std::string path = editor && random() % 4 == 0 ? "  " : "";
    // One draw in five ends the path, so it has four pieces on average and is sometimes empty.
    while (random() % 5 != 0) {
        // Bytes 8E and 99 hex are letters of code page 437 outside ASCII. They are kept to the
        // editor's paths because korsetup's fields take printable ASCII and would refuse them.
        path += editor && random() % 8 == 0 ? std::string("\x8E\x99") : pieces[random() % pieces.size()];
    }
    // The cut may fall inside a piece, so the beginnings of pieces must be free of traps as well.
    if (path.size() > width) path.resize(width);
    return path;
}

// What `korcfg new` and korsetup take: each member as the form would get it typed.
std::vector<std::string> random_assignments(std::mt19937& random) {
    std::vector<std::string> assignments;
    config::SetupSettings defaults;
    // Walks the record itself, so a member added to it is drawn here without a change, by its
    // width if not by its name.
    for (const config::SetupMember& m : config::setup_members(defaults)) {
        const std::string name(m.name);
        std::string value;
        if (name == "archiver") {
            // korsetup's formats, and names the editor lacks.
            static const std::vector<std::string> others = {"ZIP", "", "7-ZIP", "GZIP", "PKZIP25"};
            // One draw covers both lists: picks below kDosFormats.size() are korsetup's formats,
            // and the rest, less that size, index the others. With N formats, pick N + 2 gives
            // "7-ZIP".
            const std::size_t pick = random() % (config::kDosFormats.size() + others.size());
            value = pick < config::kDosFormats.size() ? std::string(config::kDosFormats[pick])
                                                      : others[pick - config::kDosFormats.size()];
            // Typed blanks stand in for the empty name.
            if (value.empty()) value = "   ";
            // Half of the names that start with a capital get a small first letter, "ZIP" becoming
            // "zIP", to show that letter case brings no warning. "7-ZIP" and blanks stay as they
            // are.
            if (random() % 2 == 0 && value[0] >= 'A' && value[0] <= 'Z')
                value[0] = static_cast<char>(value[0] - 'A' + 'a');
        } else if (name == "scanner") {
            // The scanner is picked out by name before the width is looked at, so that it gets a
            // digit or a blank whatever its width, and not a flag's letter.
            value = std::string(1, "0123456789 "[random() % 11]);
        } else if (m.width == config::kFlagWidth) {
            // Both cases of Y and N, a blank, and a letter that is neither.
            value = std::string(1, "YNyn X"[random() % 6]);
        } else {
            value = random_path(random, static_cast<std::size_t>(m.width), false);
        }
        assignments.push_back(name + "=" + value);
    }
    return assignments;
}

// korcfg convert: Read Config, Next Page, Write Config.
std::string converted(const std::string& bytes, const TempDir& dir) {
    write_file(dir.file("in.cfg"), bytes);
    editor::Editor editor = editor::start_editor();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // give.
    EXPECT_EQ(editor::read_config(editor, dir.file("in.cfg"), {}, {}), editor::ReadStatus::read);
    editor::next_page(editor);
    // The text is rendered straight from the settings, so the conversion leaves no output file of
    // its own.
    return editor::render_config(editor.settings);
}

// Write Config after the user filled in both pages, in a run without Read Config.
std::string written_by_the_editor(std::mt19937& random, const TempDir& dir) {
    editor::Editor editor = editor::start_editor();
    // Page 1 is filled before next_page, as a user would do it, and page2 is not touched until
    // after that call, since it is dereferenced from then on.
    for (bool& box : editor.page1.checked) box = random() % 2 == 0;
    editor.page1.log_file = random_path(random, 60, true);
    editor.page1.comment_file = random_path(random, 60, true);
    editor::next_page(editor);
    // One time in four no archiver is selected, which is 0. Otherwise the remainder is added to
    // the first code: with codes from 99 and 15 archivers, remainders 0 to 14 give 99 to 113.
    editor.page2->selected =
        random() % 4 == 0 ? 0 : editor::kFirstArchiverCode + static_cast<int>(random() % editor::kArchiverCount);
    for (bool& box : editor.page2->checked) box = random() % 2 == 0;
    files::Failure failure;
    // write_config asks a callback for the name to write to. This one answers with a fixed file
    // where the program would ask the user.
    EXPECT_TRUE(editor::write_config(
        editor, [&](const std::string&) { return dir.file("out.cfg"); }, &failure))
        << files::failure_text(failure);
    return read_file(dir.file("out.cfg"));
}

TEST(CheckWrittenFiles, WithoutTrapsInTheirPathsTheyGiveNoWarning) {
    TempDir dir;
    // The fixed seed makes each run draw the same samples, so a failure can be repeated. Adding or
    // removing a draw anywhere above changes the samples after it.
    std::mt19937 random(16);
    for (int sample = 0; sample < 60; ++sample) {
        config::SetupSettings setup;
        std::string error;
        const std::vector<std::string> assignments = random_assignments(random);
        // ASSERT ends the test at the first bad sample, and the message carries the assignments
        // needed to build it again.
        ASSERT_TRUE(apply_assignments(setup, assignments, error)) << error;
        const std::string dos = config::render_dos_layout(setup).file;
        ASSERT_EQ(warnings(dos), std::vector<Said>{}) << testing::PrintToString(assignments);
        // The same sample goes through the conversion too, so both writers are tried on equal
        // settings.
        ASSERT_EQ(warnings(converted(dos, dir)), std::vector<Said>{}) << testing::PrintToString(assignments);

        const std::string windows = written_by_the_editor(random, dir);
        ASSERT_EQ(warnings(windows), std::vector<Said>{}) << windows;
        // After a Read Config the model's scanner is written too.
        editor::EditorSettings read;
        editor::read_config_bytes(windows, read);
        // Takes in each scanner value from 0, a file without one, to 3.
        read.scanner = static_cast<int>(random() % 4);
        ASSERT_EQ(warnings(editor::render_config(read)), std::vector<Said>{}) << read.scanner;
    }
}

// The line of `bytes` that holds `text`, counted from 1.
std::size_t line_holding(const std::string& bytes, const std::string& text) {
    // 0 is the answer when no line holds the text. It cannot be mistaken for a line, as these
    // count from 1.
    std::size_t found = 0;
    std::size_t number = 0;
    editor::EditorSettings read;
    // Lines are counted as the reader splits them, so the number agrees with the one check
    // reports.
    editor::read_config_bytes(bytes, read, [&](std::string_view line) {
        ++number;
        // The test of found keeps the first match when later lines hold the text too.
        if (found == 0 && line.find(text) != std::string_view::npos) found = number;
    });
    return found;
}

TEST(CheckWrittenFiles, APathThatHoldsATrapGetsItsWarning) {
    // The line is 0 for now, because the three files below have the path on lines of their own
    // choosing. It is looked up for each.
    const Said log_warning = {0, "log_path", R"(the log path holds "NO", which the reader acts on anywhere in a line)"};
    config::SetupSettings setup;
    std::string error;
    ASSERT_TRUE(apply_assignments(setup, {"log_file=C:\\NOTES\\KV.LOG"}, error)) << error;
    const std::string dos = config::render_dos_layout(setup).file;
    TempDir dir;
    editor::EditorSettings model;
    model.log_path = "C:\\NOTES\\KV.LOG";
    // One path by three ways: korsetup's layout, that layout converted, and the editor's settings
    // rendered directly. The "NO" in "NOTES" must be found in each.
    for (const std::string& file : {dos, converted(dos, dir), editor::render_config(model)}) {
        Said expected = log_warning;
        expected.line = line_holding(file, "KV.LOG");
        // The expected list has one entry, so the path may not set off a second warning.
        EXPECT_EQ(warnings(file), std::vector<Said>{expected}) << file;
    }
}

// ---- korcfg check as a program ----

testsupport::ProcessResult korcfg(std::vector<std::string> args, const TempDir& dir) {
    // Callers give the arguments alone, and the program's path goes in front. It runs inside the
    // temporary directory, so plain file names work and come back unchanged in the messages.
    args.insert(args.begin(), testsupport::bin_path("korcfg"));
    return testsupport::run_process(args, {.cwd = dir.path()});
}

// Covers the three codes: 0 when there are notes or nothing, 2 when something warned, and 1 for an
// error, which outranks a warning.
TEST(KorcfgCheck, ExitCodes) {
    TempDir dir;
    write_file(dir.file("clean.cfg"), " YES        =  strip comment\r\nRAR         =  Archiver\r\n");
    write_file(dir.file("traps.cfg"), fixture_bytes());
    write_file(dir.file("empty.cfg"), "");

    const auto clean = korcfg({"check", "clean.cfg"}, dir);
    EXPECT_EQ(clean.exit_code, 0);
    EXPECT_EQ(clean.out, "clean.cfg:1: note: sets strip_comment\nclean.cfg:2: note: sets archiver to RAR\n");
    EXPECT_EQ(clean.err, "");
    const auto quiet = korcfg({"check", "--quiet", "clean.cfg"}, dir);
    EXPECT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.out, "");

    const auto traps = korcfg({"check", "-q", "clean.cfg", "traps.cfg"}, dir);
    EXPECT_EQ(traps.exit_code, 2);
    EXPECT_EQ(traps.out.rfind(
                  "traps.cfg:4: warning: \";\" makes this line a comment: its \"YES\" and \"NO\" set nothing\n", 0),
              0u)
        << traps.out;
    EXPECT_EQ(traps.err, "");

    // A file that cannot be read is reported as show reports it; the others are still checked.
    for (const char* bad : {"missing.cfg", "empty.cfg", "."}) {
        const auto r = korcfg({"check", bad, "clean.cfg"}, dir);
        EXPECT_EQ(r.exit_code, 1) << bad;
        EXPECT_EQ(r.err.rfind(std::string("korcfg: ") + bad + ": No such file found (", 0), 0u) << r.err;
        // Equal to the output for the clean file alone, which shows that the bad name before it
        // did not stop the run.
        EXPECT_EQ(r.out, clean.out);
        // Warnings from the second file would give 2, but the unreadable one makes it 1.
        EXPECT_EQ(korcfg({"check", bad, "traps.cfg"}, dir).exit_code, 1) << bad;
    }

    write_file(dir.file("locked.cfg"), " YES = strip comment\r\n");
    // Root may read a file whatever its mode, so the program is run without that power. Otherwise
    // this check would fail for a tester who is root.
    ASSERT_EQ(chmod(dir.file("locked.cfg").c_str(), 0), 0);
    const auto locked = testsupport::run_process(
        testsupport::without_root_override({testsupport::bin_path("korcfg"), "check", "locked.cfg"}),
        {.cwd = dir.path()});
    EXPECT_EQ(locked.exit_code, 1);
    EXPECT_EQ(locked.err, "korcfg: locked.cfg: No such file found (Permission denied)\n");
    EXPECT_EQ(locked.out, "");

    // No operand, an option with no file after it, and an option that does not exist: each is a
    // usage error, with a message and no output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, {"check", "--quiet"}, {"check", "--loud", "clean.cfg"}}) {
        const auto r = korcfg(args, dir);
        EXPECT_EQ(r.exit_code, 1) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    // "--" ends the options.
    write_file(dir.file("-q"), "RAR = Archiver\r\n");
    EXPECT_EQ(korcfg({"check", "--", "-q"}, dir).out, "-q:1: note: sets archiver to RAR\n");

    // Each write to /dev/full fails as on a full disk, so lost output must become an error and not
    // a 0. The program's path is passed as $0, which spares it from quoting inside the script.
    const auto full = testsupport::run_process(
        {"sh", "-c", "\"$0\" check clean.cfg >/dev/full", testsupport::bin_path("korcfg")}, {.cwd = dir.path()});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(full.err, "korcfg: cannot write to standard output\n");
}

TEST(KorcfgCheck, JsonIsOneArrayOfFindings) {
    TempDir dir;
    write_file(dir.file("traps.cfg"), fixture_bytes());
    const auto r = korcfg({"check", "--json", "traps.cfg"}, dir);
    EXPECT_EQ(r.exit_code, 2);
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_TRUE(json.is_array());
    // Rebuilds the list that said() gives from the program's JSON, so the two can be compared
    // entry by entry.
    std::vector<Said> warned;
    std::size_t notes = 0;
    for (const auto& item : json) {
        // The five members are file, line, severity, setting and text. A sixth would fail here, as
        // scripts depend on this shape.
        ASSERT_EQ(item.size(), 5u) << item.dump();
        EXPECT_EQ(item.at("file"), "traps.cfg");
        if (item.at("severity") == "note") {
            ++notes;
            continue;
        }
        // What is not a note must be a warning, so a new severity has to be added to this test.
        ASSERT_EQ(item.at("severity"), "warning") << item.dump();
        const auto& setting = item.at("setting");
        warned.push_back({item.at("line").get<std::size_t>(), setting.is_null() ? "" : setting.get<std::string>(),
                          item.at("text").get<std::string>()});
    }
    EXPECT_EQ(warned, warnings(fixture_bytes()));
    // Guards against a run that passes because notes were dropped. The ICE line of the fixture
    // gives one, for instance.
    EXPECT_GT(notes, 0u);

    // --quiet keeps the warnings; an unreadable file leaves the array whole.
    const auto quiet = korcfg({"check", "--json", "--quiet", "traps.cfg", "missing.cfg"}, dir);
    EXPECT_EQ(quiet.exit_code, 1);
    // Parsing is half of the test: the missing file must not leave the array open or put its
    // message into it. The size then shows that the notes went and the warnings stayed.
    EXPECT_EQ(nlohmann::json::parse(quiet.out).size(), warned.size());
    write_file(dir.file("clean.cfg"), "; nothing\r\n");
    const auto none = korcfg({"check", "--json", "clean.cfg"}, dir);
    EXPECT_EQ(none.exit_code, 0);
    // With nothing found the output is still an array, an empty one, so a script can parse it
    // without a special case.
    EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());
}

// Runs the real commands one after the other, new, convert and check, where the tests above call
// the functions behind them.
TEST(KorcfgCheck, WhatKorcfgWritesIsCleanUnlessItsPathHoldsATrap) {
    TempDir dir;
    // The path has a blank in it and no word the reader acts on, so neither file made from it may
    // warn.
    ASSERT_EQ(korcfg({"new", "dos.cfg", "comment_file=C:\\MY DIR\\A.CMT"}, dir).exit_code, 0);
    ASSERT_EQ(korcfg({"convert", "dos.cfg", "win.cfg"}, dir).exit_code, 0);
    ASSERT_EQ(korcfg({"new", "notes.cfg", "log_file=C:\\NOTES\\KV.LOG"}, dir).exit_code, 0);
    ASSERT_EQ(korcfg({"convert", "notes.cfg", "notes-win.cfg"}, dir).exit_code, 0);
    const auto clean = korcfg({"check", "-q", "dos.cfg", "win.cfg"}, dir);
    EXPECT_EQ(clean.exit_code, 0) << clean.out;
    EXPECT_EQ(clean.out, "");
    for (const std::string name : {"notes.cfg", "notes-win.cfg"}) {
        const auto r = korcfg({"check", "--quiet", name}, dir);
        EXPECT_EQ(r.exit_code, 2);
        // The whole output is compared, so this warning must be the single line printed. Its
        // number is looked up because the two layouts differ.
        EXPECT_EQ(r.out, name + ":" + std::to_string(line_holding(read_file(dir.file(name)), "KV.LOG")) +
                             ": warning: the log path holds \"NO\", which the reader acts on anywhere in a line\n");
    }
}

TEST(KorcfgCheck, AnArchiverTheEditorLacksIsANoteNotAWarning) {
    TempDir dir;
    for (const char* archiver : {"archiver=ZIP", "archiver=", "archiver=ICE"}) {
        // new refuses a name that exists, so the file of the round before has to go first. In the
        // first round there is none, and remove just returns false.
        std::filesystem::remove(dir.file("a.cfg"));
        ASSERT_EQ(korcfg({"new", "a.cfg", archiver}, dir).exit_code, 0);
        const auto r = korcfg({"check", "a.cfg"}, dir);
        // Exit code 0 is the point: a name the editor does not know is worth a note, but must not
        // make a script fail.
        EXPECT_EQ(r.exit_code, 0) << archiver << "\n" << r.out;
        // The line is searched for because the other members of the file give notes of their own.
        // The archiver's name is left out of the search, as it is blank in one round.
        EXPECT_NE(r.out.find(" as an archiver: it is left out\n"), std::string::npos) << r.out;
    }
}

// A control character of the file or of its name is shown, not sent to the terminal; JSON keeps it.
TEST(KorcfgCheck, TextOutputShowsControlCharactersVisibly) {
    TempDir dir;
    // The literal is broken before "1m" because a hex escape takes in each hex digit after it, and
    // \x9B1 would be one number too big for a char.
    const std::string name =
        "a\x1B[2J\nb\xC2\x9B"
        "1m\x7F.cfg";
    write_file(dir.file(name), "C:\\\x1B[2J\x07\tX.LOG = log file location\r\nhello\x9B\r\n");
    // Control bytes show as ^ and a letter, 1B hex as ^[ and the line feed as ^J, so a name cannot
    // break the output into false lines. Bytes from 80 hex up show as M- and the rest: C2 less 80
    // is 42, "B", and 9B less 80 is 1B, ^[.
    const std::string shown =
        "a^[[2J^Jb"
        "M-BM-^[1m^?.cfg";
    const auto r = korcfg({"check", name}, dir);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, shown + ":1: note: sets log_path to \"C:\\^[[2J^G^IX.LOG\"\n" + shown +
                         ":2: warning: sets nothing and is not a comment\n");
    // A JSON string escapes control characters itself, so after parsing, the name and the text
    // must hold the original bytes.
    const auto json = nlohmann::json::parse(korcfg({"check", "--json", name}, dir).out);
    EXPECT_EQ(json.at(0).at("file"), name);
    EXPECT_EQ(json.at(0).at("text"), "sets log_path to \"C:\\\x1B[2J\x07\tX.LOG\"");
    // A name with a control that cannot be read: the message on standard error shows it too.
    const auto missing = korcfg({"check", "gone\x1B]0;x\x07"}, dir);
    EXPECT_EQ(missing.err, "korcfg: gone^[]0;x^G: No such file found (No such file or directory)\n");
    // A lone C1 byte, which a terminal of single bytes takes as a control; UTF-8 letters stay.
    write_file(dir.file("\xC3\xA9\x9B.cfg"), "RAR = Archiver\r\n");
    EXPECT_EQ(korcfg({"check", "\xC3\xA9\x9B.cfg"}, dir).out, "\xC3\xA9M-^[.cfg:1: note: sets archiver to RAR\n");
}

// Looks for a fragment on each trap and not for the full text, so the help can be laid out anew as
// long as it still tells of them.
TEST(KorcfgCheck, HelpListsTheTraps) {
    TempDir dir;
    const auto r = korcfg({"--help"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    for (const char* text :
         {"korcfg check [--quiet] [--json] FILE...", "makes all of it a comment", "\"NOTE\", \"KNOWN\"",
          "ends with the flags cleared", "convert line", "several archivers", "overrides", "holding \"=\"",
          "acts on anywhere", "without \"=\"", "sets nothing and is not a comment"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

#ifndef KORVANT_SANITIZED
// Left out of sanitized builds, because Valgrind cannot run a program built with a sanitizer such
// as ASan.
TEST(KorcfgCheck, RunsCleanUnderMemcheck) {
    TempDir dir;
    write_file(dir.file("traps.cfg"), fixture_bytes());
    const std::string log = dir.file("memcheck.log");
    // The traps and a missing file take one run through the findings, the JSON and the error
    // message. The time limit is a full minute because Memcheck slows a program down many times.
    const auto r = testsupport::run_process(
        testsupport::under_memcheck({testsupport::bin_path("korcfg"), "check", "--json", "traps.cfg", "missing.cfg"},
                                    log),
        {.cwd = dir.path(), .timeout_ms = 60000});
    // The 1 is korcfg's own code for the missing file. Memory errors are looked for in the log,
    // apart from the exit code.
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(read_file(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << read_file(log);
}
#endif

}  // namespace
}  // namespace korcfg
