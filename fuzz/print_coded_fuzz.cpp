// win_print_coded with arbitrary text in the top one of one to three random windows. Input: a
// byte of settings (monochrome, a tab width of its own), the tab width when it has one, the
// number of windows, seven bytes per window, a byte for the starting cursor, then the text.
// Nothing may land outside the active window's interior, the window cursor must end inside it
// with the hardware cursor on it, and the kit's allocator must be balanced.
#include <string>

#include "fuzz/kit_session.h"
#include "textwin/alloc.h"
#include "textwin/output.h"
#include "textwin/video.h"

using namespace textwin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t settings = in.byte();
    fuzz::KitSession session = fuzz::kit_session_start((settings & 1) != 0);
    if ((settings & 2) != 0) tab_width = in.byte();  // else the kit's 8
    const int windows = 1 + in.byte() % 3;
    for (int i = 0; i < windows; ++i) fuzz::open_window(in);
    const uint8_t start = in.byte();
    const auto text = fuzz::exact_c_string(in.take_rest());

    if (win_active == nullptr) {
        FUZZ_CHECK(win_print_coded(text.get()) == WS_NO_WINDOW, "no window");
        fuzz::kit_session_end(session);
        return 0;
    }
    const WindowRecord& w = *win_active;
    win_goto(start >> 4, start & 0x0F);  // refused when outside: the cursor then stays home
    const std::vector<uint8_t> before = fuzz::kit_segment(session);
    const long blocks = kit_live_blocks();

    // A window that is all border has no cell for the text: it must be refused untouched.
    FUZZ_CHECK(win_print_coded(text.get()) == (interior_has_room(w) ? WS_OK : WS_BAD_POSITION),
               std::to_string(win_status));
    if (!interior_has_room(w)) {
        FUZZ_CHECK(fuzz::kit_segment(session) == before, "a window without interior was written");
        fuzz::kit_session_end(session);
        return 0;
    }
    fuzz::check_only_changed(before, fuzz::kit_segment(session),
                             [&](int row, int col) { return fuzz::in_interior(w, row, col); });
    FUZZ_CHECK(fuzz::in_interior(w, w.row, w.col),
               "window cursor at " + std::to_string(w.row) + "," + std::to_string(w.col));
    FUZZ_CHECK(session.display.cursor_row == w.row && session.display.cursor_col == w.col,
               "the hardware cursor is not on the window cursor");
    FUZZ_CHECK(kit_live_blocks() == blocks, "printing took or gave back blocks");
    fuzz::kit_session_end(session);
    return 0;
}
