/*
 * Compares what render_config writes with golden files for two whole configurations, and looks for
 * single lines while one value at a time is varied. The first test takes the way of a real run,
 * from start_editor through next_page to write_config with a callback that names the file; the
 * others fill a model by hand.
 */
#include "editor/config_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/archivers.h"
#include "editor/editor.h"
#include "editor/tests/model_helpers.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace editor {
namespace {

std::string golden(const std::string& name) { return testsupport::golden_file("editor", name); }

TEST(RenderConfig, AFreshRunWithNothingChangedWritesTheDefaults) {
    testsupport::TempDir dir;
    Editor editor = start_editor();
    next_page(editor);
    ASSERT_TRUE(write_config(
        editor, [&](const std::string&) { return dir.file("K.CFG"); }, nullptr));
    EXPECT_EQ(testsupport::read_file(dir.file("K.CFG")), golden("fresh_defaults.cfg"));
}

TEST(RenderConfig, EveryFlagSetArchiverLhaScannerFProt) {
    EditorSettings s;
    for (const FlagInfo& flag : kFlags) s.*flag.member = true;
    s.convert.fill(true);
    s.archiver = kLha;
    s.scanner = kFProt;
    s.log_path = "C:\\KORVANT.LOG";
    s.comment_path = "C:\\COMMENT.1";
    EXPECT_EQ(render_config(s), golden("all_set_lha_fprot.cfg"));
}

TEST(RenderConfig, OneLinePerArchiverAndScannerAndNoneForOtherValues) {
    EditorSettings s;
    const std::string archiver_lines[] = {
        "PKZIP2      =  Archiver", "PKZIP1      =  Archiver", "ARJ         =  Archiver",  "LHA         =  Archiver",
        "UC2         =  Archiver", "LIMIT       =  Archiver", "ARC6         =  Archiver", "LHASFX      =  Archiver",
        "HYPER       =  Archiver", "DWC         =  Archiver", "SQEEZE      =  Archiver",  "HAP         =  Archiver",
        "ZOO         =  Archiver", "PAK         =  Archiver", "RAR         =  Archiver"};
    for (int code = kFirstArchiverCode; code <= kLastArchiverCode; ++code) {
        s.archiver = code;
        const std::string file = render_config(s);
        // All fifteen lines are looked for each time, so a file with the right line and a second
        // one beside it fails too.
        for (std::size_t line = 0; line < kArchiverCount; ++line)
            EXPECT_EQ(has_line(file, archiver_lines[line]), line == archiver_index(code)) << code;
    }
    const std::string scanner_lines[] = {"VIRUSCAN        = virus scanner", "F-PROT          = virus scanner",
                                         "TBSCAN          = virus scanner"};
    // 0, 4 and -1 equal no line number, so none of the three lines may appear for them.
    for (int value : {0, 1, 2, 3, 4, -1}) {
        s.scanner = value;
        const std::string file = render_config(s);
        for (int line = 1; line <= 3; ++line)
            EXPECT_EQ(has_line(file, scanner_lines[line - 1]), value == line) << value;
    }
    // 98 and 114 lie just outside the codes 99 to 113.
    for (int value : {0, 98, 114}) {
        s.archiver = value;
        EXPECT_EQ(render_config(s).find("=  Archiver"), std::string::npos) << value;
    }
}

TEST(RenderConfig, PathsAreWrittenAsHeld) {
    EditorSettings s;
    s.comment_path = " c:\\my dir\\\x84.cmt ";
    s.log_path = "";
    const std::string file = render_config(s);
    // The path's own last blank is the first of the seven before "=", and lower case stays. An
    // empty path still gets its line.
    EXPECT_TRUE(has_line(file, " c:\\my dir\\\x84.cmt       = comment file")) << file;
    EXPECT_TRUE(has_line(file, "           = log file location")) << file;
}

}  // namespace
}  // namespace editor
