/*
 * Starts the kit over the in-memory display before each test; afterwards it closes the windows and
 * checks that the window count and the allocator's live blocks are both zero.
 */
#include "textwin/tests/kit_fixture.h"

#include "textwin/alloc.h"
#include "textwin/keyboard.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {

void KitTest::SetUp() { memory_kit_start(display); }

void KitTest::TearDown() {
    kit_alloc_fail_after(-1);
    // Closing comes before the checks, because both expect nothing to be open.
    if (win_active != nullptr) win_close_all();
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(kit_live_blocks(), 0) << "the kit left blocks allocated";
}

void KitTest::init() {
    device_install(memory_device(display));
    screen_init();
}

std::string screen_bytes(MemoryDisplay& display) {
    const uint8_t* cells = memory_segment(display, memory_visible_segment(display));
    // A cell is two bytes, character then attribute. The explicit length keeps zero bytes in the
    // string.
    return std::string(reinterpret_cast<const char*>(cells),
                       static_cast<std::size_t>(screen_state.screen_rows) * screen_state.screen_cols * 2);
}

std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> out;
    for (unsigned char ch : text) out.push_back(key_for_char(ch));
    return out;
}

std::vector<uint16_t> keys(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace textwin
