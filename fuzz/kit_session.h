#pragma once
// The text-window kit on a fresh in-memory display for one input of a fuzz target, and windows
// made from input bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "memory_device/memory_device.h"
#include "textwin/windows.h"

namespace fuzz {

struct KitSession {
    textwin::MemoryDisplay& display;
    std::vector<uint8_t> before;  // the screen segment before any window opened
};

// One display serves every session: blanking a new 64 KiB segment each time would cost more than
// the input, and each session ends with the segment as it found it.
KitSession kit_session_start(bool monochrome);
// The whole 64 KiB segment the display shows.
std::vector<uint8_t> kit_segment(KitSession& session);
// Closes every window: the segment must be back as it was and no block of the kit left.
void kit_session_end(KitSession& session);

// A window on the screen (with room for its shadow when it gets one), perhaps titled, from seven
// bytes of input; its handle, or 0 when the kit refused it.
int16_t open_window(FuzzInput& in);

// Whether a screen cell lies in the interior of a window.
bool in_interior(const textwin::WindowRecord& w, int row, int col);
// Stops the run when a byte of the segment changed that is not in a screen cell (row, col) for
// which may_change(row, col) holds; bytes beyond the screen's cells must never change.
template <typename MayChange>
void check_only_changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, MayChange may_change) {
    constexpr int cols = 80;
    constexpr std::size_t screen_bytes = 25 * cols * 2;
    FUZZ_CHECK(std::equal(before.begin() + screen_bytes, before.end(), after.begin() + screen_bytes),
               "a byte beyond the screen changed");
    for (std::size_t i = 0; i < screen_bytes; ++i) {
        if (before[i] == after[i]) continue;
        const int cell = static_cast<int>(i / 2);
        FUZZ_CHECK(may_change(cell / cols, cell % cols),
                   "cell " + std::to_string(cell / cols) + "," + std::to_string(cell % cols) + " changed");
    }
}

}  // namespace fuzz
