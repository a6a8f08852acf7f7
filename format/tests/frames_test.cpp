/*
 * Compares what frame_lines builds with literal text: first one complete frame, then the two
 * layouts of each frame against each other. Corners and rules are compared as raw CP437 bytes,
 * while text lines go through shown so that the expected strings can be plain UTF-8. Line counts
 * are asserted before lines are indexed, since a shorter result would be read out of bounds.
 */
#include "format/frames.h"

#include <gtest/gtest.h>

#include <set>

#include "format/cp437.h"

namespace {

using config::Layout;

std::string shown(const std::string& line) { return config::cp437_to_utf8(line); }

TEST(Frames, LinesOfAFrameInTheFile) {
    const auto lines = config::frame_lines(2, Layout::dos);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], ";   \xDA" + std::string(65, '\xC4') + "\xBF");
    EXPECT_EQ(shown(lines[1]), ";   │            PUT THE ARCHIVER YOU WANT TO USE BELOW               │");
    EXPECT_EQ(shown(lines[2]), ";   │          Every archive found will converted to this             │");
    EXPECT_EQ(lines[3], ";   \xC0" + std::string(65, '\xC4') + "\xD9");
}

// The layouts differ only in frame 7's quotes and in the blank after some bottom corners.
TEST(Frames, LayoutsDifferOnlyInFrameSevensQuotesAndTrailingBlanks) {
    const std::set<int> dos_blank = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::set<int> windows_blank = {7, 8, 9};
    for (int n = 1; n <= config::kFrameCount; ++n) {
        const auto dos = config::frame_lines(n, Layout::dos);
        const auto win = config::frame_lines(n, Layout::windows);
        ASSERT_EQ(dos.size(), win.size()) << n;
        // Stops before the bottom line, whose trailing blank is compared separately below; i + 1 <
        // size also keeps an empty frame from wrapping the unsigned bound.
        for (std::size_t i = 0; i + 1 < dos.size(); ++i) {
            if (n == 7 && i == 1) continue;
            EXPECT_EQ(dos[i], win[i]) << "frame " << n << " line " << i;
        }
        // Cuts after the \xD9 corner, so both layouts are measured against one bottom line without
        // its blank: frame 4 expects a blank in DOS only, frame 7 in both, frame 1 in neither.
        const std::string bottom = dos.back().substr(0, dos.back().find('\xD9') + 1);
        EXPECT_EQ(dos.back(), bottom + (dos_blank.count(n) ? " " : "")) << n;
        EXPECT_EQ(win.back(), bottom + (windows_blank.count(n) ? " " : "")) << n;
    }
    EXPECT_EQ(shown(config::frame_lines(7, Layout::dos)[1]),
              "; │  DO YOU WANT PKZIP \"NORMAL\" COMPRESSED FILES \"EXTRA\" COMPRESSED?   │");
    EXPECT_EQ(shown(config::frame_lines(7, Layout::windows)[1]),
              "; │  DO YOU WANT PKZIP 'NORMAL' COMPRESSED FILES 'EXTRA' COMPRESSED?   │");
    // Frame 13's apostrophe is its own text, not a quote that a layout replaces.
    for (const Layout layout : {Layout::dos, Layout::windows})
        EXPECT_NE(config::frame_lines(13, layout)[1].find("Break -AV'd PKZIP"), std::string::npos);
}

}  // namespace
