// win_print_coded: text with escape sequences that change the attribute, move the cursor, repeat
// a character or clear parts of the window in the middle of a string.
#include "textwin/output.h"
#include "textwin/output_steps.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kBackspace = 8;

bool is_sequence_code(uint8_t code) {
    switch (code) {
    case '+':
    case '-':
    case 'A':
    case 'B':
    case 'F':
    case 'I':
    case 'L':
    case 'X':
    case 'C':
    case 'R':
    case 'D':
    case 'E': return true;
    default: return false;
    }
}

// Reads one argument byte; false at the end of the text (a sequence cut short is dropped).
bool take(const uint8_t*& p, uint8_t& out) {
    if (*p == 0) return false;
    out = *p++;
    return true;
}

// One sequence after its ESC and code letter, with `base` the run's attribute. False when the
// text ended inside it.
bool run_sequence(WindowRecord& w, uint8_t code, const uint8_t*& p, uint8_t& base) {
    const int row = w.row - interior_top(w);
    const int col = w.col - interior_left(w);
    uint8_t a = 0;
    uint8_t n = 0;
    switch (code) {
    case '+': win_text_attr(++base); return true;
    case '-': win_text_attr(--base); return true;
    case 'I': win_text_attr(base ^ 0x08); return true;
    case 'L': win_text_attr(base ^ 0x80); return true;
    case 'X': win_text_attr(attr_reverse(base)); return true;
    case 'A':
        if (!take(p, a)) return false;
        win_text_attr(a);
        return true;
    case 'B':
        if (!take(p, a)) return false;
        win_text_attr((a & 0x70) | (base & 0x8F));
        return true;
    case 'F':
        if (!take(p, a)) return false;
        win_text_attr((a & 0x07) | (base & 0xF8));
        return true;
    case 'C':
        if (!take(p, n)) return false;
        win_goto(static_cast<int16_t>(row), static_cast<int8_t>(n));
        return true;
    case 'R':
        if (!take(p, n)) return false;
        win_goto(static_cast<int8_t>(n), static_cast<int16_t>(col));
        return true;
    case 'D':
        if (!take(p, a) || !take(p, n)) return false;
        win_putch_repeat(a, static_cast<int8_t>(n));
        return true;
    default:  // 'E'
        if (!take(p, a)) return false;
        if (a == 'L') win_clear_eol();
        if (a == 'S') win_clear_eos();
        if (a == 'W') win_clear(w.attr);
        return true;
    }
}

}  // namespace

int16_t win_print_coded(const char* text) {
    WindowRecord* w = win_active;
    if (const int16_t status = output_window_status(w)) return win_set_status(status);
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    bool in_run = false;
    uint8_t base = 0;
    while (*p != 0) {
        const uint8_t ch = *p++;
        TextCursor at = cursor_of(*w);
        if (ch == kEsc) {
            if (!in_run) base = w->text_attr;
            in_run = true;
            if (*p == 0) break;
            // An unknown letter: the ESC is dropped and the letter is text.
            if (!is_sequence_code(*p)) continue;
            const uint8_t code = *p++;
            if (!run_sequence(*w, code, p, base)) break;
            at = cursor_of(*w);
        } else {
            in_run = false;
            output_byte(*w, at, ch);
        }
        output_settle(*w, at);
        store_cursor(*w, at);
        if (ch == kBackspace) cursor_set_pos(w->row, w->col);
    }
    cursor_set_pos(w->row, w->col);
    return win_set_status(WS_OK);
}

}  // namespace textwin
