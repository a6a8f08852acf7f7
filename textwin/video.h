#pragma once
// Video and cursor layer: the screen state found at start-up and the primitives every other layer
// draws with. Coordinates are absolute screen positions and are not checked; attributes and
// characters use their low byte. No operation here sets win_status.
#include <cstdint>

namespace textwin {

// Attribute byte: bits 0-2 foreground, 3 intensity, 4-6 background, 7 blink.
// Cell: attribute * 256 + code page 437 character.
using Cell = uint16_t;

struct ScreenState {
    uint16_t screen_segment = 0xB800;  // paragraph of the screen buffer
    uint8_t adapter_type = 8;          // adapter code, see adapter_detect
    uint8_t screen_rows = 25;          // 25, 43, 50 or 60
    uint8_t screen_cols = 80;
    uint8_t mono_attributes = 0;  // 1: attributes pass the monochrome translation
};
extern ScreenState screen_state;

// Adapter codes.
enum : uint8_t {
    ADAPTER_NONE = 0,
    ADAPTER_MDA = 1,
    ADAPTER_EGA_MONO = 2,
    ADAPTER_MCGA_MONO = 3,
    ADAPTER_VGA_MONO = 4,
    ADAPTER_HERCULES = 5,
    ADAPTER_HERCULES_PLUS = 6,
    ADAPTER_HERCULES_INCOLOR = 7,
    ADAPTER_CGA = 8,
    ADAPTER_EGA_COLOUR = 9,
    ADAPTER_MCGA_COLOUR = 10,
    ADAPTER_VGA_COLOUR = 11,
};

// Detects the display and fills screen_state; runs before any other kit operation.
int16_t screen_init();
int16_t adapter_detect();

// Monochrome translation (identity on a colour screen); idempotent.
uint8_t attr_map(int16_t attr);
// Foreground and background colours change places; intensity and blink stay.
uint8_t attr_reverse(int16_t attr);

void screen_put_cell(int16_t row, int16_t col, int16_t attr, int16_t ch);
// Consecutive cells from (row, col) on, one attribute; runs on into the next row, no clipping.
void screen_put_string(int16_t row, int16_t col, int16_t attr, const char* text);
void screen_fill(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t ch, int16_t attr);

// One heap block of 16-bit words: top, left, bottom, right, then the rectangle's cells row by row;
// (cells + 4) * 2 bytes. screen_save returns nullptr when the heap has no room; screen_restore puts
// the cells back unchanged and frees the block.
using SaveBuffer = uint16_t;
SaveBuffer* screen_save(int16_t top, int16_t left, int16_t bottom, int16_t right);
void screen_restore(SaveBuffer* saved);

// One cell as it stands, and put back exactly so (no attribute translation).
Cell screen_get_cell(int16_t row, int16_t col);
void screen_set_cell(int16_t row, int16_t col, Cell cell);
// The display's scroll-up of a rectangle; freed lines blank in `attr` (used as given).
void screen_scroll_up(int16_t lines, int16_t attr, int16_t top, int16_t left, int16_t bottom, int16_t right);

void cursor_set_pos(int16_t row, int16_t col);
void cursor_get_pos(int16_t* row, int16_t* col);
void cursor_get_shape(int16_t* start, int16_t* end);
void cursor_set_shape(int16_t start, int16_t end);
// Makes a hidden cursor visible (scan lines 6-7); leaves a visible one alone.
void cursor_show();
// The adapter's underline cursor, and its block cursor (insert mode).
void cursor_normal();
void cursor_block();

void sound_bell();

}  // namespace textwin
