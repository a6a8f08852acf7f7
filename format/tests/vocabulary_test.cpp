/*
 * Guards the hand-aligned Windows texts: where the equals sign stands, how the yes and no lines
 * begin and which of them ends in a blank.
 */
#include "format/vocabulary.h"

#include <gtest/gtest.h>

namespace {

// The Windows lines are typed out whole; their equals signs stand in fixed columns.
TEST(Vocabulary, WindowsLinesKeepTheirEqualsColumns) {
    for (const auto& t : config::kYesNoTexts) {
        EXPECT_EQ(t.windows_yes.find('='), 12u) << t.windows_yes;
        EXPECT_EQ(t.windows_no.find('='), 12u) << t.windows_no;
        EXPECT_EQ(t.windows_yes.substr(0, 4), " YES");
        EXPECT_EQ(t.windows_no.substr(0, 3), " NO");
    }
    for (int i = 0; i < config::kWindowsArchiverCount; ++i) {
        // Four letters and nine blanks put the sign of ARC6 at 13, where PKZIP2 has six and six.
        const std::size_t column = i == 6 ? 13 : 12;  // ARC6 stands one blank wider
        EXPECT_EQ(config::kWindowsArchiverLines[i].find('='), column) << config::kWindowsArchiverLines[i];
        EXPECT_EQ(config::kWindowsConvertLines[i].find('='), column) << config::kWindowsConvertLines[i];
    }
    for (const auto line : config::kWindowsScannerLines) EXPECT_EQ(line.find('='), 16u) << line;
}

TEST(Vocabulary, OnlyTheCreateLogYesLineEndsInABlank) {
    for (const auto& t : config::kYesNoTexts) {
        // Compares two truth values, so it fails both when the create log file line loses its
        // blank and when another yes line gains one.
        EXPECT_EQ(t.windows_yes.back() == ' ', t.dos_label == "create log file") << t.windows_yes;
        EXPECT_NE(t.windows_no.back(), ' ') << t.windows_no;
    }
}

}  // namespace
