#pragma once
// The thirteen comment frames of KORVANT.CFG, shared by the DOS and the Windows layout.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace config {

enum class Layout { dos, windows };

// One text row: `lead` blanks, the text, `trail` blanks, together the frame's inner width.
// A double quote in the text stands for the layout's quote character (frame_quote).
struct FrameRow {
    int lead;
    std::string_view text;
    int trail;
};

struct Frame {
    int indent;     // blanks between ';' and the box
    int width;      // inner width of the box
    int row_count;  // 1 to 3
    std::array<FrameRow, 3> rows;
    bool dos_blank_after_bottom;
    bool windows_blank_after_bottom;
};

inline constexpr int kFrameCount = 13;

// Frames are numbered 1 to 13 in the order in which both layouts write them.
const Frame& frame(int number);

char frame_quote(Layout layout);

// The box without the comment prefix: also the shape of korsetup's banner.
std::string box_top(int width);
std::string box_row(const FrameRow& row, char quote);
std::string box_bottom(int width);

// Every line of a frame in the file, without line ends: top, rows, bottom.
std::vector<std::string> frame_lines(int number, Layout layout);

}  // namespace config
