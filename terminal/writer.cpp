/*
 * Turns a list of changed screen cells into the bytes that bring a terminal up to date, appended
 * to a string for the caller to send. write_update goes through the cells, erases longer blank
 * runs where it can and writes the others one by one. The helpers share a WriterState holding the
 * position, look, character set and cursor the terminal is believed to have, and send bytes just
 * where the wanted state differs. That state must match the terminal, so output from elsewhere
 * calls for marking it unknown.
 */
#include "terminal/writer.h"

#include <algorithm>

#include "terminal/diff.h"

namespace textwin {
namespace {

// "ESC [ parameters m", which can be joined with others of its kind into one sequence.
bool plain_sgr(const std::string& s) {
    // A bare ESC [ m has three bytes and fails the length test, so a reset in that form is not
    // joined with others.
    if (s.size() < 4 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
    for (std::size_t i = 2; i + 1 < s.size(); ++i)
        if ((s[i] < '0' || s[i] > '9') && s[i] != ';') return false;
    return true;
}

// Joins neighbouring plain sequences by turning the last m into a semicolon and adding the next
// one from its third byte: ESC [ 97 m and ESC [ 44 m become ESC [ 97;44 m. joinable starts out
// false, so bytes that were in out before the call are left alone.
void append_sgr(const std::vector<const std::string*>& parts, std::string& out) {
    bool joinable = false;  // `out` ends with a plain sequence that the next one can join
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        const bool plain = plain_sgr(*part);
        if (plain && joinable) {
            out.back() = ';';
            out.append(*part, 2, std::string::npos);
        } else {
            out += *part;
        }
        joinable = plain;
    }
}

// Each change of character set goes through here, apart from the reset in set_look, which turns
// the set off first to keep the record right.
void set_line_drawing(const TerminalSequences& seq, WriterState& state, bool on, std::string& out) {
    if (state.line_drawing == on) return;
    out += on ? seq.line_drawing_on : seq.line_drawing_off;
    state.line_drawing = on;
}

// Sends the difference between the current look and the wanted one. Attributes can be turned on
// one at a time but not off, so losing one takes a reset, after which both colours and all wanted
// attributes are sent again. An unknown look is handled the same way. A negative colour means that
// none is to be set.
void set_look(const TerminalSequences& seq, WriterState& state, const CellLook& want, std::string& out) {
    if (state.look_known && state.look == want) return;
    const CellLook& from = state.look;
    const bool reset = !state.look_known || (from.bold && !want.bold) || (from.blink && !want.blink) ||
                       (from.reverse && !want.reverse) || (from.underline && !want.underline);
    std::vector<const std::string*> parts;
    if (reset) {
        set_line_drawing(seq, state, false, out);  // the reset may take the set away unannounced
        parts.push_back(&seq.reset);
    }
    if (want.fg >= 0 && (reset || from.fg != want.fg))
        parts.push_back(&seq.foreground[static_cast<std::size_t>(want.fg)]);
    if (want.bg >= 0 && (reset || from.bg != want.bg))
        parts.push_back(&seq.background[static_cast<std::size_t>(want.bg)]);
    const auto turn_on = [&](bool wanted, bool had, const std::string& sequence) {
        if (wanted && (reset || !had)) parts.push_back(&sequence);
    };
    turn_on(want.bold, from.bold, seq.bold);
    turn_on(want.blink, from.blink, seq.blink);
    turn_on(want.reverse, from.reverse, seq.reverse);
    turn_on(want.underline, from.underline, seq.underline);
    append_sgr(parts, out);
    state.look = want;
    state.look_known = true;
}

// Starts with the absolute move, which works from anywhere, and replaces it by a shorter one if
// the cursor is known to be in the same row. A candidate must be strictly shorter, so on a tie the
// earlier one stays. column, right and left may be unset; cursor_to is called unchecked and must
// be there.
void move_to(const TerminalSequences& seq, WriterState& state, int row, int col, std::string& out) {
    if (state.position_known && state.row == row && state.col == col) return;
    std::string best = seq.cursor_to(row, col);
    const auto consider = [&](const std::string& candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
    };
    if (state.position_known && state.row == row) {
        if (seq.column) consider(seq.column(col));
        if (seq.right && col > state.col) consider(seq.right(col - state.col));
        if (seq.left && col < state.col) consider(seq.left(state.col - col));
    }
    out += best;
    state.position_known = true;
    state.row = row;
    state.col = col;
}

void write_cell(const TerminalSequences& seq, WriterState& state, int index, uint8_t ch, uint8_t attr,
                std::string& out) {
    const int row = index / kTerminalCols;
    const int col = index % kTerminalCols;
    // Writing the bottom right cell makes some terminals scroll, which would shift the whole
    // picture.
    if (!seq.writes_last_cell && row == kTerminalRows - 1 && col == kTerminalCols - 1) return;
    move_to(seq, state, row, col, out);
    set_look(seq, state, cell_look(attr, seq.depth), out);
    const Glyph glyph = cell_glyph(ch, seq.utf8);
    if (glyph.line_drawing) {
        const char letter = glyph.text[0];
        // Looks up the terminal's own code for the letter; 0 means that its set has none, and the
        // ASCII form is written with the set turned off.
        const char shown = seq.line_drawing[static_cast<unsigned char>(letter)];
        set_line_drawing(seq, state, shown != 0, out);
        out += shown != 0 ? shown : line_drawing_ascii(letter);
    } else {
        set_line_drawing(seq, state, false, out);
        out += glyph.text;
    }
    // Past the last column the terminal waits to wrap or has wrapped: either way, unknown.
    if (++state.col >= kTerminalCols) state.position_known = false;
}

// Blanks in one attribute from `index` to the end of its row or to the first other cell: how many.
int blank_run(const uint8_t* segment, int index) {
    // Stops at the end of the row, as an erase does not go on into the next: for index 85 the
    // limit is 160.
    const int row_end = (index / kTerminalCols + 1) * kTerminalCols;
    int end = index;
    while (end < row_end && segment[2 * end] == ' ' && segment[2 * end + 1] == segment[2 * index + 1]) ++end;
    return end - index;
}

// Blanks a run of cells by erasing when that is shorter than writing them; false when it is not.
bool erase_run(const TerminalSequences& seq, WriterState& state, int index, int run, uint8_t attr, std::string& out) {
    // Shorter runs cost about as much to erase as to write. An erase to the end of the row is
    // exempt, since its sequence needs no count.
    constexpr int kWorthErasing = 8;
    const CellLook look = cell_look(attr, seq.depth);
    // Erased cells take the background colour at most, never reverse video or underline.
    if (look.reverse || look.underline || (look.bg >= 0 && !seq.erases_in_colour)) return false;
    const int col = index % kTerminalCols;
    const bool to_end = col + run == kTerminalCols && !seq.erase_to_end.empty();
    if (!to_end && (run < kWorthErasing || !seq.erase)) return false;
    move_to(seq, state, index / kTerminalCols, col, out);
    set_look(seq, state, look, out);
    // Erasing does not move the cursor, so unlike write_cell this leaves the recorded column
    // alone.
    out += to_end ? seq.erase_to_end : seq.erase(run);
    return true;
}

// An unknown cursor is treated as hidden, so the first visible one gets the show sequence too.
// Without shape sequences, a block becomes the very visible cursor if there is one, and an
// underline the normal one.
void set_cursor(const TerminalSequences& seq, WriterState& state, CursorLook want, std::string& out) {
    if (state.cursor_known && state.cursor == want) return;
    const bool was_hidden = !state.cursor_known || state.cursor == CursorLook::hidden;
    if (want == CursorLook::hidden) {
        out += seq.cursor_hide;
    } else if (!seq.cursor_block.empty()) {
        if (was_hidden) out += seq.cursor_show;
        out += want == CursorLook::block ? seq.cursor_block : seq.cursor_underline;
    } else {
        const bool very = want == CursorLook::block && !seq.cursor_very_visible.empty();
        out += very ? seq.cursor_very_visible : seq.cursor_show;
    }
    state.cursor = want;
    state.cursor_known = true;
}

}  // namespace

// changed must be in ascending order, because the skipping after an erase relies on it. Index 85
// means row 1, column 5, with its two bytes at 170 in segment.
void write_update(const TerminalSequences& seq, WriterState& state, const uint8_t* segment,
                  const std::vector<int>& changed, CursorPlace cursor, int bells, std::string& out) {
    std::size_t i = 0;
    while (i < changed.size()) {
        const int index = changed[i];
        // The run is measured in the segment, so it may take in blanks that have not changed;
        // erasing them again does no harm and saves splitting the run.
        const int run = segment[2 * index] == ' ' ? blank_run(segment, index) : 0;
        // A single blank is cheaper to write than to erase. After an erase, all changed cells
        // inside the run are done and are passed over.
        if (run > 1 && erase_run(seq, state, index, run, segment[2 * index + 1], out)) {
            while (i < changed.size() && changed[i] < index + run) ++i;
            continue;
        }
        write_cell(seq, state, index, segment[2 * index], segment[2 * index + 1], out);
        ++i;
    }
    // The set must not stay on between updates, or text from elsewhere would come out as lines.
    set_line_drawing(seq, state, false, out);
    set_cursor(seq, state, cursor.look, out);
    // Comes after all cells, since writing them moves the cursor. A place outside the screen is
    // pulled to its edge, and a hidden cursor is left where it is.
    if (cursor.look != CursorLook::hidden)
        move_to(seq, state, std::min(cursor.row, kTerminalRows - 1), std::min(cursor.col, kTerminalCols - 1), out);
    if (bells > 0) out += seq.ring;
}

}  // namespace textwin
