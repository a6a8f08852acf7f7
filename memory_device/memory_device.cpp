/*
 * Runs the kit on a MemoryDisplay: each device operation gets the display back from its context
 * pointer and answers from its fields or records into them. memory_kit_start installs such a
 * device and then runs detection, so the fields that detection reads must be set before it.
 * Scrolling and snapshots both work on the segment that memory_visible_segment picks. The Device
 * carries a plain pointer to the display, which must therefore outlive it.
 */
#include "memory_device/memory_device.h"

#include "format/cp437.h"
#include "textwin/alloc.h"
#include "textwin/cell_buffer.h"
#include "textwin/kit_state.h"
#include "textwin/video.h"

namespace textwin {
namespace {

MemoryDisplay& of(void* ctx) { return *static_cast<MemoryDisplay*>(ctx); }

// The device operations on a MemoryDisplay.
struct MemoryOps {
    static uint8_t* screen_buffer(void* ctx, uint16_t segment) { return memory_segment(of(ctx), segment); }

    static uint8_t video_mode(void* ctx) { return of(ctx).video_mode; }

    static void geometry(void* ctx, uint8_t* last_row, uint8_t* cols) {
        *last_row = of(ctx).last_row;
        *cols = of(ctx).cols;
    }

    static bool display_combination(void* ctx, uint8_t* code) {
        *code = of(ctx).display_code;
        return of(ctx).display_combination;
    }

    static uint16_t ega_info(void* ctx) { return of(ctx).ega_bx; }

    static uint16_t equipment_word(void* ctx) { return of(ctx).equipment; }

    static uint8_t hercules_status(void* ctx) {
        MemoryDisplay& d = of(ctx);
        // With retrace_period 3, reads 0 to 2 give bit 7 clear, reads 3 to 5 set, reads 6 to 8
        // clear again. Testing the period first also keeps zero from being a divisor.
        const long read = d.status_reads++;
        const bool high = d.retrace_period > 0 && (read / d.retrace_period) % 2 == 1;
        // Bit 7 comes from the read count alone; whatever status_port holds there is masked off.
        return static_cast<uint8_t>((d.status_port & 0x7F) | (high ? 0x80 : 0));
    }

    static void set_cursor_pos(void* ctx, uint8_t row, uint8_t col) {
        of(ctx).cursor_row = row;
        of(ctx).cursor_col = col;
    }

    static void get_cursor(void* ctx, uint8_t* row, uint8_t* col, uint8_t* start, uint8_t* end) {
        const MemoryDisplay& d = of(ctx);
        *row = d.cursor_row;
        *col = d.cursor_col;
        *start = d.cursor_start;
        *end = d.cursor_end;
    }

    static void set_cursor_shape(void* ctx, uint8_t start, uint8_t end) {
        of(ctx).cursor_start = start;
        of(ctx).cursor_end = end;
    }

    static void crt_write(void* ctx, uint8_t index, uint8_t value) { of(ctx).crt_log.push_back({index, value}); }

    static void scroll_up(void* ctx, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                          uint8_t right) {
        MemoryDisplay& d = of(ctx);
        cells_scroll_up(memory_segment(d, memory_visible_segment(d)), d.cols, lines, attr, top, left, bottom, right);
    }

    static void bell(void* ctx) { ++of(ctx).bells; }

    static uint8_t multitasker_check(void* ctx) { return of(ctx).multitasker_check; }

    static uint16_t multitasker_buffer(void* ctx, uint16_t) { return of(ctx).multitasker_segment; }

    static uint16_t wait_key(void* ctx) {
        MemoryDisplay& d = of(ctx);
        // One wait lets in one burst at most. A burst that is itself empty leaves the queue empty,
        // and the wait then counts as an empty one.
        if (d.keys.empty() && !d.later.empty()) {
            d.keys.assign(d.later.front().begin(), d.later.front().end());
            d.later.pop_front();
        }
        // Answers instead of blocking, so a script that runs out of keys cannot hang a test;
        // empty_waits tells that it happened.
        if (d.keys.empty()) {
            ++d.empty_waits;
            return d.key_when_empty;
        }
        const uint16_t key = d.keys.front();
        d.keys.pop_front();
        return key;
    }

    static bool char_ready(void* ctx) { return of(ctx).console.has_pending || !of(ctx).keys.empty(); }

    static uint8_t read_char(void* ctx) { return console_read(of(ctx).console, memory_device(of(ctx))); }
};

template <typename Render>
std::string snapshot(MemoryDisplay& display, SnapshotArea area, Render render) {
    // The area is inclusive and is not clipped, so it must lie inside the display. A bottom
    // smaller than top gives an empty string.
    const uint8_t* cells = memory_segment(display, memory_visible_segment(display));
    std::string out;
    for (int r = area.top; r <= area.bottom; ++r) {
        // The newline goes between rows, not after the last: two rows give one '\n'.
        if (r != area.top) out += '\n';
        for (int c = area.left; c <= area.right; ++c) {
            const uint16_t at = cell_offset(r, c, display.cols);
            render(out, cells[at], cells[at + 1]);
        }
    }
    return out;
}

}  // namespace

Device memory_device(MemoryDisplay& display) { return device_of<MemoryOps>(&display); }

void memory_kit_start(MemoryDisplay& display) {
    // Detection questions the installed device, so the install must precede screen_init; the
    // resets come first so that both start from the initial settings.
    kit_alloc_fail_after(-1);
    kit_state_reset();
    device_install(memory_device(display));
    screen_init();
}

uint16_t memory_visible_segment(const MemoryDisplay& display) {
    // A multitasker's buffer wins whatever the mode is.
    if (display.multitasker_check != 0xFF) return display.multitasker_segment;
    return display.video_mode == 7 ? 0xB000 : 0xB800;
}

uint8_t* memory_segment(MemoryDisplay& display, uint16_t segment) {
    // operator[] adds a missing segment as an empty vector, and emptiness marks the first use.
    // Later calls do not resize it, so the returned pointer stays good while other segments are
    // added.
    std::vector<uint8_t>& cells = display.segments[segment];
    if (cells.empty()) {
        cells.resize(kSegmentBytes);
        cells_blank(cells.data());
    }
    return cells.data();
}

std::string snapshot_text(MemoryDisplay& display, SnapshotArea area) {
    // A glyph beyond ASCII takes several UTF-8 bytes, so offsets in the text are not columns.
    return snapshot(display, area, [](std::string& out, uint8_t ch, uint8_t) { out += config::cp437_glyph(ch); });
}

std::string snapshot_attrs(MemoryDisplay& display, const std::map<uint8_t, char>& legend, SnapshotArea area) {
    return snapshot(display, area, [&](std::string& out, uint8_t, uint8_t attr) {
        const auto it = legend.find(attr);
        out += it == legend.end() ? '?' : it->second;
    });
}

}  // namespace textwin
