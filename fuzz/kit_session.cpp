/*
 * Starts and ends one fuzz input's run of the text-window kit, and opens windows from input bytes.
 * The start copies the screen segment before a window exists; the end closes what is open and
 * compares the segment with that copy. A start needs its end, as the display is static and the
 * next session reuses its memory.
 */
#include "fuzz/kit_session.h"

#include <utility>

#include "textwin/alloc.h"
#include "textwin/cell_buffer.h"
#include "textwin/video.h"

namespace fuzz {

using namespace textwin;

KitSession kit_session_start(bool monochrome) {
    static MemoryDisplay display;
    MemoryDisplay fresh;
    // Of the last session's display the segments alone are kept: they go into a default display,
    // and moving that back resets the other fields.
    fresh.segments.swap(display.segments);
    display = std::move(fresh);
    display.video_mode = monochrome ? 7 : 3;
    memory_kit_start(display);
    KitSession session{display, {}};
    session.before = kit_segment(session);
    return session;
}

std::vector<uint8_t> kit_segment(KitSession& session) {
    const uint8_t* cells = memory_segment(session.display, memory_visible_segment(session.display));
    return {cells, cells + kSegmentBytes};
}

void kit_session_end(KitSession& session) {
    if (win_active != nullptr) win_close_all();
    FUZZ_CHECK(win_count == 0, std::to_string(win_count) + " windows left");
    FUZZ_CHECK(kit_segment(session) == session.before, "closing every window left the screen changed");
    FUZZ_CHECK(kit_live_blocks() == 0, std::to_string(kit_live_blocks()) + " blocks of the kit left");
}

int16_t open_window(FuzzInput& in) {
    // Titles are the caller's and must outlive the window.
    static const char kTitle[] = "A title longer than the narrower windows are wide";
    const int top = in.byte() % 25;
    // The modulus shrinks as top grows, so bottom stays within 24: top 24 leaves modulus 1 and
    // bottom 24.
    const int bottom = top + in.byte() % (25 - top);
    const int left = in.byte() % 80;
    const int right = left + in.byte() % (80 - left);
    const int style = in.byte() % 6;
    const int attr = in.byte();
    const uint8_t extras = in.byte();
    const int16_t handle = win_open(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                                    static_cast<int16_t>(right), static_cast<int16_t>(style), attr ^ 0x0F, attr);
    if (handle == 0) return 0;
    if ((extras & 1) != 0 && bottom + 1 < 25 && right + 2 < 80) win_shadow(static_cast<int16_t>(extras & 0x70));
    // Skips up to 49 characters; at 49 the pointer stands on the NUL and the title is empty.
    if ((extras & 2) != 0) win_title(kTitle + (extras >> 2) % sizeof kTitle, static_cast<int16_t>(extras >> 6), attr);
    return handle;
}

bool in_interior(const WindowRecord& w, int row, int col) {
    return win_position_valid(w, row - interior_top(w), col - interior_left(w));
}

}  // namespace fuzz
