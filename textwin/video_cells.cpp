// Attributes and the cells of the screen buffer.
#include <algorithm>

#include "textwin/alloc.h"
#include "textwin/cell_buffer.h"
#include "textwin/device.h"
#include "textwin/video.h"

namespace textwin {
namespace {

// Looked up at each call, so a change of the active device or of screen_segment takes effect at
// the next drawing operation.
uint8_t* buffer() {
    const Device& d = device_active();
    return d.screen_buffer(d.ctx, screen_state.screen_segment);
}

// A byte offset, two per cell: the character sits at the offset and its attribute in the byte
// after it.
uint16_t offset(int row, int col) { return cell_offset(row, col, screen_state.screen_cols); }

void store(uint8_t* b, uint16_t at, uint8_t ch, uint8_t attr) {
    b[at] = ch;
    b[at + 1] = attr;
}

// Rows and columns of a rectangle; an inverted one has none.
long extent(int16_t first, int16_t last) { return std::max(0L, static_cast<long>(last) - first + 1); }

constexpr int kSaveHeaderWords = 4;

}  // namespace

// Backgrounds 2, 3, 6 and 7 become reverse video and the rest become light on black, with blink
// kept: 0x3E gives 0x70 and 0x1E gives 0x0F. Each result maps to itself.
uint8_t attr_map(int16_t attr) {
    auto a = static_cast<uint8_t>(attr);
    if (!screen_state.mono_attributes) return a;
    switch (a & 0x70) {
    case 0x20:
    case 0x30:
    case 0x60:
    case 0x70: return static_cast<uint8_t>((a & 0xF0) | 0x70);
    default:
        // Intensity without a foreground colour is dropped, so 0x08 ends as normal 0x07; otherwise
        // the next line would make it bright 0x0F.
        if ((a & 0x0F) == 0x08) a &= 0xF7;
        return static_cast<uint8_t>((a | 0x07) & 0x8F);
    }
}

uint8_t attr_reverse(int16_t attr) {
    const auto a = static_cast<uint8_t>(attr);
    // For example 0x9E gives 0xE9: colours 6 and 1 change places while bits 3 and 7 stay. Applying
    // it twice returns the original.
    return static_cast<uint8_t>(((a >> 4) & 0x07) | ((a << 4) & 0x70) | (a & 0x88));
}

void screen_put_cell(int16_t row, int16_t col, int16_t attr, int16_t ch) {
    store(buffer(), offset(row, col), static_cast<uint8_t>(ch), attr_map(attr));
}

void screen_put_string(int16_t row, int16_t col, int16_t attr, const char* text) {
    uint8_t* b = buffer();
    const uint8_t a = attr_map(attr);
    uint16_t at = offset(row, col);
    // The offset just moves on two bytes per character, which is why text runs into the next row.
    // An empty string writes nothing.
    for (const char* p = text; *p; ++p, at += 2) store(b, at, static_cast<uint8_t>(*p), a);
}

void screen_fill(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t ch, int16_t attr) {
    uint8_t* b = buffer();
    const uint8_t a = attr_map(attr);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) store(b, offset(r, c), static_cast<uint8_t>(ch), a);
}

Cell screen_get_cell(int16_t row, int16_t col) {
    const uint8_t* b = buffer();
    const uint16_t at = offset(row, col);
    return static_cast<Cell>(b[at + 1] << 8 | b[at]);
}

void screen_set_cell(int16_t row, int16_t col, Cell cell) {
    // Skipping attr_map matters for restoring: on a monochrome screen it would turn a stored 0x1E
    // into 0x0F.
    store(buffer(), offset(row, col), static_cast<uint8_t>(cell), static_cast<uint8_t>(cell >> 8));
}

SaveBuffer* screen_save(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    const long rows = extent(top, bottom);
    const long cols = extent(left, right);
    // The rectangle 1,2-4,7 has 4 * 6 = 24 cells and takes 28 words, 56 bytes. An inverted one
    // still gets a block holding just the header.
    auto* words = static_cast<uint16_t*>(kit_alloc((rows * cols + kSaveHeaderWords) * sizeof(uint16_t)));
    if (words == nullptr) return nullptr;
    words[0] = static_cast<uint16_t>(top);
    words[1] = static_cast<uint16_t>(left);
    words[2] = static_cast<uint16_t>(bottom);
    words[3] = static_cast<uint16_t>(right);
    uint16_t* cell = words + kSaveHeaderWords;
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            *cell++ = screen_get_cell(static_cast<int16_t>(top + r), static_cast<int16_t>(left + c));
    return words;
}

void screen_restore(SaveBuffer* saved) {
    // Casting back to signed recovers a negative coordinate stored in an unsigned word.
    const auto top = static_cast<int16_t>(saved[0]);
    const auto left = static_cast<int16_t>(saved[1]);
    const long rows = extent(top, static_cast<int16_t>(saved[2]));
    const long cols = extent(left, static_cast<int16_t>(saved[3]));
    const uint16_t* cell = saved + kSaveHeaderWords;
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            screen_set_cell(static_cast<int16_t>(top + r), static_cast<int16_t>(left + c), *cell++);
    // The caller's pointer is dead from here on, so a buffer can be restored only once.
    kit_free(saved);
}

void screen_scroll_up(int16_t lines, int16_t attr, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    const Device& d = device_active();
    // The attribute bypasses attr_map; a caller that wants the monochrome translation applies it
    // first.
    d.scroll_up(d.ctx, static_cast<uint8_t>(lines), static_cast<uint8_t>(attr), static_cast<uint8_t>(top),
                static_cast<uint8_t>(left), static_cast<uint8_t>(bottom), static_cast<uint8_t>(right));
}

}  // namespace textwin
