// Thousands of random keys into a form with every kind of mask. Between two keys the cursor
// model's invariants hold; nothing is written outside the buffers or the fields' columns; Esc
// leaves every buffer as form_field left it; a normal end leaves buffers that fit their masks.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "masks/masks.h"
#include "textwin/alloc.h"
#include "textwin/tests/form_fixture.h"
#include "textwin/tests/form_invariants.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// Each buffer gets this many marked bytes after its terminating zero, so that a write past the end
// shows up as a changed byte.
constexpr int kGuard = 8;
constexpr unsigned char kGuardByte = 0xA5;

struct FieldDef {
    int row, col;
    const char* mask;
    char conversion;
    int mode;
    const char* initial;
};

// An initial text may be shorter than its mask, since form_field pads it, but must not have more
// characters than the mask has positions, or it would overwrite the guard bytes itself.
const FieldDef kFields[] = {
    {1, 2, "##'/'##'/'##", 0, 1, "311299"},
    {1, 20, "9999.99", '9', 0, ""},
    {1, 40, "999", '9', 2, "12"},
    {2, 2, ".99", '9', 1, "5"},
    {2, 20, "99.", '9', 1, "7"},
    {2, 40, "<YN>", 0, 2, "Y"},
    {3, 2, "[ ]XX", 0, 1, "AB"},
    {3, 20, "UUUU", 0, 0, ""},
    {3, 40, "XXXX", 'L', 1, "ABCD"},
    {4, 2, "MMMMMM", 0, 2, "Name"},
    {4, 20, "XXXXXX", 'M', 1, ""},
    {4, 40, "PPPP", 0, 1, "1234"},
    {5, 2, "<AB>XX", 'P', 1, "A12"},
    {5, 20, "********", 0, 2, "PKZIP2"},
    {6, 2, "FFFFFFFF", 0, 1, "A.TXT"},
    {6, 20, "WWWWWWWW", 0, 1, "*.ZIP"},
    {7, 2, "'('999') '999'-'9999' ext'", 0, 0, ""},
    {8, 2, "HHHH DDDD TTTT", 0, 1, "1F2A12/3(1) "},
    {8, 30, "%%%? AYAY", 0, 1, ""},
    {9, 2, "9999", '9', 1, "-005"},
    {10, 74, "**********", 0, 1, "RUNS OFF"},  // past the window's right edge
    {11, 2, "********************************", 0, 2, "\\COMMENT"},
};

// The keys worth pressing, with table keys far more often than in real typing.
uint16_t random_key(std::mt19937& rng) {
    // Built from the key list itself, so a key added there is pressed here as well.
    static const uint16_t table[] = {
#define TEXTWIN_KEY(name, code, text) code,
        TEXTWIN_KEY_CODES(TEXTWIN_KEY)
#undef TEXTWIN_KEY
    };
    // Half the draws are table keys, 40 in 100 are printable characters and 10 are arbitrary codes
    // below 0xFFFF, the value of PROBE. Of the 50 values for table keys, the 7 multiples of 8 let
    // an ending key through; otherwise it becomes Left.
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    if (kind < 50) {
        const uint16_t key = table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)];
        // Esc and the ending keys rarely, so that forms run long.
        const bool ends = key == KC_ESC || key == KC_F10 || key == KC_CTRL_ENTER || key == KC_ENTER;
        return ends && kind % 8 != 0 ? uint16_t{KC_LEFT} : key;
    }
    if (kind < 90) return key_for_char(static_cast<unsigned char>(std::uniform_int_distribution<int>(32, 126)(rng)));
    return static_cast<uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFE)(rng));
}

std::mt19937 g_rng;  // the key hook has no context of its own
int g_keys_left = 0;
int g_checks = 0;

// A failed ASSERT returns from this function only. The form keeps running, and the HasFailure test
// after the run stops the loop.
void check_cursor(const FormRecord& form) {
    const std::string fault = form_cursor_fault(form);
    ASSERT_TRUE(fault.empty()) << fault;
    ++g_checks;
}

// The form asks for a key when it has finished with the one before, so the cursor must be
// consistent here. A count of 20 gives 20 keys, then Esc on each later call.
uint16_t random_keys(uint16_t* end_flag) {
    check_cursor(*win_active->form);
    if (g_keys_left-- <= 0) return KC_ESC;
    const uint16_t key = random_key(g_rng);
    *end_flag = key == KC_F10;
    return key;
}

using FormRandom = FormTest;

TEST_F(FormRandom, RandomKeysKeepEveryInvariant) {
    std::mt19937& rng = g_rng;
    // The fixed seed makes a failure repeatable; the keys and the run lengths draw from this one
    // generator, so an extra draw changes everything after it.
    rng.seed(5);
    g_checks = 0;
    // Screen and block count are taken with the window open but no form defined. Each run must
    // return to them, apart from the fields' own columns.
    const Screen empty = screen();
    const long window_blocks = kit_live_blocks();
    int escapes = 0, normal_ends = 0;
    for (int run = 0; run < 300; ++run) {
        std::vector<std::vector<unsigned char>> buffers;
        std::vector<std::string> defined;
        form_begin(0x7A, 0x7F);
        for (const FieldDef& d : kFields) {
            // The length counts positions without literals, while the width used further down
            // counts columns: "9999.99" has 6 and 7, so its buffer is 6 + 1 + 8 = 15 bytes.
            const uint16_t length = mask_parse(d.mask).length;
            std::vector<unsigned char> b(length + 1 + kGuard, kGuardByte);
            std::memcpy(b.data(), d.initial, std::strlen(d.initial) + 1);
            buffers.push_back(std::move(b));
        }
        for (size_t i = 0; i < std::size(kFields); ++i) {
            const FieldDef& d = kFields[i];
            auto* buffer = reinterpret_cast<char*>(buffers[i].data());
            ASSERT_EQ(form_field(d.row, d.col, buffer, d.mask, d.conversion, d.mode, nullptr, 0), WS_OK) << d.mask;
            // Copied after form_field, which pads the buffer; the initial text would not match
            // after Esc.
            defined.emplace_back(buffer);
        }
        g_keys_left = std::uniform_int_distribution<int>(20, 400)(rng);
        form_key_hook(random_keys, &last_key);
        const int16_t result = form_read();
        ASSERT_TRUE(result == WS_OK || result == WS_ESCAPE) << result;
        (result == WS_OK ? normal_ends : escapes) += 1;
        for (size_t i = 0; i < std::size(kFields); ++i) {
            const FieldDef& d = kFields[i];
            const uint16_t length = mask_parse(d.mask).length;
            const auto* buffer = reinterpret_cast<const char*>(buffers[i].data());
            // Padding holds after either ending: the text always fills the mask's positions, with
            // the zero right behind.
            ASSERT_EQ(std::strlen(buffer), length) << d.mask;
            for (int g = 0; g < kGuard; ++g) ASSERT_EQ(buffers[i][length + 1 + g], kGuardByte) << d.mask;
            if (result == WS_ESCAPE) {
                EXPECT_EQ(buffer, defined[i]) << "run " << run << ": Esc changed " << d.mask;
            } else {
                EXPECT_EQ(mask_check(d.mask, buffer, d.conversion), 0)
                    << "run " << run << ": " << d.mask << " \"" << buffer << "\"";
            }
        }
        // A higher count would mean that form_read left part of the form allocated.
        ASSERT_EQ(kit_live_blocks(), window_blocks) << "run " << run;
        ASSERT_EQ(win_active->form, nullptr);
        // Only the fields' own columns may have changed.
        const Screen after = screen();
        // The field at column 74 is cut off at the edge. If its last columns wrapped, they would
        // reach columns 0 and 1 of row 11, which belong to no field.
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < 80; ++c) {
                bool in_field = false;
                for (const FieldDef& d : kFields) {
                    in_field = in_field || (r == d.row && c >= d.col && c < d.col + mask_parse(d.mask).width);
                }
                if (in_field) continue;
                ASSERT_EQ(after.text(r, c, 1), empty.text(r, c, 1)) << r << "," << c;
                ASSERT_EQ(after.attr(r, c), empty.attr(r, c)) << r << "," << c;
            }
        }
        if (HasFailure()) break;
    }
    // These minimums keep the test from passing on runs that end at once or in one way only.
    EXPECT_GT(escapes, 10);
    EXPECT_GT(normal_ends, 10);
    EXPECT_GT(g_checks, 10000);
}

}  // namespace
}  // namespace textwin
