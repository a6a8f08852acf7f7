/*
 * Runs form_read on a queued list of keys and copies the form's state wherever that queue holds
 * PROBE. FormTest::script fills the queue and installs scripted_key, which records the probes at
 * the front and then returns the next key. The key function gets no fixture argument, so the queue
 * and the pointers to the fixture's probes and display are globals; SetUp must have set them
 * before a probe is read.
 */
#include "textwin/tests/form_fixture.h"

#include <deque>

#include "textwin/cell_buffer.h"
#include "textwin/help_stack.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

std::deque<uint16_t> g_script;
std::vector<FormState>* g_probes = nullptr;
MemoryDisplay* g_display = nullptr;

FormState form_state(const FormRecord& form) {
    FormState s{};
    int number = 0;
    // From first_field, following prev visits the fields in the order of definition, so the count
    // is the field's number.
    for (const FieldRecord* f = first_field(&form); f != nullptr; f = f->prev) {
        ++number;
        s.work.emplace_back(f->work);
        if (f == form.current) s.field = number;
    }
    s.pos = static_cast<int>(form.cursor - form.current->work) + 1;
    s.row = form.row;
    s.col = form.col;
    s.insert = form.insert != 0;
    s.past_point = form.past_point != 0;
    s.screen = screen_of(*g_display);
    return s;
}

uint16_t scripted_key(uint16_t* end_flag) {
    // A probe is taken when the form asks for its next key, so it shows the effect of the keys
    // before it.
    while (!g_script.empty() && g_script.front() == PROBE) {
        g_probes->push_back(form_state(*win_active->form));
        g_script.pop_front();
    }
    if (g_script.empty()) return KC_ESC;
    const uint16_t key = g_script.front();
    g_script.pop_front();
    *end_flag = key == KC_F10;
    return key;
}

}  // namespace

Screen screen_of(MemoryDisplay& display) {
    return {screen_bytes(display), screen_state.screen_cols, display.cursor_row, display.cursor_col,
            display.cursor_start};
}

std::string Screen::text(int row, int col, int width) const {
    std::string out;
    for (int c = col; c < col + width; ++c) out += cells[cell_offset(row, c, cols)];
    return out;
}

uint8_t Screen::attr(int row, int col) const { return static_cast<uint8_t>(cells[cell_offset(row, col, cols) + 1]); }

void FormTest::SetUp() {
    KitTest::SetUp();
    g_script.clear();
    g_probes = &probes;
    g_display = &display;
    ASSERT_NE(win_open(0, 0, 24, 79, BORDER_NONE, 0x07, 0x07), 0);
}

void FormTest::TearDown() {
    // A form that a test left unread is freed with its window.
    while (win_count > 0 && win_active->form != nullptr) form_release(win_active->form);
    help_stack = nullptr;
    KitTest::TearDown();
}

void FormTest::script(const std::vector<uint16_t>& keys) {
    g_script.assign(keys.begin(), keys.end());
    form_key_hook(scripted_key, &last_key);
}

FormState FormTest::state_after(std::vector<uint16_t> keys) {
    // Clearing lets one test call this repeatedly. A key in `keys` that ends the form would leave
    // the probe unread, which the count below reports.
    probes.clear();
    keys.push_back(PROBE);
    script(keys);
    form_read();
    EXPECT_EQ(probes.size(), 1u);
    return probes.empty() ? FormState{} : probes[0];
}

std::vector<std::pair<int, int>> FormTest::places() const {
    std::vector<std::pair<int, int>> out;
    for (const FormState& s : probes) out.emplace_back(s.field, s.pos);
    return out;
}

std::vector<std::pair<int, int>> FormTest::columns() const {
    std::vector<std::pair<int, int>> out;
    for (const FormState& s : probes) out.emplace_back(s.pos, s.col);
    return out;
}

}  // namespace textwin
