#pragma once
// An in-memory display and keyboard for tests: cell buffers per segment, a cursor, the detection
// answers a test sets, a log of CRT register writes, a bell count and a scripted key queue.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "textwin/device.h"

namespace textwin {

struct CrtWrite {
    uint8_t index;
    uint8_t value;
    bool operator==(const CrtWrite&) const = default;
};

struct MemoryDisplay {
    // What detection finds; defaults describe a VGA in 80x25 colour text.
    uint8_t video_mode = 3;
    uint8_t last_row = 24;  // rows - 1, as the BIOS data area keeps it
    uint8_t cols = 80;
    bool display_combination = true;   // "read display combination" supported
    uint8_t display_code = 8;          // its active display code
    uint16_t ega_bx = 0x0010;          // BX after the EGA information call; 0x0010: no EGA
    uint16_t equipment = 0x0020;       // bits 4-5: initial video mode
    uint8_t status_port = 0x00;        // port 3BAh; bits 4-6 identify a Hercules card
    long retrace_period = 0;           // bit 7 of the port flips every this many reads; 0: never
    uint8_t multitasker_check = 0xFF;  // answer of the installation check; 0xFF: none
    uint16_t multitasker_segment = 0;  // the buffer a multitasker hands out
    uint16_t key_when_empty = 0x011B;  // what waiting on an empty key queue returns (Esc)

    // What the kit did.
    std::map<uint16_t, std::vector<uint8_t>> segments;  // made blank on first use
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;
    std::vector<CrtWrite> crt_log;
    int bells = 0;
    long status_reads = 0;
    std::deque<uint16_t> keys;  // the keyboard buffer, front first
    // Keys typed later, in bursts: a wait for a key that finds the buffer empty lets the next burst
    // in. "Test for character" sees none of them before, as none has been typed yet.
    std::deque<std::vector<uint16_t>> later;
    int empty_waits = 0;  // waits that found the queue empty
    ConsoleInput console;
};

Device memory_device(MemoryDisplay& display);

// A fresh kit on `display`: every kit-wide setting back at its start value and no allocation
// limit, the display installed and detected (screen_init). Windows still open are not touched.
void memory_kit_start(MemoryDisplay& display);

// The segment the display shows: a multitasker's buffer when one is present, else the one of the mode.
uint16_t memory_visible_segment(const MemoryDisplay& display);
uint8_t* memory_segment(MemoryDisplay& display, uint16_t segment);

// The shown cells of a rectangle as UTF-8 text, one line per row joined by '\n' (the whole
// 80x25 screen by default).
struct SnapshotArea {
    int top = 0, left = 0, bottom = 24, right = 79;
};
std::string snapshot_text(MemoryDisplay& display, SnapshotArea area = {});
// The same cells as attributes, each shown as its character in `legend` ('?' when not listed).
std::string snapshot_attrs(MemoryDisplay& display, const std::map<uint8_t, char>& legend, SnapshotArea area = {});

}  // namespace textwin
