#pragma once
// A fresh kit over the in-memory display for each test; at the end every window is closed and
// no block of the kit allocator may be left.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "memory_device/memory_device.h"

namespace textwin {

// The raw bytes of the visible segment's first rows * cols cells.
std::string screen_bytes(MemoryDisplay& display);

// The keys that type a text.
std::vector<uint16_t> typed(const std::string& text);
// Key lists put together: keys({{KC_TAB}, typed("ab"), {KC_F10}}).
std::vector<uint16_t> keys(std::initializer_list<std::vector<uint16_t>> parts);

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
    std::string screen_bytes() { return textwin::screen_bytes(display); }

    MemoryDisplay display;
};

}  // namespace textwin
