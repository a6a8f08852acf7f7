#pragma once
// A fresh kit over the in-memory display for each test; at the end every window is closed and
// no block of the kit allocator may be left.
#include <gtest/gtest.h>

#include <string>

#include "textwin/memory_device.h"

namespace textwin {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the display again (after a test changed its answers) and runs screen_init.
    void init();
    // The visible screen, or part of it, as text.
    std::string text(SnapshotArea area = {}) { return snapshot_text(display, area); }
    // One line of the screen (columns left..right).
    std::string line(int row, int left = 0, int right = 79) { return text({row, left, row, right}); }
    // The raw bytes of the visible segment's first rows * cols cells.
    std::string screen_bytes();

    MemoryDisplay display;
};

}  // namespace textwin
