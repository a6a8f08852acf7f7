/*
 * Builds the comment boxes of the configuration file out of one constant table, so that both
 * layouts draw on the same texts and sizes. A caller names a frame by number and a layout;
 * frame_lines looks the frame up, draws top, rows and bottom through box_line, and puts the ';'
 * and the indent before each line. The layouts differ here in two points only, the quote character
 * and a blank after the bottom line. The box functions can also be called alone, for a box without
 * the comment prefix.
 */
#include "format/frames.h"

#include <algorithm>

namespace config {
namespace {

// Box-drawing characters, code page 437.
constexpr char kBoxTopLeft = '\xDA';
constexpr char kBoxHorizontal = '\xC4';
constexpr char kBoxTopRight = '\xBF';
constexpr char kBoxVertical = '\xB3';
constexpr char kBoxBottomLeft = '\xC0';
constexpr char kBoxBottomRight = '\xD9';

// Row texts stand exactly as the converter's authors wrote them, "will converted" included.
constexpr std::array<Frame, kFrameCount> kFrames = {{
    {3,
     65,
     3,
     {{{65, "", 0}, {4, "KORVANT CONVERTER CONFIGURATION FILE  (place in your path)", 3}, {65, "", 0}}},
     false,
     false},
    {3,
     65,
     2,
     {{{12, "PUT THE ARCHIVER YOU WANT TO USE BELOW", 15}, {10, "Every archive found will converted to this", 13}}},
     false,
     false},
    {2, 60, 1, {{{9, "NOW LIST ALL THE FILES YOU WANT TO CONVERT", 9}}}, false, false},
    {3, 59, 1, {{{5, "DO YOU WANT TO STRIP THE COMMENTS IN FOUND FILES?", 5}}}, true, false},
    {3, 45, 1, {{{12, "ADD A COMMENT FILE?", 14}}}, true, false},
    {1, 54, 1, {{{4, "PROCESS .EXE SELF-EXTRACTORS THAT ARE FOUND?", 6}}}, true, false},
    {1, 68, 1, {{{2, "DO YOU WANT PKZIP \"NORMAL\" COMPRESSED FILES \"EXTRA\" COMPRESSED?", 3}}}, true, true},
    {2, 60, 1, {{{3, "GO THROUGH ALL DIRECTORIES UNDERNEATH THE CURRENT ONE?", 3}}}, true, true},
    {4, 41, 1, {{{5, "DO YOU WANT TO LOG ALL FILES?", 7}}}, true, true},
    {4, 45, 1, {{{5, "DELETE OLD FILES AFTER CONVERSION?", 6}}}, true, false},
    {4, 54, 1, {{{7, "LIST ARCHIVED FILES BEFORE PROCESSING?", 9}}}, true, false},
    {4, 45, 1, {{{9, "SCAN THE ARCHIVE FOR VIRUSES?", 7}}}, true, false},
    {4, 45, 1, {{{7, "Break -AV'd PKZIP and ARJ Files?", 6}}}, true, false},
}};

// Run by the compiler, so a changed row text whose blanks no longer add up to the width stops the
// build instead of drawing a crooked right edge. The first row of frame 4 passes because 5 blanks,
// 49 characters and 5 blanks make 59.
constexpr bool rows_fill_their_frames() {
    for (const Frame& f : kFrames) {
        if (f.row_count < 1 || f.row_count > 3) return false;
        for (int i = 0; i < f.row_count; ++i) {
            const FrameRow& r = f.rows[i];
            if (r.lead + static_cast<int>(r.text.size()) + r.trail != f.width) return false;
        }
    }
    return true;
}
static_assert(rows_fill_their_frames());

}  // namespace

// Numbers start at 1 and the table at 0. A number outside 1 to 13 makes at() throw
// std::out_of_range; 0 does so too, since -1 turns into a huge unsigned index.
const Frame& frame(int number) { return kFrames.at(number - 1); }

char frame_quote(Layout layout) { return layout == Layout::dos ? '"' : '\''; }

namespace {

// Built by appending: GCC 12 warns wrongly about overlapping copies in chains of operator+.
std::string box_line(char left, int lead, std::string_view middle, int trail, char fill, char right) {
    std::string line(1, left);
    line.append(lead, fill);
    line += middle;
    line.append(trail, fill);
    line += right;
    return line;
}

}  // namespace

// With no middle text and no trail, the lead alone draws the whole edge.
std::string box_top(int width) { return box_line(kBoxTopLeft, width, "", 0, kBoxHorizontal, kBoxTopRight); }

// The quote is replaced one character for one, so the widths checked at compile time hold for
// either layout.
std::string box_row(const FrameRow& row, char quote) {
    std::string text(row.text);
    std::replace(text.begin(), text.end(), '"', quote);
    return box_line(kBoxVertical, row.lead, text, row.trail, ' ', kBoxVertical);
}

std::string box_bottom(int width) { return box_line(kBoxBottomLeft, width, "", 0, kBoxHorizontal, kBoxBottomRight); }

// Gives row_count + 2 lines; frame 1 has three rows and so gives five.
std::vector<std::string> frame_lines(int number, Layout layout) {
    const Frame& f = frame(number);
    std::string prefix(1, ';');
    prefix.append(f.indent, ' ');
    std::vector<std::string> lines{prefix + box_top(f.width)};
    for (int i = 0; i < f.row_count; ++i) lines.push_back(prefix + box_row(f.rows[i], frame_quote(layout)));
    // The blank is part of the file's bytes: frame 4 ends in one in the DOS layout but not in the
    // Windows layout.
    const bool blank = layout == Layout::dos ? f.dos_blank_after_bottom : f.windows_blank_after_bottom;
    lines.push_back(prefix + box_bottom(f.width) + (blank ? " " : ""));
    return lines;
}

}  // namespace config
