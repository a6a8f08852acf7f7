// korcfg's command lines as a shell user types them: help, options, "--" and "-".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "korvant/version.h"
#include "tests/support/golden.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Each line has the value on the left of the equals sign and the setting it belongs to on the
// right, and ends in CRLF. The same bytes serve as in.cfg and as standard input, so the two routes
// can be compared.
const std::string kSample =
    "Archiver    =  ARJ    \r\nPKZIP1      =  convert\r\nLHARC       =  convert\r\nyes         =  strip comment\r\n"
    "yes         =  check for viruses\r\nF-PROT      =  virus scanner\r\n";

// Puts the program's path ahead of the arguments, which is why they are taken by value, and runs
// it inside dir so that bare names such as in.cfg resolve there. A run that waits for input it
// never gets ends after 10 seconds with timed_out set.
testsupport::ProcessResult korcfg_in(const TempDir& dir, std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), testsupport::bin_path("korcfg"));
    return testsupport::run_process(args, {.cwd = dir.path(), .input = input, .timeout_ms = 10000});
}

// What a run prints, matched whole or by what it must hold.
struct Text {
    // An empty text matched whole: a plain {} in a case means the stream must stay silent, not
    // that it goes unchecked.
    Text() = default;
    Text(std::string t, bool w = true) : text(std::move(t)), whole(w) {}  // NOLINT: a plain string means whole
    std::string text;
    bool whole = true;
};
// Needs a text that is not empty, since an empty one is found in any output and would check
// nothing.
Text holding(std::string text) { return Text(std::move(text), false); }

// Records a mismatch without ending the test, so one run can report both streams, its exit code
// and its files.
void expect_text(const std::string& seen, const Text& expected, const char* stream) {
    if (expected.whole) {
        EXPECT_EQ(seen, expected.text) << stream;
    } else {
        EXPECT_NE(seen.find(expected.text), std::string::npos) << stream << " lacks " << expected.text << ":\n" << seen;
    }
}

// The tables below fill this by position, so a field added or moved here shifts the meaning of
// every row.
struct Case {
    std::vector<std::string> args;
    std::string input;  // standard input, a pipe
    int exit_code;
    Text out;
    Text err;
    // Compared element by element, so order counts: the lists here stand in byte order, with
    // "--help" before "in.cfg".
    std::vector<std::string> files;  // the directory afterwards; it starts with in.cfg alone
};

// Gives each case a new directory, so a file left by one row can't satisfy or spoil the next. The
// trace prints the arguments, as a failure would otherwise point only at this shared loop.
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TempDir dir;
        write_file(dir.file("in.cfg"), kSample);
        const auto r = korcfg_in(dir, c.args, c.input);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, c.exit_code);
        expect_text(r.out, c.out, "stdout");
        expect_text(r.err, c.err, "stderr");
        EXPECT_EQ(names_in(dir.path()), c.files);
    }
}

// The outcome of a run that created no file.
const std::vector<std::string> kJustIn = {"in.cfg"};

// Help is a success: exit code 0, text on standard output, silence on standard error. The loop
// makes eight cases for each spelling, 16 in all, and four more follow.
TEST(KorcfgCommandLine, EachCommandAnswersHelpOnStandardOutput) {
    std::vector<Case> cases;
    for (const char* help : {"--help", "-h"}) {
        cases.push_back({{"show", help}, "", 0, holding("Usage: korcfg show FILE..."), {}, kJustIn});
        cases.push_back(
            {{"check", help}, "", 0, holding("Usage: korcfg check [--quiet] [--json] FILE..."), {}, kJustIn});
        cases.push_back({{"convert", help}, "", 0, holding("Usage: korcfg convert IN OUT"), {}, kJustIn});
        cases.push_back({{"new", help}, "", 0, holding("Usage: korcfg new OUT [MEMBER=VALUE]..."), {}, kJustIn});
        // Wherever it stands among the operands: never a file name.
        cases.push_back({{"convert", "in.cfg", help}, "", 0, holding("Usage: korcfg convert IN OUT"), {}, kJustIn});
        // The name ahead of the option is a usable one, so a program that acted on its operands
        // before seeing the help option would leave out.cfg behind, and kJustIn would not match.
        cases.push_back({{"new", "out.cfg", help}, "", 0, holding("Usage: korcfg new"), {}, kJustIn});
        cases.push_back({{"new", help, "out.cfg"}, "", 0, holding("Usage: korcfg new"), {}, kJustIn});
        cases.push_back({{"show", "in.cfg", help}, "", 0, holding("Usage: korcfg show"), {}, kJustIn});
    }
    cases.push_back({{"check", "--help"}, "", 0, holding("sets nothing and is not a comment"), {}, kJustIn});
    // Matched whole, so the version line and the notice are all that may be printed. No newline is
    // added after the notice here; it has to bring its own.
    cases.push_back({{"--version"},
                     "",
                     0,
                     {"korcfg " + std::string(korvant::kVersion) + "\n" + std::string(korvant::kVersionNotice)},
                     {},
                     kJustIn});
    cases.push_back({{"new", "--help"}, "", 0, holding("convert_flag.LHARC"), {}, kJustIn});
    cases.push_back({{"show", "--help"}, "", 0, holding("archiver_name"), {}, kJustIn});
    run_cases(cases);
}

TEST(KorcfgCommandLine, AnUnknownOptionIsRefusedWithTheUsageAndNeverBecomesAFile) {
    // Builds the whole message of three lines. For new and -x the first is: korcfg: new: unknown
    // option "-x", followed by the usage line and the hint to try --help.
    const auto refused = [](const std::string& command, const std::string& option, const std::string& usage) {
        return "korcfg: " + command + ": unknown option \"" + option + "\"\nUsage: " + usage + "\nTry \"korcfg " +
               command + " --help\" for more.\n";
    };
    const std::string new_usage = "korcfg new OUT [MEMBER=VALUE]...";
    const std::string convert_usage = "korcfg convert IN OUT";
    const std::string show_usage = "korcfg show FILE...";
    const std::string check_usage = "korcfg check [--quiet] [--json] FILE...";
    // A good operand ahead of the bad option changes nothing: "new out.cfg -x" leaves no out.cfg,
    // and "new - --force" prints no settings. An option is matched in full, so check takes --json
    // but refuses --json=yes.
    run_cases({
        {{"new", "--bogus"}, "", 1, {}, {refused("new", "--bogus", new_usage)}, kJustIn},
        {{"new", "out.cfg", "-x"}, "", 1, {}, {refused("new", "-x", new_usage)}, kJustIn},
        {{"new", "-", "--force"}, "", 1, {}, {refused("new", "--force", new_usage)}, kJustIn},
        {{"convert", "in.cfg", "--bogus"}, "", 1, {}, {refused("convert", "--bogus", convert_usage)}, kJustIn},
        {{"convert", "-q", "in.cfg", "out.cfg"}, "", 1, {}, {refused("convert", "-q", convert_usage)}, kJustIn},
        {{"show", "--json", "in.cfg"}, "", 1, {}, {refused("show", "--json", show_usage)}, kJustIn},
        {{"check", "--loud", "in.cfg"}, "", 1, {}, {refused("check", "--loud", check_usage)}, kJustIn},
        {{"check", "--json=yes", "in.cfg"}, "", 1, {}, {refused("check", "--json=yes", check_usage)}, kJustIn},
        // Before a command: the whole usage.
        {{"--bogus"}, "", 1, {}, holding("korcfg: unknown option \"--bogus\"\nUsage: korcfg show FILE..."), kJustIn},
        {{}, "", 1, {}, holding("Usage: korcfg show FILE..."), kJustIn},
        {{"frobnicate"}, "", 1, {}, holding("korcfg: unknown command \"frobnicate\""), kJustIn},
    });
}

// After the marker a word with a leading dash is a plain name: new creates a file called --help,
// and show complains that it can't find one. Operands ahead of the marker still count, as in
// "convert in.cfg -- -h", where -h is OUT.
TEST(KorcfgCommandLine, DoubleDashEndsTheOptions) {
    run_cases({
        {{"new", "--", "--help"}, "", 0, {}, {}, {"--help", "in.cfg"}},
        {{"new", "--", "-x.cfg", "keep_log=N"}, "", 0, {}, {}, {"-x.cfg", "in.cfg"}},
        {{"convert", "--", "in.cfg", "--out.cfg"}, "", 0, {}, {}, {"--out.cfg", "in.cfg"}},
        {{"convert", "in.cfg", "--", "-h"}, "", 0, {}, {}, {"-h", "in.cfg"}},
        {{"show", "--", "--help"},
         "",
         1,
         {},
         {"korcfg: --help: No such file found (No such file or directory)\n"},
         kJustIn},
        {{"check", "-q", "--", "--json"},
         "",
         1,
         {},
         {"korcfg: --json: No such file found (No such file or directory)\n"},
         kJustIn},
        // After "--" an option is an operand too many.
        {{"convert", "in.cfg", "--", "a.cfg", "--help"}, "", 1, {}, holding("convert needs IN and OUT"), kJustIn},
    });
}

// The expected texts come from runs on named files in a directory of their own, so each dash case
// is held against what the file route gives for the same bytes.
TEST(KorcfgCommandLine, DashIsStandardInputAndStandardOutput) {
    TempDir reference;
    write_file(reference.file("in.cfg"), kSample);
    const std::string shown = korcfg_in(reference, {"show", "in.cfg"}).out;
    const std::string windows = korcfg_in(reference, {"convert", "in.cfg", "-"}).out;
    // Made with the digit 3, while the case below asks for F-PROT by name: equal bytes show that
    // both spellings write the same file.
    ASSERT_EQ(korcfg_in(reference, {"new", "dos.cfg", "scanner=3"}).exit_code, 0);
    const std::string dos = read_file(reference.file("dos.cfg"));
    const std::string defaults = testsupport::golden_file("format", "dos_defaults.cfg");
    run_cases({
        {{"show", "-"}, kSample, 0, {shown}, {}, kJustIn},
        {{"show", "--", "-"}, kSample, 0, {shown}, {}, kJustIn},
        {{"check", "-q", "-"}, "RAR = Archiver\r\n", 0, {}, {}, kJustIn},
        {{"check", "-"}, "RAR = Archiver\r\n", 0, {"-:1: note: sets archiver to RAR\n"}, {}, kJustIn},
        {{"convert", "-", "out.cfg"}, kSample, 0, {}, {}, {"in.cfg", "out.cfg"}},
        {{"convert", "-", "-"}, kSample, 0, {windows}, {}, kJustIn},
        {{"new", "-"}, "", 0, {defaults}, {}, kJustIn},
        {{"new", "-", "scanner=F-PROT"}, "", 0, {dos}, {}, kJustIn},
        // Read to its end; an empty one is what an empty file is.
        {{"show", "-"}, "", 1, {}, {"korcfg: -: No such file found (empty)\n"}, kJustIn},
        {{"show", "in.cfg", "-"}, "", 1, {}, {"korcfg: -: No such file found (empty)\n"}, kJustIn},
        {{"check", "-"}, "", 1, {}, {"korcfg: -: No such file found (empty)\n"}, kJustIn},
        // A FIFO or device named as a file stays refused.
        {{"show", "/dev/stdin"},
         kSample,
         1,
         {},
         {"korcfg: /dev/stdin: No such file found (not a regular file)\n"},
         kJustIn},
    });
}

// Standard input may be a file, or a pipe with lines far beyond the line bound.
TEST(KorcfgCommandLine, DashReadsAFileOrALongPipeToItsEnd) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kSample);
    const std::string shown = korcfg_in(dir, {"show", "in.cfg"}).out;
    // The word after the script becomes $0, so the path needs no quoting inside it. With exec the
    // shell is replaced, and the exit code is korcfg's own.
    const auto from_file = testsupport::run_process(
        {"sh", "-c", "exec \"$0\" show - < in.cfg", testsupport::bin_path("korcfg")}, {.cwd = dir.path()});
    EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_EQ(from_file.out, shown);

    // 3u << 20 is 3,145,728 bytes without a line end, between two settings. The second one is seen
    // only if reading goes on past the long line.
    const std::string long_input = "yes = strip comment\r\n" + std::string(3u << 20, 'x') + "\r\nyes = add comment\r\n";
    const auto piped = korcfg_in(dir, {"show", "-"}, long_input);
    // Stops here on failure, because parsing an empty output would throw and hide the message on
    // standard error.
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    const auto json = nlohmann::ordered_json::parse(piped.out);
    EXPECT_EQ(json["strip_comment"], 1);
    EXPECT_EQ(json["add_comment"], 1);
}

}  // namespace
