/*
 * Checks how lines, byte strings, files and failing readers change an EditorSettings model. The
 * helpers such as flag(), converts() and scanner() build small functions that say what a line or
 * file should do; the expected model is a copy of the start model with these applied, compared
 * whole with what the reader made, so a stray change fails too. Single lines and korsetup's DOS
 * files are tried on two opposite start models. The later tests follow bytes through line cutting,
 * the line sink and the returned status, with pieces, locks and read errors supplied by the tests
 * themselves.
 */
#include "editor/config_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "editor/archivers.h"
#include "editor/line_splitter.h"
#include "editor/tests/model_helpers.h"
#include "format/dos_layout.h"
#include "format/setup_settings.h"
#include "format/vocabulary.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace editor {
namespace {

using Change = std::function<void(EditorSettings&)>;

// A case names an effect rather than a finished model, so that one entry serves for both start
// models.
struct LineCase {
    std::string line;
    Change change;  // what the line does to any model; nothing for a line that changes nothing
};

// Two models far apart, so that both setting and clearing show.
EditorSettings all_clear() { return EditorSettings{}; }

// Lines that set kTbscan or kRar leave this model as it is, so their effect can show only on
// all_clear(); a NO line, in turn, shows here.
EditorSettings all_set() {
    EditorSettings s;
    s.log_path = "OLD.LOG";
    s.comment_path = "OLD.CMT";
    for (const FlagInfo& info : kFlags) s.*info.member = true;
    s.scanner = kTbscan;
    s.archiver = kRar;
    s.convert.fill(true);
    return s;
}

void expect_cases(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        // The loop variable is a copy because parse_config_line changes it in place, while the
        // elements of a braced list are const.
        for (EditorSettings base : {all_clear(), all_set()}) {
            EditorSettings expected = base;
            // An empty Change means that nothing may differ; calling an empty std::function would
            // throw, hence the test.
            if (c.change) c.change(expected);
            parse_config_line(c.line, base);
            EXPECT_EQ(base, expected) << "line: \"" << c.line << "\"";
        }
    }
}

// Takes a pointer to member, so one helper serves each yes/no flag, and the tests can walk kFlags
// with it.
Change flag(bool EditorSettings::*member, bool value) {
    return [=](EditorSettings& s) { s.*member = value; };
}

// The archivers of `codes` converted, besides any the model converts already.
Change converts(std::initializer_list<int> codes) {
    // The set is worked out now and kept by value: the array behind an initializer_list is gone
    // once the calling expression ends, long before the returned function runs.
    return [set = archiver_set(codes)](EditorSettings& s) {
        for (std::size_t i = 0; i < kArchiverCount; ++i) s.convert[i] = s.convert[i] || set[i];
    };
}

Change archiver(int code) {
    return [=](EditorSettings& s) { s.archiver = code; };
}

Change scanner(int value) {
    return [=](EditorSettings& s) { s.scanner = value; };
}

Change comment_path(const std::string& path) {
    // The capture copies the string itself, not the reference, since callers pass temporaries made
    // from literals.
    return [=](EditorSettings& s) { s.comment_path = path; };
}

Change log_path(const std::string& path) {
    return [=](EditorSettings& s) { s.log_path = path; };
}

// Where a line names several values, their order in the line does not decide. "ARCHIVER = PKZIP2,
// ZOO, ARJ" gives ZOO although ARJ stands last, and "TBSCAN F-PROT VIRUS" gives TBSCAN although
// F-PROT follows it. In the same way NO beats YES from either side, and the NO inside NOTE is
// enough for it.
TEST(ParseConfigLine, EdgeCasesOfTheReader) {
    // A path runs to the first "=", so "a=b = comment file" gives "A". Blanks before the path are
    // kept and those after it are dropped. Upper case applies to the letters a to z alone: in
    // "\x84t\xE9.cmt" the t changes and the two high bytes stay.
    expect_cases({
        // Any ";" makes the whole line a comment.
        {" YES        =  strip comment ;", {}},
        {"; YES        =  strip comment", {}},
        {" YES   ;     =  strip comment", {}},
        {"", {}},
        {"yes         =  strip comment", flag(&EditorSettings::strip_comment, true)},
        {" NO         =  strip comment", flag(&EditorSettings::strip_comment, false)},
        // LHA matches first, LHASFX overrides it.
        {"LHASFX      =  Archiver", archiver(kLhasfx)},
        // An LHASFX convert line names LHASFX alone, so the editor's file reads back the same.
        {"LHASFX      =  convert", converts({kLhasfx})},
        {"LHA         =  convert", converts({kLha})},
        {"LHARC       =  convert", converts({kLha})},
        {"LHASFX LHA  =  convert", converts({kLha, kLhasfx})},
        {"LHASFX LHASFX = convert", converts({kLhasfx})},
        {"LHAsfx      =  convert", converts({kLhasfx})},
        // The editor's own spellings of the squeeze format are read too.
        {"SQEEZE      =  Archiver", archiver(kSqz)},
        {"SQZ         =  Archiver", archiver(kSqz)},
        {"SQZ         =  convert", converts({kSqz})},
        {"SQUEEZE     =  convert", converts({kSqz})},
        {"Archiver    =  PKZIP2 ", archiver(kPkzip2)},
        // Paths: upper case, without the blanks that stood before "=".
        {"C:\\KORVANT.LOG           = log file location", log_path("C:\\KORVANT.LOG")},
        {"C:\\COMMENT.1      = comment file", comment_path("C:\\COMMENT.1")},
        {"  c:\\my dir\\x.cmt  =  comment file", comment_path("  C:\\MY DIR\\X.CMT")},
        {"d:\\logs\\k.log=log file location", log_path("D:\\LOGS\\K.LOG")},
        {"= comment file", comment_path("")},
        {"      = comment file", comment_path("")},
        {"a=b = comment file", comment_path("A")},
        {"\x84t\xE9.cmt = comment file", comment_path("\x84T\xE9.CMT")},
        // Without "=" there is no path to take.
        {"C:\\X.CMT comment file", {}},
        {"C:\\X.LOG log file location", {}},
        {" YES        =  check for viruses", flag(&EditorSettings::check_virus, true)},
        {"VIRUSCAN        = virus scanner", scanner(kViruscan)},
        {"F-PROT          = virus scanner", scanner(kFProt)},
        {"TBSCAN          = virus scanner", scanner(kTbscan)},
        // Without "VIRUS" a scanner name alone changes nothing.
        {"TBSCAN = scanner", {}},
        // Later tests override earlier ones.
        {"F-PROT TBSCAN VIRUSCAN", scanner(kViruscan)},
        {"TBSCAN F-PROT VIRUS", scanner(kTbscan)},
        {"YES NO = strip comment", flag(&EditorSettings::strip_comment, false)},
        {"NO YES = strip comment", flag(&EditorSettings::strip_comment, false)},
        {"YES = strip comment, NOTE", flag(&EditorSettings::strip_comment, false)},
        {"ARCHIVER = ARJ, LHA, RAR", archiver(kRar)},
        {"ARCHIVER = PKZIP2, ZOO, ARJ", archiver(kZoo)},
        // A convert line never clears a flag.
        {"NO = convert", {}},
    });
}

// Goes through kArchivers and kFlags instead of a list of its own, so an entry added there is
// tested without a change here: it fails if the reader does not recognise the layout's line for
// it.
TEST(ParseConfigLine, EveryLineOfTheWindowsLayout) {
    std::vector<LineCase> cases;
    for (const ArchiverInfo& a : kArchivers) {
        // archiver_index gives the place in both line tables, so these have to stand in the order
        // of the codes, whatever order kArchivers has.
        cases.push_back({std::string(config::kWindowsArchiverLines[archiver_index(a.code)]), archiver(a.code)});
        cases.push_back({std::string(config::kWindowsConvertLines[archiver_index(a.code)]), converts({a.code})});
    }
    for (const FlagInfo& f : kFlags) {
        cases.push_back({std::string(config::yes_no_texts(f.setting).windows_yes), flag(f.member, true)});
        cases.push_back({std::string(config::yes_no_texts(f.setting).windows_no), flag(f.member, false)});
    }
    cases.push_back({"VIRUSCAN        = virus scanner", scanner(kViruscan)});
    cases.push_back({"C:\\COMMENT.1      = comment file", comment_path("C:\\COMMENT.1")});
    cases.push_back({"\n", {}});
    cases.push_back({";   \xDA\xC4\xC4\xBF", {}});
    // The text holds CONVERT inside CONVERTER, and the next case holds NO inside 'NORMAL'. Neither
    // may count, because a ";" makes the line a comment.
    cases.push_back({";   \xB3    KORVANT CONVERTER CONFIGURATION FILE  (place in your path)   \xB3", {}});
    cases.push_back({"; \xB3  DO YOU WANT PKZIP 'NORMAL' COMPRESSED FILES 'EXTRA' COMPRESSED?   \xB3", {}});
    expect_cases(cases);
}

// korsetup's yes/no flags with the editor's flag each sets.
const std::pair<config::Flag config::SetupSettings::*, bool EditorSettings::*> kSetupFlags[] = {
    {&config::SetupSettings::strip_comment, &EditorSettings::strip_comment},
    {&config::SetupSettings::add_comment, &EditorSettings::add_comment},
    {&config::SetupSettings::expand_sfx, &EditorSettings::convert_exe},
    {&config::SetupSettings::extra_compress, &EditorSettings::make_extra},
    {&config::SetupSettings::recurse_dirs, &EditorSettings::recurse},
    {&config::SetupSettings::keep_log, &EditorSettings::use_log},
    {&config::SetupSettings::delete_old, &EditorSettings::delete_files},
    {&config::SetupSettings::list_files, &EditorSettings::list_files},
    {&config::SetupSettings::virus_scan, &EditorSettings::check_virus},
    {&config::SetupSettings::break_av, &EditorSettings::break_av},
};

// korsetup's record with every convert flag and every yes/no at N.
config::SetupSettings quiet_setup() {
    config::SetupSettings setup;
    // A default record is not quiet: the test of the defaults below finds six formats, the log and
    // the deleting of files switched on. Only the letter is replaced here.
    for (config::Flag& f : setup.convert_flag) f[0] = 'N';
    for (const auto& [setup_flag, member] : kSetupFlags) (setup.*setup_flag)[0] = 'N';
    return setup;
}

// What the file of quiet_setup() sets in any model: the ten flags cleared, the scanner, both
// paths, and the archiver `code` (0: one the editor does not know, which changes nothing).
Change quiet_file(int code = kPkzip2) {
    // The convert flags are left alone, since a format at N clears nothing: all_set() keeps all of
    // its formats after reading such a file, and all_clear() stays without one.
    return [code](EditorSettings& s) {
        if (code != 0) s.archiver = code;
        for (const FlagInfo& f : kFlags) s.*f.member = false;
        // quiet_setup() does not touch the scanner, the archiver or the paths, so these values are
        // SetupSettings' own defaults as the reader takes them. A test that changes one of them in
        // the record has to add its own Change after this one.
        s.scanner = kTbscan;
        s.comment_path = "\\COMMENT";
        s.log_path = "\\KORVANT.LOG";
    };
}

// The DOS file korsetup writes for `setup`, read into both far-apart models.
void expect_dos_file(const config::SetupSettings& setup, const std::vector<Change>& changes, const std::string& what) {
    // Goes through the real DOS renderer, so a change to that layout that the reader does not
    // follow shows up here.
    const std::string file = config::render_dos_layout(setup).file;
    for (EditorSettings base : {all_clear(), all_set()}) {
        EditorSettings expected = base;
        // The changes run in the order given and later ones win: quiet_file() comes first, then
        // what the case itself alters.
        for (const Change& change : changes) change(expected);
        read_config_bytes(file, base);
        EXPECT_EQ(base, expected) << what;
    }
}

// Starts from the defaults and from a record with all at N, then varies one thing at a time: each
// format, each yes/no, the scanner digit, the archiver name and at last both paths. A failure
// therefore points at one field of the record.
TEST(ReadConfig, TheDosFileKorsetupWrites) {
    expect_dos_file(config::SetupSettings{},
                    {quiet_file(), converts({kPkzip1, kSqz, kArj, kPak, kLha, kHap}),
                     flag(&EditorSettings::use_log, true), flag(&EditorSettings::delete_files, true)},
                    "defaults");
    expect_dos_file(quiet_setup(), {quiet_file()}, "all at N");

    // The formats korsetup offers, with what each converts in the editor; ICE and LARC are none of its.
    const std::pair<std::string_view, Change> formats[] = {
        {"PKZIP1", converts({kPkzip1})}, {"PKZIP2", converts({kPkzip2})}, {"SQUEEZE", converts({kSqz})},
        {"ARJ", converts({kArj})},       {"PAK", converts({kPak})},       {"ICE", converts({})},
        {"LHA", converts({kLha})},       {"ZOO", converts({kZoo})},       {"HAP", converts({kHap})},
        {"DWC", converts({kDwc})},       {"ARC6", converts({kArc6})},     {"LARC", converts({})},
        {"HYPER", converts({kHyper})},   {"LHARC", converts({kLha})},
    };
    // One index runs through this table, config::kDosFormats and convert_flag, so a difference in
    // length has to stop the test before the loop; the names are compared inside it to catch a
    // changed order.
    ASSERT_EQ(std::size(formats), config::kDosFormats.size());
    for (std::size_t i = 0; i < config::kDosFormats.size(); ++i) {
        const auto& [name, converted] = formats[i];
        ASSERT_EQ(name, config::kDosFormats[i]);
        config::SetupSettings setup = quiet_setup();
        // With one format at Y, all_clear() must end with just what that format converts, which is
        // nothing for ICE and LARC. LHA and LHARC are separate formats to korsetup but both set
        // kLha in the editor.
        setup.convert_flag[i][0] = 'Y';
        expect_dos_file(setup, {quiet_file(), converted}, std::string(name));
    }

    // On all_clear() only the paired flag may come on, and on all_set() the others must go off, so
    // two entries swapped in kSetupFlags would fail.
    for (std::size_t i = 0; i < std::size(kSetupFlags); ++i) {
        const auto& [setup_flag, member] = kSetupFlags[i];
        config::SetupSettings setup = quiet_setup();
        (setup.*setup_flag)[0] = 'Y';
        expect_dos_file(setup, {quiet_file(), flag(member, true)}, "yes/no flag " + std::to_string(i) + " at Y");
    }

    // korsetup's digits are not the editor's scanner numbers: '1' is TBSCAN, which the editor
    // holds as 3, and '2' is VIRUSCAN, which it holds as 1. A digit outside the three, such as
    // '7', ends as TBSCAN too.
    const std::pair<char, int> digits[] = {{'1', kTbscan}, {'2', kViruscan}, {'3', kFProt}, {'7', kTbscan}};
    for (const auto& [digit, value] : digits) {
        config::SetupSettings setup = quiet_setup();
        setup.scanner[0] = digit;
        expect_dos_file(setup, {quiet_file(), scanner(value)}, std::string("scanner ") + digit);
    }

    // Lower case and blanks after the name make no difference. ICE is no archiver of the editor,
    // so code 0 lets each model keep its own: all_set() stays at kRar.
    const std::pair<const char*, int> archivers[] = {{"ARJ", kArj}, {"lha", kLha}, {"RAR    ", kRar}, {"ICE", 0}};
    for (const auto& [name, code] : archivers) {
        config::SetupSettings setup = quiet_setup();
        // The record holds plain character arrays: snprintf with the array's size cuts a name that
        // is too long and still ends it with a zero.
        std::snprintf(setup.archiver, sizeof setup.archiver, "%s", name);
        expect_dos_file(setup, {quiet_file(code)}, name);
    }

    config::SetupSettings setup = quiet_setup();
    std::snprintf(setup.comment_file, sizeof setup.comment_file, "%s", "c:\\my notes\\k.cmt");
    std::snprintf(setup.log_file, sizeof setup.log_file, "%s", "d:\\k.log");
    // The blank inside "my notes" is lost on the way through the DOS file, whereas a blank inside
    // a path survives in a line parsed directly, as "C:\\MY DIR\\X.CMT" in the edge cases shows.
    expect_dos_file(setup, {quiet_file(), comment_path("C:\\MYNOTES\\K.CMT"), log_path("D:\\K.LOG")}, "paths");
}

// Lines as people type them: other case, tabs for blanks, the two sides of "=" swapped.
TEST(ParseConfigLine, HandEditedLines) {
    // A yes/no line needs no "=", as "YES: we want to list files" shows, but it does need a YES or
    // NO: "strip comment" alone changes nothing. One line may set several flags or convert several
    // formats at once.
    expect_cases({
        {"archiver = arj", archiver(kArj)},
        {"Strip Comment=Yes", flag(&EditorSettings::strip_comment, true)},
        {"\tyes\t=\tBREAK AV", flag(&EditorSettings::break_av, true)},
        {"yes = strip comment, add comment, list files",
         [](EditorSettings& s) { s.strip_comment = s.add_comment = s.list_files = true; }},
        {"convert = arj zoo pak", converts({kArj, kZoo, kPak})},
        {"YES: we want to list files", flag(&EditorSettings::list_files, true)},
        // "NO" anywhere, inside a word too.
        {"yes = list files (not the big ones)", flag(&EditorSettings::list_files, false)},
        {"strip comment", {}},
        {"=", {}},
        {"   ", {}},
    });
}

std::vector<std::string> read_lines(std::string_view bytes, EditorSettings& settings) {
    std::vector<std::string> lines;
    // Each line is copied into a string, because the view is good only during the call:
    // split_lines clears its buffer as soon as the callback returns.
    read_config_bytes(bytes, settings, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// In "a\r\r\nb" the first CR ends "a" because no LF follows it, and the second CR with its LF ends
// an empty line, so three lines come out. A line end at the very end of the bytes starts no
// further line: "\r\n" is one empty line, and no bytes give none.
TEST(ReadConfig, LineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},  // a line with one extra line feed after it
        {"\n\na\r\n", {"", "", "a"}},  // two extra line feeds before a line
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EditorSettings s;
        // PrintToString shows CR and LF as escapes, which would otherwise break up the message.
        EXPECT_EQ(read_lines(c.bytes, s), c.lines) << testing::PrintToString(c.bytes);
    }
}

// Tries each way to cut the text into three pieces, empty ones included. Cut at 4, the first piece
// is "one\r": "one" is handed on at once and after_cr is set, so the LF opening a later piece is
// skipped instead of giving an empty line.
TEST(ReadConfig, LinesCutAnywhereComeOutTheSame) {
    const std::string bytes = "one\r\ntwo\n\r\nthree\rfour\r\r\n\nlast";
    const std::vector<std::string> whole = {"one", "two", "", "three", "four", "", "", "last"};
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        // cut2 starts at cut itself, which makes the middle piece empty. split_lines must return
        // from it before it clears after_cr, or a CR and LF parted by such a piece would count as
        // two line ends.
        for (std::size_t cut2 = cut; cut2 <= bytes.size(); ++cut2) {
            std::vector<std::string> lines;
            LineSplitter splitter;
            const auto emit = [&](std::string_view line) { lines.emplace_back(line); };
            split_lines(splitter, std::string_view(bytes).substr(0, cut), emit);
            split_lines(splitter, std::string_view(bytes).substr(cut, cut2 - cut), emit);
            split_lines(splitter, std::string_view(bytes).substr(cut2), emit);
            // "last" has no line end and waits in the splitter until this call.
            finish_lines(splitter, emit);
            EXPECT_EQ(lines, whole) << "cut at " << cut << " and " << cut2;
        }
    }
}

TEST(ReadConfig, ShowsEveryLineAsReadAndSetsTheModel) {
    testsupport::TempDir dir;
    const std::string bytes = ";   comment\r\n\r\nyes         =  strip comment\r\nArchiver    =  arj\r\n";
    testsupport::write_file(dir.file("k.cfg"), bytes);
    EditorSettings s;
    std::vector<std::string> lines;
    EXPECT_EQ(read_config_file(dir.file("k.cfg"), s, [&](std::string_view l) { lines.emplace_back(l); }),
              ReadStatus::read);
    // The sink gets comments and empty lines too, without their line ends and otherwise as they
    // stand in the file: "arj" stays in lower case although the model takes it as kArj.
    EXPECT_EQ(lines,
              (std::vector<std::string>{";   comment", "", "yes         =  strip comment", "Archiver    =  arj"}));
    EXPECT_TRUE(s.strip_comment);
    EXPECT_EQ(s.archiver, kArj);
}

TEST(ReadConfig, LineEndsAcrossTheReadBuffer) {
    // Lines around every size the reader might read in one piece; a longer line than it keeps is cut.
    testsupport::TempDir dir;
    std::string bytes;
    std::vector<std::string> expected;
    // 65536 is kLongestLine, so that line still comes out whole, while the one of 70000 loses its
    // last 4464 bytes. The short line after it shows that the cutting stops at the line end.
    for (std::size_t length : {65533u, 65534u, 65535u, 65536u, 70000u, 3u}) {
        bytes += std::string(length, 'x') + "\r\n";
        expected.push_back(std::string(std::min(length, kLongestLine), 'x'));
    }
    bytes += "yes = strip comment";
    expected.push_back("yes = strip comment");
    testsupport::write_file(dir.file("k.cfg"), bytes);
    EditorSettings s;
    std::vector<std::string> lines;
    ASSERT_EQ(read_config_file(dir.file("k.cfg"), s, [&](std::string_view l) { lines.emplace_back(l); }),
              ReadStatus::read);
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(s.strip_comment);
}

// A line of any length holds no more than kLongestLine bytes, however it arrives: what follows
// its end is read as ever, and a setting in its first bytes still counts.
TEST(ReadConfig, ALineLongerThanTheBoundIsCut) {
    const std::string head = "yes = strip comment ";
    const std::string tail = "\r\nyes = add comment";
    // The lone CR ends the long line, and the CR and LF that open the tail then end an empty one,
    // which is why an empty line is expected between the two settings.
    const std::string bytes = head + std::string(3 * kLongestLine, 'x') + "\r" + tail;
    // The head is 20 bytes long, so 65516 of the x's fit behind it.
    const std::vector<std::string> expected = {(head + std::string(kLongestLine, 'x')).substr(0, kLongestLine), "",
                                               "yes = add comment"};
    // Sizes just below, at and just above the bound, besides small pieces and all bytes at once.
    // With pieces of 1000, split_lines has 65000 bytes after 65 of them, takes 536 from the next
    // and nothing from those after it until the line ends.
    for (const std::size_t piece :
         {std::size_t{1000}, kLongestLine - 1, kLongestLine, kLongestLine + 1, bytes.size()}) {
        SCOPED_TRACE(piece);
        std::vector<std::string> lines;
        EditorSettings s;
        std::size_t at = 0;
        const PieceReader reader = [&](std::span<char> buffer) -> std::ptrdiff_t {
            // The buffer may be smaller than the piece asked for, so its size limits the count as
            // well. Once all bytes are given the count is 0, which tells the reader that the end
            // is reached.
            const std::size_t n = std::min({piece, buffer.size(), bytes.size() - at});
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
            at += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        EXPECT_EQ(read_config_pieces(reader, s, [&](std::string_view l) { lines.emplace_back(l); }), ReadStatus::read);
        EXPECT_EQ(lines, expected);
        EXPECT_TRUE(s.strip_comment);
        EXPECT_TRUE(s.add_comment);
    }
}

// Nothing read, the model as it was, and the reason; nothing waits, not even on a FIFO.
TEST(ReadConfig, WhatIsNotAReadableFileIsNotFoundWithItsReason) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("empty.cfg"), "");
    testsupport::write_file(dir.file("locked.cfg"), "yes = strip comment\r\n");
    ::chmod(dir.file("locked.cfg").c_str(), 0);
    ::mkdir(dir.file("dir.cfg").c_str(), 0700);
    // Opening a FIFO for reading normally waits until a writer comes, so a reader that opened it
    // without care would hang here.
    testsupport::FifoGuard fifo(dir.file("fifo.cfg"));
    struct Case {
        std::string path;
        std::string reason;
    };
    // A process with root's rights can open a file of mode 0 all the same, so the "Permission
    // denied" case depends on permissions having effect.
    const testsupport::PermissionsHold locked;
    for (const Case& c :
         {Case{dir.file("missing.cfg"), "No such file or directory"}, Case{dir.file("empty.cfg"), "empty"},
          Case{"", "No such file or directory"}, Case{dir.file("locked.cfg"), "Permission denied"},
          Case{dir.file("dir.cfg"), "not a regular file"}, Case{fifo.path(), "not a regular file"},
          Case{"/dev/null", "not a regular file"}}) {
        // Starts from all_set(), so that a model reset to its defaults on failure would show as
        // well as one changed by a line.
        EditorSettings s = all_set();
        int lines = 0;
        files::Failure failure;
        EXPECT_EQ(read_config_file(
                      c.path, s, [&](std::string_view) { ++lines; }, &failure),
                  ReadStatus::not_found)
            << c.path;
        EXPECT_EQ(files::error_text(failure.error), c.reason) << c.path;
        EXPECT_EQ(s, all_set()) << c.path;
        EXPECT_EQ(lines, 0) << c.path;
    }
    EXPECT_FALSE(fifo.reader_was_stuck());
}

// Gives `pieces` in turn, then a read error.
PieceReader pieces_then_error(std::vector<std::string> pieces) {
    // The lambda is mutable because it counts its own way through the pieces; with an empty list
    // the very first call already reports the error.
    return [pieces = std::move(pieces), next = std::size_t{0}](std::span<char> buffer) mutable -> std::ptrdiff_t {
        if (next == pieces.size()) return -1;
        const std::string& piece = pieces[next];
        ++next;
        // A piece is handed over whole, so it has to fit into the reader's buffer.
        std::copy(piece.begin(), piece.end(), buffer.begin());
        return static_cast<std::ptrdiff_t>(piece.size());
    };
}

// A writer writing the file in place holds its lock until the file is whole again: the reader
// waits for it rather than read a mix.
TEST(ReadConfig, TheReaderWaitsForAWriterInPlace) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("in.cfg"), "yes = strip comment\r\n");
    const int writer = ::open(dir.file("in.cfg").c_str(), O_RDWR | O_CLOEXEC);
    // A flock lock belongs to the open file, not to the process, so this one holds back the
    // reader's own open of the same path even inside one test program.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // "no " has the length of "yes", so the line is changed in place and the rest of the file
        // keeps its position.
        ASSERT_EQ(::pwrite(writer, "no ", 3, 0), 3);
        ::flock(writer, LOCK_UN);
    });
    const auto start = std::chrono::steady_clock::now();
    // strip_comment is set at the start, and a "yes" read too early would leave it so: only the
    // line after the writer's change can clear it.
    EditorSettings s = all_set();
    EXPECT_EQ(read_config_file(dir.file("in.cfg"), s), ReadStatus::read);
    // The writer sleeps 300 ms, but its thread starts before the clock is read, so the bound
    // leaves 50 ms for that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    // The thread still uses the descriptor to unlock, so it has to end before the descriptor is
    // closed.
    finish.join();
    ::close(writer);
    EXPECT_FALSE(s.strip_comment);  // the line as the writer left it: "no  = strip comment"
}

TEST(ReadConfig, AReadErrorPartWayKeepsTheLinesBeforeIt) {
    EditorSettings s;
    std::vector<std::string> lines;
    const LineSink sink = [&](std::string_view l) { lines.emplace_back(l); };
    // The first piece stops inside "strip", so the setting counts only if the two parts are
    // joined. The status is failed although three lines were read, and the model keeps what they
    // set.
    EXPECT_EQ(read_config_pieces(pieces_then_error({"a\r\nyes = str", "ip comment\r\nArchiver = arj"}), s, sink),
              ReadStatus::failed);
    // The line the error cut short is taken as it stands.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "yes = strip comment", "Archiver = arj"}));
    EditorSettings expected;
    expected.strip_comment = true;
    expected.archiver = kArj;
    EXPECT_EQ(s, expected);

    // An error before any byte is no file at all.
    lines.clear();
    s = all_set();
    EXPECT_EQ(read_config_pieces(pieces_then_error({}), s, sink), ReadStatus::not_found);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(s, all_set());
}

// Both files go into one model. ARJ stays converted beside PAK because convert lines only add, NO
// takes back the first file's strip comment, and add comment stays on because the second file does
// not mention it.
TEST(ReadConfig, ASecondFileChangesOnlyWhatItNames) {
    EditorSettings s;
    read_config_bytes("ARJ         =  convert\r\n YES        =  strip comment\r\n YES        =  add comment\r\n", s);
    read_config_bytes("PAK         =  convert\r\n NO         =  strip comment\r\n", s);
    EXPECT_TRUE(s.convert[archiver_index(kArj)]);
    EXPECT_TRUE(s.convert[archiver_index(kPak)]);
    EXPECT_FALSE(s.strip_comment);
    EXPECT_TRUE(s.add_comment);
}

}  // namespace
}  // namespace editor
