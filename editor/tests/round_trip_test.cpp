// A file the editor writes must read back to the settings it was written from.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/archivers.h"
#include "editor/config_reader.h"
#include "editor/config_writer.h"
#include "editor/editor.h"
#include "tests/support/temp_dir.h"

namespace editor {
namespace {

// Reads into default settings, so whatever the file leaves out shows up as a default value in the
// comparison.
EditorSettings read_back(const std::string& bytes) {
    EditorSettings s;
    read_config_bytes(bytes, s);
    return s;
}

EditorSettings random_model(std::mt19937& random) {
    const auto coin = [&] { return random() % 2 == 1; };
    // Covers an empty path, blanks inside and in front, and bytes above 127. The letters are all
    // upper case because the reader returns paths that way; a lower-case path would not compare
    // equal.
    const std::string paths[] = {"C:\\KORVANT.LOG", "", "D:\\MY LOGS\\K.LOG", "  \\X", "C:\\\x8E\x99.CMT"};
    EditorSettings s;
    for (const FlagInfo& flag : kFlags) s.*flag.member = coin();
    for (bool& marked : s.convert) marked = coin();
    s.log_path = paths[random() % std::size(paths)];
    s.comment_path = paths[random() % std::size(paths)];
    // Archiver and scanner keep their defaults; callers set them where they matter.
    return s;
}

void expect_reads_back(const EditorSettings& s) {
    EXPECT_EQ(read_back(render_config(s)), s) << "archiver " << s.archiver << " scanner " << s.scanner;
}

TEST(RoundTrip, EveryArchiverAndScannerWithRandomFlags) {
    std::mt19937 random(1993);
    // Code 0, no archiver, comes first and then the loop jumps to kFirstArchiverCode, because the
    // codes between are not archivers.
    for (int archiver = 0; archiver <= kLastArchiverCode;
         archiver = archiver == 0 ? kFirstArchiverCode : archiver + 1) {
        for (int scanner = kNoScanner; scanner <= kTbscan; ++scanner) {
            for (int sample = 0; sample < 8; ++sample) {
                EditorSettings s = random_model(random);
                s.archiver = archiver;
                s.scanner = scanner;
                expect_reads_back(s);
            }
        }
    }
}

// The random models have about half of everything set, which could hide a line that reads back
// only thanks to another. Here each one has to stand alone.
TEST(RoundTrip, EachFlagAndEachFormatAlone) {
    for (const FlagInfo& flag : kFlags) {
        EditorSettings s;
        s.*flag.member = true;
        expect_reads_back(s);
    }
    for (std::size_t i = 0; i < kArchiverCount; ++i) {
        EditorSettings s;
        s.convert[i] = true;
        expect_reads_back(s);
    }
}

// What korcfg convert and the editor do: read, Next Page, write with nothing changed.
std::string convert(const std::string& bytes) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("in.cfg"), bytes);
    Editor editor = start_editor();
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can be used only in functions
    // returning void.
    EXPECT_EQ(read_config(editor, dir.file("in.cfg")).outcome, ReadOutcome::read);
    next_page(editor);
    return render_config(editor.settings);
}

TEST(RoundTrip, ConvertingTwiceChangesNothingMore) {
    std::mt19937 random(2024);
    // The inputs also vary the line ends: CR LF, bare LF, and a last line with none.
    std::vector<std::string> inputs = {
        // The DOS layout's setting lines, lower-case paths, blanks before "=".
        "\r\nArchiver    =  PKZIP2 \r\nPKZIP1      =  convert\r\nSQUEEZE     =  convert\r\nLHARC       =  convert\r\n"
        "yes         =  strip comment\r\n\\comment    =  comment file\r\nno          =  create log file\r\n"
        "\\korvant.log =  log file location\r\nTBSCAN      =  virus scanner\r\nno          =  break AV files",
        "c:\\a.cmt         = comment file\nF-PROT = virus scanner\nLHASFX = Archiver\nLHASFX = convert\n",
        "nothing here\r\n",
    };
    for (int sample = 0; sample < 20; ++sample) {
        EditorSettings s = random_model(random);
        // Archiver codes run on without a gap from the first, so this picks any archiver but never
        // 0.
        s.archiver = kFirstArchiverCode + static_cast<int>(random() % kArchiverCount);
        s.scanner = static_cast<int>(random() % 4);
        inputs.push_back(render_config(s));
    }
    for (const std::string& input : inputs) {
        const std::string once = convert(input);
        // The first conversion may differ from its input, for instance by upper-case paths or
        // default names for empty boxes. So its result is compared with its own conversion and not
        // with the input.
        EXPECT_EQ(convert(once), once) << input;
    }
}

}  // namespace
}  // namespace editor
