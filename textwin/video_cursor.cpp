// The hardware cursor and the bell.
#include "textwin/device.h"
#include "textwin/video.h"

namespace textwin {
namespace {

// First and last scan line of the cursor, counted from the top of the cell.
struct CursorShape {
    uint8_t start;
    uint8_t end;
};

constexpr uint8_t kCrtCursorStart = 0x0A;
constexpr uint8_t kCrtCursorEnd = 0x0B;

// Colour cards draw 8 scan lines per cell, the others 14.
bool eight_line_cell(uint8_t adapter) {
    // ADAPTER_MCGA_COLOUR is not listed, so it takes the taller shapes along with the monochrome
    // adapters.
    return adapter == ADAPTER_CGA || adapter == ADAPTER_EGA_COLOUR || adapter == ADAPTER_VGA_COLOUR;
}

// An EGA in 43-row mode draws its cursor wrongly through the BIOS; its registers are set instead.
bool cursor_through_crt() { return screen_state.adapter_type == ADAPTER_EGA_COLOUR && screen_state.screen_rows != 25; }

// Takes the same cursor in two encodings and uses one of them. The crt pair matters only for
// ADAPTER_EGA_COLOUR, which is an eight-line adapter, so callers leave it empty for the taller
// cells.
void set_shape(CursorShape bios, CursorShape crt) {
    // On the register path this is the only step that can go through cursor_set_shape, and it does
    // so only for a hidden cursor.
    cursor_show();
    if (cursor_through_crt()) {
        const Device& d = device_active();
        d.crt_write(d.ctx, kCrtCursorStart, crt.start);
        d.crt_write(d.ctx, kCrtCursorEnd, crt.end);
    } else {
        cursor_set_shape(bios.start, bios.end);
    }
}

}  // namespace

void cursor_set_pos(int16_t row, int16_t col) {
    const Device& d = device_active();
    d.set_cursor_pos(d.ctx, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void cursor_get_pos(int16_t* row, int16_t* col) {
    const Device& d = device_active();
    uint8_t r = 0, c = 0, start = 0, end = 0;
    // The device reports position and shape together; the shape is dropped here, and
    // cursor_get_shape drops the position.
    d.get_cursor(d.ctx, &r, &c, &start, &end);
    *row = r;
    *col = c;
}

void cursor_get_shape(int16_t* start, int16_t* end) {
    const Device& d = device_active();
    uint8_t r = 0, c = 0, s = 0, e = 0;
    d.get_cursor(d.ctx, &r, &c, &s, &e);
    *start = s;
    *end = e;
}

void cursor_set_shape(int16_t start, int16_t end) {
    const Device& d = device_active();
    d.set_cursor_shape(d.ctx, static_cast<uint8_t>(start), static_cast<uint8_t>(end));
}

void cursor_show() {
    int16_t start = 0, end = 0;
    cursor_get_shape(&start, &end);
    // Either of bits 4 and 5 in the start line means hidden: 0x20 becomes 6-7, while a block
    // cursor starting at 1 stays a block.
    if (start & 0x30) cursor_set_shape(6, 7);
}

void cursor_normal() {
    if (eight_line_cell(screen_state.adapter_type))
        set_shape({6, 7}, {6, 0});
    else
        set_shape({11, 12}, {});
}

void cursor_block() {
    if (eight_line_cell(screen_state.adapter_type))
        set_shape({1, 7}, {0, 0x0A});
    else
        set_shape({1, 12}, {});
}

void sound_bell() {
    const Device& d = device_active();
    d.bell(d.ctx);
}

}  // namespace textwin
