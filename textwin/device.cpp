/*
 * Holds the installed Device by value and splits its key codes into single-byte console reads.
 * device_install must run before anything calls through the device, since its pointers start out
 * null.
 */
#include "textwin/device.h"

namespace textwin {
namespace {

Device g_device{};

}  // namespace

void device_install(const Device& device) { g_device = device; }

const Device& device_active() { return g_device; }

uint8_t console_read(ConsoleInput& input, const Device& device) {
    if (input.has_pending) {
        input.has_pending = false;
        return input.pending_scan;
    }
    const uint16_t key = device.wait_key(device.ctx);
    const auto ch = static_cast<uint8_t>(key & 0xFF);
    // Key 0x3B00 reads as 0, and the next call returns 0x3B without waiting.
    if (ch == 0) {
        input.has_pending = true;
        input.pending_scan = static_cast<uint8_t>(key >> 8);
    }
    return ch;
}

}  // namespace textwin
