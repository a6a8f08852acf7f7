#pragma once
// What the terminal shows of the 80x25 screen buffer, so that each update writes only the cells
// that changed since the last one.
#include <array>
#include <cstdint>
#include <vector>

namespace textwin {

constexpr int kTerminalRows = 25;
constexpr int kTerminalCols = 80;

struct ShownCells {
    std::array<uint16_t, kTerminalRows * kTerminalCols> cells{};
    bool valid = false;  // false: nothing is known to be shown, every cell counts as changed
};

// Indices (row * 80 + column) of the cells of `segment` that differ from what was shown, in screen
// order; afterwards they count as shown.
std::vector<int> cells_to_show(ShownCells& shown, const uint8_t* segment);

}  // namespace textwin
