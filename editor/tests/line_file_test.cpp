// The list window's lines read again from the file through the sparse index: the same lines,
// cut the same way, as the reader met them, wherever the pieces of the file happened to end.
#include "editor/line_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/line_splitter.h"
#include "tests/support/temp_dir.h"

namespace editor {
namespace {

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    EditorSettings scratch;
    read_config_bytes(bytes, scratch, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(LineFile, ReadsAgainEveryLineAsTheReaderMetIt) {
    std::mt19937 random(7);
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\n\r\n", "\r\r\n"};
    std::string bytes;
    while (bytes.size() < 300000) {
        bytes += std::string(random() % 90, static_cast<char>('a' + random() % 26));
        bytes += ends[random() % ends.size()];
    }
    // A CR LF cut between two reads of the file, and a line longer than any line kept.
    bytes.resize(std::size_t{1} << 16);
    bytes.back() = '\r';
    bytes.append("\nafter the cut\r\n").append(kLongestLine + 100, 'L').append("\r\nlast, no line end");

    testsupport::TempDir dir;
    testsupport::write_file(dir.file("in.cfg"), bytes);
    Editor editor = start_editor();
    LineFile file;
    ASSERT_EQ(read_config(editor, dir.file("in.cfg"), &file).outcome, ReadOutcome::read);
    const std::vector<std::string> expected = lines_of(bytes);
    ASSERT_EQ(file.count, expected.size());
    EXPECT_EQ(file.longest, kLongestLine);
    EXPECT_EQ(file.block_starts.size(), (expected.size() + kLinesPerBlock - 1) / kLinesPerBlock);
    // Backwards and by jumps, as a list scrolls.
    for (std::size_t i = expected.size(); i-- > 0;) ASSERT_EQ(line_at(file, i), expected[i]) << i;
    for (std::size_t i = 0; i < expected.size(); i += 37) ASSERT_EQ(line_at(file, i), expected[i]) << i;
    EXPECT_EQ(line_at(file, expected.size()), "");
}

// The file replaced under its name after the read: the list keeps what was read.
TEST(LineFile, KeepsTheFileAsReadWhenItIsReplaced) {
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("in.cfg"), "one\r\ntwo\r\n");
    Editor editor = start_editor();
    LineFile file;
    ASSERT_EQ(read_config(editor, dir.file("in.cfg"), &file).outcome, ReadOutcome::read);
    ASSERT_TRUE(write_config(
        editor, [&](const std::string&) { return dir.file("in.cfg"); }, nullptr));
    EXPECT_EQ(line_at(file, 1), "two");
}

// What korcfg check tells of each line, also across the places the reader's state is kept.
TEST(LineFile, TellsWhatTheReaderDidWithEachLineAsCheckDoes) {
    std::string bytes = "ARJ         =  Archiver\r\n";
    for (std::size_t i = 0; i < kLinesPerCheck + 100; ++i)
        bytes += i % 7 == 0 ? " YES        =  Recurse Subdirs\r\n" : ";   comment\r\n";
    bytes += "RAR         =  Archiver\r\nyes ; strip comment\r\n";
    testsupport::TempDir dir;
    testsupport::write_file(dir.file("in.cfg"), bytes);
    Editor editor = start_editor();
    LineFile file;
    ASSERT_EQ(read_config(editor, dir.file("in.cfg"), &file).outcome, ReadOutcome::read);
    FileCheck check;
    std::vector<std::vector<Finding>> expected;
    EditorSettings scratch;
    read_config_bytes(bytes, scratch, [&](std::string_view line) { expected.push_back(check_line(check, line)); });
    ASSERT_EQ(file.count, expected.size());
    const auto same = [&](std::size_t i) {
        const std::vector<Finding>& found = findings_at(file, i);
        if (found.size() != expected[i].size()) return false;
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (found[k].severity != expected[i][k].severity || found[k].text != expected[i][k].text) return false;
        }
        return true;
    };
    for (std::size_t i = file.count; i-- > 0;) ASSERT_TRUE(same(i)) << i;
    const std::vector<Finding>& rar = findings_at(file, file.count - 2);
    ASSERT_EQ(rar.size(), 2u);
    EXPECT_EQ(rar[0].text, "sets archiver to RAR");
    EXPECT_EQ(rar[1].text, "overrides line 1 (archiver)");
    EXPECT_EQ(findings_at(file, file.count - 1).front().severity, Severity::warning);
}

}  // namespace
}  // namespace editor
