#pragma once
// A form on the memory display: a borderless full-screen window (window positions are screen
// positions), keys scripted through the form's key function, and probes that record the form's
// state at chosen points of the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_device/memory_device.h"
#include "textwin/forms.h"
#include "textwin/keyboard.h"
#include "textwin/tests/kit_fixture.h"

namespace textwin {

// A script entry that records the form's state instead of giving a key.
constexpr uint16_t PROBE = 0xFFFF;

// The memory display's screen: cells as bytes (character, attribute) and the hardware cursor.
struct Screen {
    std::string cells;
    int cols, cursor_row, cursor_col, cursor_start;
    std::string text(int row, int col, int width) const;  // code page 437 bytes
    uint8_t attr(int row, int col) const;
};
Screen screen_of(MemoryDisplay& display);

struct FormState {
    int field;  // 1-based in the order of definition
    int pos;    // 1-based position in the field
    int row, col;
    bool insert, past_point;
    std::vector<std::string> work;  // every field's work copy, in the order of definition
    Screen screen;
};

class FormTest : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every key, F10 included, comes from the script through the form's key function, which
    // ends the form on F10 as the utility's does; an exhausted script gives Esc.
    void script(const std::vector<uint16_t>& keys);
    // Reads the form on `keys` and one probe after them (the exhausted script then ends the form
    // with Esc); the state at the probe.
    FormState state_after(std::vector<uint16_t> keys);
    // Where each probe found the cursor: (field, position).
    std::vector<std::pair<int, int>> places() const;
    // ... and on which column: (position, column).
    std::vector<std::pair<int, int>> columns() const;

    // Window positions are screen positions.
    Screen screen() { return screen_of(display); }

    uint16_t last_key = 0;
    std::vector<FormState> probes;
};

}  // namespace textwin
