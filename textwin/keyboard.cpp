// Keyboard input through the installed device, and the single-key prompt.
#include "textwin/keyboard.h"

#include "masks/ascii.h"
#include "textwin/device.h"
#include "textwin/output.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// Codes from 256 on pass unchanged, since the cast to one byte would drop their high part.
uint16_t upper(uint16_t ch) { return ch < 256 ? ascii_upper(static_cast<unsigned char>(ch)) : ch; }

// ch must already be in upper case: only the allowed characters are folded here, so a lower-case
// ch matches nothing.
bool allowed_char(const char* allowed, unsigned char ch) {
    if (ch == 0) return false;
    for (; *allowed != '\0'; ++allowed) {
        if (ascii_upper(static_cast<unsigned char>(*allowed)) == ch) return true;
    }
    return false;
}

}  // namespace

uint16_t key_get() {
    const Device& d = device_active();
    return d.wait_key(d.ctx);
}

bool key_char_ready() {
    const Device& d = device_active();
    return d.char_ready(d.ctx);
}

uint8_t key_read_char() {
    const Device& d = device_active();
    return d.read_char(d.ctx);
}

uint16_t prompt_choice(const char* allowed, uint16_t default_char) {
    if (win_active == nullptr) {
        win_set_status(WS_NO_WINDOW);
        return 0;
    }
    for (;;) {
        const unsigned char ch = ascii_upper(key_char(key_get()));
        // With esc_enabled at 0, Esc goes on to the allowed check and is ignored unless listed
        // there.
        if (ch == 27 && esc_enabled) {
            win_set_status(WS_ESCAPE);
            return 0;
        }
        uint16_t answer = 0;
        if (ch == 13 && default_char != 0)
            answer = upper(default_char);
        else if (allowed_char(allowed, ch))
            answer = ch;
        else
            continue;
        // The echo sets a status of its own; WS_OK then replaces it, so an accepted answer counts
        // even when the window has no room to show it.
        win_putch(answer);
        win_set_status(WS_OK);
        return answer;
    }
}

}  // namespace textwin
