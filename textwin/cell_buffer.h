#pragma once
// A screen segment kept in memory, for back ends: 64 KiB of cells laid out as the PC's video memory.
#include <cstddef>
#include <cstdint>

namespace textwin {

constexpr std::size_t kSegmentBytes = 0x10000;

// Byte offset of a cell. Computed in 16 bits like the PC's offsets, so any position stays inside
// its segment (a position off the screen lands on some other cell, never outside the buffer).
inline uint16_t cell_offset(int row, int col, int cols) { return static_cast<uint16_t>((row * cols + col) * 2); }

// Every cell a space in light grey on black: the screen a program finds after CLS.
void cells_blank(uint8_t* segment);

// The device's scroll-up on a segment whose rows are `cols` cells wide.
void cells_scroll_up(uint8_t* segment, int cols, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right);

}  // namespace textwin
