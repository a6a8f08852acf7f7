// A form of random fields on a random window, fed arbitrary key codes. Input: a byte of
// settings, seven bytes for the window, the two field attributes, the number of fields, per field
// its mask and first value (each ending at a NUL) and four bytes (conversion, mode and
// validator, row, column), then the keys. Between keys the cursor model must hold; at the end the buffers hold what the
// way the form ended promises, only the fields' cells have changed and the form is freed.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/kit_session.h"
#include "masks/masks.h"
#include "textwin/alloc.h"
#include "textwin/forms.h"
#include "textwin/keyboard.h"
#include "textwin/tests/form_invariants.h"

using namespace textwin;

namespace {

constexpr uint16_t kTableKeys[] = {
#define FUZZ_TABLE_KEY(name, code, text) code,
    TEXTWIN_KEY_CODES(FUZZ_TABLE_KEY)
#undef FUZZ_TABLE_KEY
};

struct Field {
    std::unique_ptr<char[]> mask;    // the form keeps a pointer to it
    std::unique_ptr<char[]> buffer;  // exactly length + 1 bytes once fitted, or the first value's size
    uint16_t length = 0, width = 0;
    int row = 0, col = 0;  // on the screen
    uint8_t conversion = 0;
    bool validated = false;
    std::string defined;  // the buffer as form_field left it
    std::string shown;    // the work copy as form_field left it (justified when numeric)
};

// The character that the fields' validator refuses (0: none). Never a blank: Ctrl+Y blanks
// later fields without checking them.
uint8_t g_refused_char = 0;

uint16_t refusing_validator(const char* work) {
    const char* at = std::strchr(work, g_refused_char);
    if (at == nullptr || g_refused_char == 0) return 0;
    return static_cast<uint16_t>(1 + (at - work + g_refused_char) % (std::strlen(work) + 2));
}

fuzz::FuzzInput* g_keys = nullptr;

uint16_t next_key(fuzz::FuzzInput& in) {
    const uint8_t kind = in.byte();
    const uint8_t b = in.byte();
    if (kind < 0x60) return kTableKeys[b % std::size(kTableKeys)];
    if (kind < 0xC0) return key_for_char(b);
    return static_cast<uint16_t>(b << 8 | in.byte());
}

uint16_t fuzzed_key(uint16_t* end_flag) {
    const FormRecord& form = *win_active->form;
    const std::string fault = form_cursor_fault(form);
    FUZZ_CHECK(fault.empty(), fault);
    FUZZ_CHECK(std::strlen(form.current->work) == form.current->length, "the work copy changed its length");
    if (g_keys->rest.empty()) return KC_ESC;
    const uint16_t key = next_key(*g_keys);
    *end_flag = key == KC_F10;  // as korsetup's key function
    return key;
}

uint8_t conversion_code(uint8_t b) {
    constexpr uint8_t kCodes[] = {'U', 'L', 'M', 'P', '9', 0};
    return b % 8 < std::size(kCodes) ? kCodes[b % 8] : b;
}

// Defines one field from the input; false when the kit refused it.
bool define_field(fuzz::FuzzInput& in, const WindowRecord& w, Field& f) {
    f.mask = fuzz::exact_c_string(in.text());
    const std::string first = in.text();
    f.conversion = conversion_code(in.byte());
    const uint8_t mode_byte = in.byte();
    const int mode = mode_byte % 4;  // 3: "any other non-zero value"
    const int height = interior_bottom(w) - interior_top(w) + 1, width = interior_right(w) - interior_left(w) + 1;
    const int row = in.byte() % (height + 1), col = in.byte() % (width + 1);  // now and then outside
    f.validated = (mode_byte & 4) != 0;
    const uint16_t length = mask_parse(f.mask.get()).length;
    f.buffer = std::make_unique<char[]>(std::max<std::size_t>(first.size(), length) + 1);
    std::memcpy(f.buffer.get(), first.c_str(), first.size() + 1);
    const int16_t status =
        form_field(static_cast<int16_t>(row), static_cast<int16_t>(col), f.buffer.get(), f.mask.get(), f.conversion,
                   static_cast<int16_t>(mode), f.validated ? refusing_validator : nullptr, 0);
    FUZZ_CHECK(status == WS_OK || status == WS_BAD_MASK || status == WS_BAD_POSITION, std::to_string(status));
    if (status != WS_OK) return false;
    const FieldRecord& record = *win_active->form->fields;
    f.length = record.length;
    f.width = record.width;
    f.row = interior_top(w) + row;
    f.col = interior_left(w) + col;
    f.defined = f.buffer.get();
    f.shown = record.work;
    FUZZ_CHECK(f.defined.size() == f.length, "the buffer is not fitted to the field");
    return true;
}

void check_buffers(const std::vector<Field>& fields, int16_t result) {
    for (const Field& f : fields) {
        const char* buffer = f.buffer.get();
        FUZZ_CHECK(std::strlen(buffer) == f.length, std::string("buffer \"") + buffer + "\"");
        if (result == WS_ESCAPE) {
            FUZZ_CHECK(f.defined == buffer, "Esc changed \"" + f.defined + "\" to \"" + buffer + "\"");
            continue;
        }
        // Every field the form checked must fit; one never left keeps what it was shown with.
        const bool fits =
            mask_check(f.mask.get(), buffer, f.conversion) == 0 && !(f.validated && refusing_validator(buffer) != 0);
        FUZZ_CHECK(fits || f.shown == buffer, std::string(f.mask.get()) + " ended with \"" + buffer + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t settings = in.byte();
    fuzz::KitSession session = fuzz::kit_session_start((settings & 1) != 0);
    g_refused_char = (settings & 2) != 0 ? static_cast<uint8_t>(33 + (settings >> 2) % 94) : 0;
    if (fuzz::open_window(in) == 0) {
        fuzz::kit_session_end(session);
        return 0;
    }
    const WindowRecord& w = *win_active;
    const std::vector<uint8_t> before = fuzz::kit_segment(session);
    const long blocks = kit_live_blocks();
    const int16_t field_attr = in.byte();
    form_begin(field_attr, in.byte());
    FUZZ_CHECK(win_status == WS_OK, std::to_string(win_status));

    std::vector<Field> fields;
    for (int count = 1 + in.byte() % 6; count > 0; --count) {
        Field f;
        if (define_field(in, w, f)) fields.push_back(std::move(f));
    }
    uint16_t last_key = 0;
    // The key hook has no context of its own; the pointer is used only while form_read runs.
    // cppcheck-suppress danglingLifetime
    g_keys = &in;
    form_key_hook(fuzzed_key, &last_key);
    const int16_t result = form_read();
    if (fields.empty()) {
        FUZZ_CHECK(result == WS_NO_FIELDS, std::to_string(result));
        form_release(w.form);
    } else {
        FUZZ_CHECK(result == WS_OK || result == WS_ESCAPE, std::to_string(result));
        FUZZ_CHECK(result == WS_OK || last_key == KC_ESC, "Esc is the last key");
    }
    FUZZ_CHECK(w.form == nullptr, "the form is still on its window");
    FUZZ_CHECK(kit_live_blocks() == blocks, "the form left blocks allocated");
    check_buffers(fields, result);
    fuzz::check_only_changed(before, fuzz::kit_segment(session), [&](int row, int col) {
        if (!fuzz::in_interior(w, row, col)) return false;
        for (const Field& f : fields) {
            if (row == f.row && col >= f.col && col < f.col + f.width) return true;
        }
        return false;
    });
    fuzz::kit_session_end(session);
    return 0;
}
