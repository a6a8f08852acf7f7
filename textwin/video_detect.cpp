// Finding out, once, what screen the program runs on.
#include "textwin/device.h"
#include "textwin/video.h"

namespace textwin {
namespace {

// Adapter by the display code of "read display combination"; codes above 12 count as CGA.
constexpr uint8_t kAdapterByDisplayCode[] = {
    ADAPTER_NONE,        ADAPTER_MDA,       ADAPTER_CGA,         ADAPTER_CGA,        ADAPTER_EGA_COLOUR,
    ADAPTER_EGA_MONO,    ADAPTER_CGA,       ADAPTER_VGA_MONO,    ADAPTER_VGA_COLOUR, ADAPTER_CGA,
    ADAPTER_MCGA_COLOUR, ADAPTER_MCGA_MONO, ADAPTER_MCGA_COLOUR,
};

constexpr uint16_t kNoEga = 0x0010;
constexpr int kRetraceReads = 0x7FFF;

// Without the display-combination call, two older queries decide. A reply of exactly kNoEga rules
// out an EGA, and bits 4 and 5 of the equipment word then choose: 0x0030 shifts down to 3, which
// is MDA. With an EGA, a non-zero high byte of the reply means mono.
uint8_t adapter_without_display_combination(const Device& d) {
    if (d.ega_info(d.ctx) == kNoEga) {
        switch ((d.equipment_word(d.ctx) >> 4) & 0x03) {
        case 1:
        case 2: return ADAPTER_CGA;
        case 3: return ADAPTER_MDA;
        default: return ADAPTER_NONE;
        }
    }
    return (d.ega_info(d.ctx) >> 8) != 0 ? ADAPTER_EGA_MONO : ADAPTER_EGA_COLOUR;
}

// A Hercules card toggles its vertical-retrace bit; a plain MDA does not. Its id bits then tell
// which Hercules card it is.
uint8_t tell_hercules_from_mda(const Device& d) {
    const uint8_t noted = d.hercules_status(d.ctx) & 0x80;
    // The limit on reads lets the loop end on a card whose bit 7 never changes, which is then
    // reported as MDA.
    for (int i = 0; i < kRetraceReads; ++i) {
        if ((d.hercules_status(d.ctx) & 0x80) == noted) continue;
        // Bits 4 to 6 of a fresh reading hold the id: 0x90 gives 0x10, a Hercules Plus.
        switch (d.hercules_status(d.ctx) & 0x70) {
        case 0x00: return ADAPTER_HERCULES;
        case 0x10: return ADAPTER_HERCULES_PLUS;
        default: return ADAPTER_HERCULES_INCOLOR;
        }
    }
    return ADAPTER_MDA;
}

bool supported_rows(uint8_t rows) { return rows == 25 || rows == 43 || rows == 50 || rows == 60; }

}  // namespace

int16_t adapter_detect() {
    const Device& d = device_active();
    uint8_t code = 0;
    uint8_t type;
    if (d.display_combination(d.ctx, &code))
        type = code < sizeof kAdapterByDisplayCode ? kAdapterByDisplayCode[code] : uint8_t{ADAPTER_CGA};
    else
        type = adapter_without_display_combination(d);
    // Both ways of finding the type can give MDA, so this test follows them both; other types skip
    // the polling.
    if (type == ADAPTER_MDA) type = tell_hercules_from_mda(d);
    return type;
}

int16_t screen_init() {
    const Device& d = device_active();
    screen_state.adapter_type = static_cast<uint8_t>(adapter_detect());
    // The current video mode, not the adapter type, chooses the segment and the mono flag.
    const bool mono = d.video_mode(d.ctx) == 7;
    screen_state.screen_segment = mono ? 0xB000 : 0xB800;
    uint8_t last_row = 0;
    uint8_t cols = 0;
    d.geometry(d.ctx, &last_row, &cols);
    // geometry reports the index of the last row, so 24 becomes 25 rows. A count that
    // supported_rows refuses is replaced by 25 further down.
    screen_state.screen_rows = static_cast<uint8_t>(last_row + 1);
    screen_state.screen_cols = cols;
    screen_state.mono_attributes = mono ? 1 : 0;
    if (!supported_rows(screen_state.screen_rows)) screen_state.screen_rows = 25;
    // This comes last because the multitasker is handed the segment chosen above and may give
    // another in its place; 0xFF keeps the chosen one.
    if (d.multitasker_check(d.ctx) != 0xFF)
        screen_state.screen_segment = d.multitasker_buffer(d.ctx, screen_state.screen_segment);
    return screen_state.adapter_type;
}

}  // namespace textwin
