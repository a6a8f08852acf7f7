#pragma once
// The display and keyboard device under the kit: what the PC's video memory, BIOS and DOS console
// services gave it. A back end (terminal, memory) fills one Device and installs it once at start-up;
// only the video layer and the keyboard side of the kit call through it.
#include <cstdint>

namespace textwin {

struct Device {
    void* ctx;  // handed back to every operation

    // The screen buffer of a segment: 64 KiB (kSegmentBytes) of cells, character byte then attribute
    // byte. The kit reads and writes it directly; a write shows (at the latest) by the next wait for a key.
    uint8_t* (*screen_buffer)(void* ctx, uint16_t segment);
    // The current text mode; only 7 (monochrome text) matters.
    uint8_t (*video_mode)(void* ctx);
    // Rows minus one and columns, as the BIOS data area keeps them.
    void (*geometry)(void* ctx, uint8_t* last_row, uint8_t* cols);

    // Adapter identification. Read display combination: false when the call is not supported,
    // else the active display code.
    bool (*display_combination)(void* ctx, uint8_t* display_code);
    // EGA information: BX after the call made with BX = 0x0010 (unchanged when there is no EGA).
    uint16_t (*ega_info)(void* ctx);
    // The equipment word; bits 4-5 hold the initial video mode.
    uint16_t (*equipment_word)(void* ctx);
    // One read of the Hercules/MDA status port 3BAh.
    uint8_t (*hercules_status)(void* ctx);

    // The visible cursor on display page 0, and its shape as start and end scan lines
    // (a start with bit 5 set hides it).
    void (*set_cursor_pos)(void* ctx, uint8_t row, uint8_t col);
    void (*get_cursor)(void* ctx, uint8_t* row, uint8_t* col, uint8_t* start, uint8_t* end);
    void (*set_cursor_shape)(void* ctx, uint8_t start, uint8_t end);
    // A direct write to a CRT controller register (0x0A cursor start, 0x0B cursor end).
    void (*crt_write)(void* ctx, uint8_t index, uint8_t value);

    // Moves the rectangle's lines up by `lines` and blanks the freed bottom lines in `attr`;
    // `lines` at or above the rectangle's height blanks all of it, 0 moves nothing.
    void (*scroll_up)(void* ctx, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
    void (*bell)(void* ctx);

    // The multitasker installation check: 0xFF when none is present.
    uint8_t (*multitasker_check)(void* ctx);
    // The buffer segment the program must write instead of `segment`, when a multitasker owns the screen.
    uint16_t (*multitasker_buffer)(void* ctx, uint16_t segment);

    // Keyboard: wait for a key and return its code (scan code * 256 + character); tell without
    // waiting whether a character can be read; read one character without echo (a key without a
    // character reads as 0, and the next read gives its scan code).
    uint16_t (*wait_key)(void* ctx);
    bool (*char_ready)(void* ctx);
    uint8_t (*read_char)(void* ctx);
};

// A Device whose operations are the static functions of `Ops`, each named as its field.
template <typename Ops>
Device device_of(void* ctx) {
    return Device{
        .ctx = ctx,
        .screen_buffer = Ops::screen_buffer,
        .video_mode = Ops::video_mode,
        .geometry = Ops::geometry,
        .display_combination = Ops::display_combination,
        .ega_info = Ops::ega_info,
        .equipment_word = Ops::equipment_word,
        .hercules_status = Ops::hercules_status,
        .set_cursor_pos = Ops::set_cursor_pos,
        .get_cursor = Ops::get_cursor,
        .set_cursor_shape = Ops::set_cursor_shape,
        .crt_write = Ops::crt_write,
        .scroll_up = Ops::scroll_up,
        .bell = Ops::bell,
        .multitasker_check = Ops::multitasker_check,
        .multitasker_buffer = Ops::multitasker_buffer,
        .wait_key = Ops::wait_key,
        .char_ready = Ops::char_ready,
        .read_char = Ops::read_char,
    };
}

// Chosen once at start-up; the kit calls through the installed copy.
void device_install(const Device& device);
const Device& device_active();

// DOS console input over a key source, for back ends: the scan code of a key without a character
// is held back for the next read.
struct ConsoleInput {
    bool has_pending = false;
    uint8_t pending_scan = 0;
};
uint8_t console_read(ConsoleInput& input, const Device& device);

}  // namespace textwin
