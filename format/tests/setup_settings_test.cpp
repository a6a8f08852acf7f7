/*
 * Pins the memory layout of SetupSettings by walking setup_members beside a table of expected
 * rows. A running pointer starts at the object's first byte and moves past each buffer, so a gap,
 * a swap or a leftover byte shows up as a mismatch. The defaults are read from a freshly
 * constructed object.
 */
#include "format/setup_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Member, field width, buffer size and default, in the order of the record.
struct Row {
    std::string name;
    int width;
    std::size_t buffer;
    std::string value;
};

TEST(SetupSettings, MembersWidthsBuffersAndDefaults) {
    std::vector<Row> rows = {{"archiver", 7, 10, "PKZIP2"}};
    const char* formats[] = {"PKZIP1", "PKZIP2", "SQUEEZE", "ARJ",  "PAK",  "ICE",   "LHA",
                             "ZOO",    "HAP",    "DWC",     "ARC6", "LARC", "HYPER", "LHARC"};
    const char* flags = "YNYYYNYNYNNNNN";
    // Pairs formats and flags by index, so PKZIP1 defaults to Y and PKZIP2 to N; the two lists
    // must keep the same order.
    for (int i = 0; i < 14; ++i) rows.push_back({std::string("convert_flag.") + formats[i], 1, 2, {flags[i]}});
    const Row rest[] = {
        {"strip_comment", 1, 2, "N"}, {"add_comment", 1, 2, "N"}, {"comment_file", 32, 46, "\\COMMENT"},
        {"expand_sfx", 1, 2, "N"},    {"break_av", 1, 2, "N"},    {"extra_compress", 1, 2, "N"},
        {"virus_scan", 1, 2, "N"},    {"scanner", 1, 2, "1"},     {"recurse_dirs", 1, 2, "N"},
        {"list_files", 1, 2, "N"},    {"keep_log", 1, 2, "Y"},    {"log_file", 31, 46, "\\KORVANT.LOG"},
        {"delete_old", 1, 2, "Y"},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));

    config::SetupSettings settings;
    const auto members = config::setup_members(settings);
    ASSERT_EQ(members.size(), rows.size());
    const char* const begin = reinterpret_cast<const char*>(&settings);
    const char* next = begin;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& m = members[i];
        EXPECT_EQ(m.name, rows[i].name);
        EXPECT_EQ(m.width, rows[i].width) << rows[i].name;
        EXPECT_EQ(m.buffer.size(), rows[i].buffer) << rows[i].name;
        EXPECT_EQ(std::string(m.buffer.data()), rows[i].value) << rows[i].name;
        EXPECT_EQ(m.buffer.data(), next) << rows[i].name << ": each buffer follows the one before";
        // By the table, archiver fills bytes 0 to 9, the 14 flags 10 to 37, and strip_comment
        // starts at 38.
        next = m.buffer.data() + m.buffer.size();
    }
    // The expected buffers add up to 152 bytes, so padding or an unlisted member at the end fails
    // here.
    EXPECT_EQ(next, begin + sizeof settings);
}

}  // namespace
