/*
 * Renders settings records into the DOS layout and compares the resulting bytes, once against a
 * whole golden file and otherwise line by line. The tests change a record by member name through
 * set, render it, and pick the setting lines out of the file with the helpers below. Labels,
 * format names and their order are spelled out again here rather than taken from the vocabulary,
 * so a change there shows up as a failure.
 */
#include "format/dos_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using config::SetupSettings;

// The file has no line end after its last line, so the rest after the final CR LF is added
// separately. A leading CR LF gives an empty first line: "\r\na" splits into "" and "a".
std::vector<std::string> file_lines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    lines.push_back(file.substr(start));
    return lines;
}

// Frame lines all begin with ';', which keeps their texts out even if one should hold an equals
// sign.
std::vector<std::string> setting_lines(const std::string& file) {
    std::vector<std::string> out;
    for (const auto& line : file_lines(file))
        if (!line.empty() && line[0] != ';' && line.find('=') != std::string::npos) out.push_back(line);
    return out;
}

// The one setting line with this label on its right.
std::string line_for(const std::string& file, const std::string& label) {
    std::string found;
    for (const auto& line : setting_lines(file)) {
        // Matching the "=  " along with the label makes the whole right side count, so a label
        // that is merely the tail of another one does not match.
        if (line.size() >= label.size() + 3 && line.ends_with("=  " + label)) {
            EXPECT_EQ(found, "") << "two lines for " << label;
            found = line;
        }
    }
    // Empty when no line carries the label, so a comparison with the expected line fails in the
    // caller.
    return found;
}

// Returns void because the fatal assertions need it. They leave only this function, and the
// calling test goes on.
void set(SetupSettings& s, const std::string& member, const std::string& value) {
    for (auto& m : config::setup_members(s)) {
        if (m.name != member) continue;
        // Strictly less, so that one byte remains for the terminating NUL: a flag takes at most
        // one character.
        ASSERT_LT(value.size(), m.buffer.size()) << member;
        // Clearing the whole buffer first ends the new value with a NUL and removes what a longer
        // default left behind.
        std::memset(m.buffer.data(), 0, m.buffer.size());
        value.copy(m.buffer.data(), value.size());
        return;
    }
    FAIL() << "no member " << member;
}

// In the order in which the file must list them, which EveryFormatFlaggedIsConvertedInItsOrder
// compares directly.
const char* const kFormats[] = {"PKZIP1", "PKZIP2", "SQUEEZE", "ARJ",  "PAK",  "ICE",   "LHA",
                                "ZOO",    "HAP",    "DWC",     "ARC6", "LARC", "HYPER", "LHARC"};

struct YesNoMember {
    const char* member;
    const char* label;
};
const YesNoMember kYesNo[] = {
    {"strip_comment", "strip comment"},  {"add_comment", "add comment"},
    {"expand_sfx", "executables"},       {"extra_compress", "make zips -ex"},
    {"recurse_dirs", "recurse subdirs"}, {"keep_log", "create log file"},
    {"delete_old", "delete files"},      {"list_files", "list files before processing"},
    {"virus_scan", "check for viruses"}, {"break_av", "break AV files"},
};

// The name ends at the first blank, so "ARJ         =  convert" gives "ARJ".
std::vector<std::string> converted(const std::string& file) {
    std::vector<std::string> names;
    for (const auto& line : setting_lines(file))
        if (line.ends_with("=  convert")) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

TEST(DosLayout, DefaultsGiveTheHandBuiltGoldenFile) {
    const std::string golden = testsupport::golden_file("format", "dos_defaults.cfg");
    ASSERT_FALSE(golden.empty());
    const auto layout = config::render_dos_layout(SetupSettings{});
    EXPECT_EQ(layout.file, golden);
    // 86 line ends make 87 lines: 6 from frame 1, 5 from frame 2, 5 from each of the 11 later
    // frames, and one before each of the 20 settings.
    EXPECT_EQ(file_lines(layout.file).size(), 87u);
    EXPECT_TRUE(layout.file.starts_with("\r\n"));
    // The file stops right after the label "break AV files", with no line end.
    EXPECT_EQ(layout.file.back(), 's');
    EXPECT_EQ(converted(layout.file), (std::vector<std::string>{"PKZIP1", "SQUEEZE", "ARJ", "PAK", "LHA", "HAP"}));
}

// The record with everything set adds the eight formats that are off by default, so both a partial
// and a full list are compared.
TEST(DosLayout, EchoIsExactlyTheSettingLinesOfTheFile) {
    SetupSettings all_set;
    for (const char* f : kFormats) set(all_set, std::string("convert_flag.") + f, "Y");
    for (const auto& y : kYesNo) set(all_set, y.member, "Y");
    for (const SetupSettings& s : {SetupSettings{}, all_set}) {
        const auto layout = config::render_dos_layout(s);
        std::string expected;
        for (const auto& line : setting_lines(layout.file)) expected += "\n" + line;
        EXPECT_EQ(layout.echo, expected);
    }
    // One archiver line, six converted formats, ten yes/no lines, and the three lines for comment
    // file, log file and scanner.
    EXPECT_EQ(setting_lines(config::render_dos_layout(SetupSettings{}).file).size(), 20u);
}

TEST(DosLayout, NoFormatFlaggedLeavesTwoBlankLinesAfterFrameThree) {
    SetupSettings s;
    for (const char* f : kFormats) set(s, std::string("convert_flag.") + f, "N");
    const auto file = config::render_dos_layout(s).file;
    EXPECT_TRUE(converted(file).empty());
    // Frame 3 has an indent of 2 and a width of 60, and no blank after its bottom in this layout;
    // frame 4 has 3 and 59.
    const std::string frame3_bottom = ";  \xC0" + std::string(60, '\xC4') + "\xD9";
    const std::string frame4_top = ";   \xDA" + std::string(59, '\xC4') + "\xBF";
    // The first line end closes the bottom line of frame 3, the second is the blank line that
    // comes before a question, and the third starts the top of frame 4. A converted format would
    // stand between them.
    EXPECT_NE(file.find(frame3_bottom + "\r\n\r\n\r\n" + frame4_top), std::string::npos);
}

TEST(DosLayout, EveryFormatFlaggedIsConvertedInItsOrder) {
    SetupSettings s;
    for (const char* f : kFormats) set(s, std::string("convert_flag.") + f, "Y");
    const auto file = config::render_dos_layout(s).file;
    EXPECT_EQ(converted(file), std::vector<std::string>(std::begin(kFormats), std::end(kFormats)));
    // The left side is filled to 11 characters and then followed by " =  ", so the 7 letters of
    // SQUEEZE have five blanks before the equals sign.
    EXPECT_NE(file.find("\r\nSQUEEZE     =  convert\r\n"), std::string::npos);
}

// Each yes/no member drives its own line, and only that one.
TEST(DosLayout, EachYesNoMemberWritesItsOwnLabel) {
    for (const auto& on : kYesNo) {
        SetupSettings s;
        // Both pointers come from the same table, so comparing them as pointers is enough to tell
        // whether it is the same entry.
        for (const auto& y : kYesNo) set(s, y.member, y.member == on.member ? "Y" : "N");
        const auto file = config::render_dos_layout(s).file;
        for (const auto& y : kYesNo) {
            // "no " carries a blank to be as long as "yes", which lets both share the nine blanks
            // that follow.
            const std::string value = y.member == on.member ? "yes" : "no ";
            EXPECT_EQ(line_for(file, y.label), value + "         =  " + y.label) << "with " << on.member << " set";
        }
    }
}

// The empty value leaves a NUL in the flag, which counts as not set just like a lower-case y.
TEST(DosLayout, AnyFlagValueButUpperCaseYIsNotSet) {
    for (const char* value : {"y", "N", " ", "X", "1", ""}) {
        SetupSettings s;
        for (const char* f : kFormats) set(s, std::string("convert_flag.") + f, value);
        for (const auto& y : kYesNo) set(s, y.member, value);
        const auto file = config::render_dos_layout(s).file;
        EXPECT_TRUE(converted(file).empty()) << "'" << value << "'";
        for (const auto& y : kYesNo)
            EXPECT_EQ(line_for(file, y.label), std::string("no          =  ") + y.label) << "'" << value << "'";
    }
}

// Digits outside 1 to 3, a blank and an empty field all fall back to the first scanner.
TEST(DosLayout, ScannerDigitNamesTheScanner) {
    struct Case {
        const char* digit;
        const char* line;
    };
    const Case cases[] = {
        {"1", "TBSCAN      =  virus scanner"}, {"2", "VIRUSCAN    =  virus scanner"},
        {"3", "F-PROT      =  virus scanner"}, {"0", "TBSCAN      =  virus scanner"},
        {"4", "TBSCAN      =  virus scanner"}, {"9", "TBSCAN      =  virus scanner"},
        {" ", "TBSCAN      =  virus scanner"}, {"", "TBSCAN      =  virus scanner"},
    };
    for (const auto& c : cases) {
        SetupSettings s;
        set(s, "scanner", c.digit);
        EXPECT_EQ(line_for(config::render_dos_layout(s).file, "virus scanner"), c.line) << "'" << c.digit << "'";
    }
}

// Blanks are removed before the padding is worked out. "\C.TXT" has 6 characters and gets 5 more
// plus the fixed one before the equals sign; a name of 11 or more gets only the fixed one. A name
// made up of blanks alone leaves an empty left side of 12 blanks.
TEST(DosLayout, NamesLoseTheirBlanksAndLongOnesPushTheEqualsSign) {
    struct Case {
        const char* member;
        const char* value;
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        // Padded by the form to its width, with blanks typed inside.
        {"comment_file", "\\MY COMMENT  FILE                ", "comment file", "\\MYCOMMENTFILE =  comment file"},
        {"log_file", " \\LOGS\\K.LOG                    ", "log file location", "\\LOGS\\K.LOG =  log file location"},
        {"log_file", "\\KORVANT.LOG", "log file location", "\\KORVANT.LOG =  log file location"},  // 11: one blank
        {"comment_file", "\\C.TXT", "comment file", "\\C.TXT      =  comment file"},
        {"comment_file", "\\A\\VERY\\LONG\\PATH\\TO\\COMMENT.TXTX", "comment file",
         "\\A\\VERY\\LONG\\PATH\\TO\\COMMENT.TXTX =  comment file"},
        {"comment_file", "        ", "comment file", "            =  comment file"},
    };
    for (const auto& c : cases) {
        SetupSettings s;
        set(s, c.member, c.value);
        EXPECT_EQ(line_for(config::render_dos_layout(s).file, c.label), c.line) << c.value;
    }
}

// Unlike the two file names, the archiver keeps its blanks wherever they stand, and a short one is
// filled up to 7.
TEST(DosLayout, ArchiverIsWrittenAsTheFormLeavesIt) {
    struct Case {
        const char* value;
        const char* line;
    };
    const Case cases[] = {
        {"PKZIP2 ", "Archiver    =  PKZIP2 "}, {"ARJ    ", "Archiver    =  ARJ    "},
        {" A B   ", "Archiver    =   A B   "},  // blanks inside and before stay too
        {"ARJ", "Archiver    =  ARJ    "},      // padded to its 7 characters, as the form would
        {"UC2PLUS", "Archiver    =  UC2PLUS"},
    };
    for (const auto& c : cases) {
        SetupSettings s;
        set(s, "archiver", c.value);
        const auto lines = setting_lines(config::render_dos_layout(s).file);
        // The archiver is the first setting written, after frame 2, so its line is found by
        // position; here the value stands on the right of the equals sign.
        EXPECT_EQ(lines.front(), c.line) << "'" << c.value << "'";
    }
}

}  // namespace
