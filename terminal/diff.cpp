/*
 * Compares a segment with the remembered cells and updates that memory as it goes, so an immediate
 * second call finds nothing.
 */
#include "terminal/diff.h"

namespace textwin {

std::vector<int> cells_to_show(ShownCells& shown, const uint8_t* segment) {
    std::vector<int> changed;
    for (int i = 0; i < kTerminalRows * kTerminalCols; ++i) {
        // Attribute high, character low: 'A' with attribute 0x07 is 0x0741.
        const auto cell = static_cast<uint16_t>(segment[2 * i + 1] << 8 | segment[2 * i]);
        if (shown.valid && shown.cells[static_cast<std::size_t>(i)] == cell) continue;
        shown.cells[static_cast<std::size_t>(i)] = cell;
        changed.push_back(i);
    }
    shown.valid = true;
    return changed;
}

}  // namespace textwin
