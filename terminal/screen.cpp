// Showing the cell buffer and the cursor: only what changed, in one write per update.
#include "terminal/device.h"
#include "terminal/signals.h"
#include "terminal/state.h"

namespace textwin {

void ncurses_present(const Device& device) { terminal_present(terminal_of(device.ctx)); }

void terminal_present(TerminalState& t) {
    if (!t.open) return;
    std::string out;
    // After a resize or a return from a stop nothing on the terminal can be trusted.
    if (terminal_take_redraw_request()) {
        out += t.info.sequences.blank_screen;
        t.writer = WriterState{};
        t.shown.valid = false;
    }
    const CursorPlace cursor{t.cursor_row, t.cursor_col, cursor_look(t.cursor_start, t.cursor_end)};
    write_update(t.info.sequences, t.writer, t.cells.data(), cells_to_show(t.shown, t.cells.data()), cursor, t.bells,
                 out);
    t.bells = 0;
    terminal_write(out);
}

}  // namespace textwin
