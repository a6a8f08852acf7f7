/*
 * Blanks and scrolls a segment of character and attribute byte pairs in place.
 */
#include "textwin/cell_buffer.h"

namespace textwin {

void cells_blank(uint8_t* segment) {
    for (std::size_t i = 0; i < kSegmentBytes; i += 2) {
        segment[i] = ' ';
        segment[i + 1] = 0x07;
    }
}

void cells_scroll_up(uint8_t* segment, int cols, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right) {
    if (lines == 0 || bottom < top || right < left) return;
    const int height = bottom - top + 1;
    const int moved = lines >= height ? 0 : height - lines;
    // Going downwards reads each source row before it is overwritten.
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const uint16_t to = cell_offset(r, c, cols);
            if (r - top < moved) {
                const uint16_t from = cell_offset(r + lines, c, cols);
                segment[to] = segment[from];
                segment[to + 1] = segment[from + 1];
            } else {
                segment[to] = ' ';
                segment[to + 1] = attr;
            }
        }
    }
}

}  // namespace textwin
