// The reader telling what each step did with a line, for korcfg check.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/archivers.h"
#include "editor/config_reader.h"
#include "editor/fragment_scanner.h"
#include "masks/ascii.h"

namespace editor {
namespace {

// A StepReport with its texts copied into strings, so that it can be listed in a table and
// compared as a whole. Flag and code default to 0, so a row leaves them out when the step sets
// neither.
struct Step {
    ReaderStep step;
    std::string word;
    std::string fragment;
    std::size_t flag = 0;
    int code = 0;

    bool operator==(const Step&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the fields of a failed comparison,
// in the order the table rows give them.
void PrintTo(const Step& s, std::ostream* os) {
    *os << "{" << static_cast<int>(s.step) << ", " << s.word << ", " << s.fragment << ", " << s.flag << ", " << s.code
        << "}";
}

// Starts from default settings on each call, so no earlier line can influence the steps. Only the
// reports are looked at here; the changed settings are dropped.
std::vector<Step> explained(std::string_view line, CommentRule rule = CommentRule::applies) {
    EditorSettings settings;
    std::vector<StepReport> reports;
    explain_config_line(line, settings, reports, rule);
    std::vector<Step> steps;
    for (const StepReport& r : reports)
        steps.push_back({r.step, std::string(r.word), std::string(r.fragment), r.flag, r.code});
    return steps;
}

std::size_t flag_row(const bool EditorSettings::*member) {
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        if (kFlags[i].member == member) return i;
    }
    // One past the last row, so a flag missing from the table does not pass for a real row.
    return kFlagCount;
}

TEST(ExplainConfigLine, ReportsEachStepWithWhatItSet) {
    const std::size_t strip = flag_row(&EditorSettings::strip_comment);
    const std::size_t virus = flag_row(&EditorSettings::check_virus);
    struct Case {
        std::string line;
        std::vector<Step> steps;
    };
    // Each row holds a line and its steps in the order they are reported. An empty fragment means
    // that the step was set going but set nothing. In "check for viruses", VIRUS starts the
    // scanner step, which finds no scanner, and then YES finds FOR VIRUS and sets that flag. One
    // step may report twice, as for LHASFX, where LHA is found inside the longer name.
    const std::vector<Case> cases = {
        {"", {}},
        {"just a remark", {}},
        {"i know", {{ReaderStep::no, "NO", ""}}},  // "NO" inside a word sets the step going too
        {";   frame", {{ReaderStep::comment, ";", ""}}},
        {" YES = strip comment ; old", {{ReaderStep::comment, ";", ""}}},
        {" YES        =  strip comment", {{ReaderStep::yes, "YES", "STRIP COMMENT", strip}}},
        // Both steps run; the second clears what the first set.
        {"yes no = strip comment",
         {{ReaderStep::yes, "YES", "STRIP COMMENT", strip}, {ReaderStep::no, "NO", "STRIP COMMENT", strip}}},
        // A step that runs and names nothing reports so.
        {" YES        =  strip", {{ReaderStep::yes, "YES", ""}}},
        {" YES        =  check for viruses",
         {{ReaderStep::scanner, "VIRUS", ""}, {ReaderStep::yes, "YES", "FOR VIRUS", virus}}},
        {"F-PROT VIRUSCAN = virus scanner",
         {{ReaderStep::scanner, "VIRUS", "F-PROT", 0, kFProt}, {ReaderStep::scanner, "VIRUS", "RUSCAN", 0, kViruscan}}},
        {"LHASFX      =  Archiver",
         {{ReaderStep::archiver, "ARCHIVE", "LHA", 0, kLha}, {ReaderStep::archiver, "ARCHIVE", "LHASFX", 0, kLhasfx}}},
        // The spelling found, where a row has two.
        {"SQEEZE      =  Archiver", {{ReaderStep::archiver, "ARCHIVE", "SQEEZE", 0, kSqz}}},
        {"SQZ         =  convert", {{ReaderStep::convert, "CONVERT", "SQZ", 0, kSqz}}},
        {"SQUEEZE     =  convert", {{ReaderStep::convert, "CONVERT", "SQUEEZ", 0, kSqz}}},
        {"LHASFX      =  convert", {{ReaderStep::convert, "CONVERT", "LHASFX", 0, kLhasfx}}},
        {"ICE         =  convert", {{ReaderStep::convert, "CONVERT", ""}}},
        {"C:\\K.LOG = log file location", {{ReaderStep::log_path, "OG FILE LOCAT", "OG FILE LOCAT"}}},
        // Without "=" the path step runs and takes nothing.
        {"C:\\K.CMT comment file", {{ReaderStep::comment_path, "MENT FILE", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(explained(c.line), c.steps) << c.line;
}

TEST(ExplainConfigLine, WithTheCommentRuleIgnoredASemicolonIsAnyCharacter) {
    const std::size_t strip = flag_row(&EditorSettings::strip_comment);
    // With the rule applied, this same line reports only the comment step, as in the table above;
    // ignored, the text before the semicolon counts.
    EXPECT_EQ(explained(" YES = strip comment ; old", CommentRule::ignored),
              (std::vector<Step>{{ReaderStep::yes, "YES", "STRIP COMMENT", strip}}));
    EXPECT_EQ(explained("; YES = strip comment", CommentRule::ignored),
              (std::vector<Step>{{ReaderStep::yes, "YES", "STRIP COMMENT", strip}}));
    // Here the semicolon is part of the path, and the path step runs as for any other name.
    EXPECT_EQ(explained("C:\\A;B = comment file", CommentRule::ignored),
              (std::vector<Step>{{ReaderStep::comment_path, "MENT FILE", "MENT FILE"}}));
}

// Lines made of what the reader looks for, run both ways on the same models.
TEST(ExplainConfigLine, ChangesTheModelExactlyAsParseDoes) {
    // The words that start the steps, some lone fragments and a few pieces of noise. The fragments
    // of both tables are added below, so a new row in a table is tried without a change here.
    std::vector<std::string> pieces = {
        ";",   "=",  " ",       "VIRUS",   "F-PROT", "TBSCAN", "RUSCAN", "MENT FILE", "OG FILE LOCAT",
        "YES", "NO", "ARCHIVE", "CONVERT", "SFX",    "ke",     "x",      "C:\\"};
    for (const FlagInfo& f : kFlags) pieces.emplace_back(f.fragment);
    for (const ArchiverInfo& a : kArchivers) {
        for (std::string_view text : a.archiver_fragments) pieces.emplace_back(text);
        for (std::string_view text : a.convert_fragments) pieces.emplace_back(text);
    }
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(16);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // Takes 0 to 6 pieces, so empty lines occur too. They are joined without blanks, which
        // lets further matches form across the seams.
        for (std::size_t n = random() % 7; n > 0; --n) {
            std::string piece = pieces[random() % pieces.size()];
            // About one piece in three is put in lower case, since the reader matches in either
            // case.
            if (random() % 3 == 0) {
                for (char& c : piece) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            line += piece;
        }
        EditorSettings parsed;
        // Values other than the defaults, so that a step which wrongly clears the archiver or the
        // path in one of the two runs shows up.
        parsed.archiver = kRar;
        parsed.log_path = "OLD";
        EditorSettings told = parsed;
        std::vector<StepReport> steps;
        parse_config_line(line, parsed);
        explain_config_line(line, told, steps);
        ASSERT_EQ(told, parsed) << line;
        // Nothing is reported that the line does not hold.
        std::string upper = line;
        // Reports spell words in upper case, so the line is folded before the search. An empty
        // fragment is found in any string, so steps that set nothing pass.
        for (char& c : upper) c = textwin::ascii_upper(c);
        for (const StepReport& s : steps) {
            ASSERT_NE(upper.find(s.word), std::string::npos) << line;
            ASSERT_NE(upper.find(s.fragment), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace editor
