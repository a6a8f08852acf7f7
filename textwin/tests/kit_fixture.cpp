#include "textwin/tests/kit_fixture.h"

#include "textwin/alloc.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {

void KitTest::SetUp() { memory_kit_start(display); }

void KitTest::TearDown() {
    kit_alloc_fail_after(-1);
    if (win_active != nullptr) win_close_all();
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(kit_live_blocks(), 0) << "the kit left blocks allocated";
}

void KitTest::init() {
    device_install(memory_device(display));
    screen_init();
}

std::string KitTest::screen_bytes() {
    const uint8_t* cells = memory_segment(display, memory_visible_segment(display));
    return std::string(reinterpret_cast<const char*>(cells),
                       static_cast<std::size_t>(screen_state.screen_rows) * screen_state.screen_cols * 2);
}

}  // namespace textwin
