// The screens in order, and the loop that edits the settings until they are accepted.
#include "korsetup/screens.h"

#include "textwin/forms.h"
#include "textwin/keyboard.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace korsetup {
namespace {

using namespace textwin;

// Runs the form until F10, Esc, or a Y to the confirmation; false when the confirmation window
// cannot be opened. Each pass shows the values of the one before.
bool edit_and_confirm(config::SetupSettings& settings) {
    for (;;) {
        uint16_t end_key = 0;
        build_settings_form(settings, &end_key);
        const int16_t status = form_read();
        // A form that could not run (no room for its fields) is still begun on the window.
        if (status == WS_NO_FIELDS) form_release(win_active->form);
        if (status != WS_OK || end_key == KC_F10) return true;
        uint16_t answer = 0;
        if (!ask_confirmation(&answer)) return false;
        if (answer == 'Y') return true;
    }
}

}  // namespace

uint16_t f10_key_reader(uint16_t* end_flag) {
    const uint16_t key = key_get();
    *end_flag = key == KC_F10 ? 1 : 0;
    return key;
}

int run_screens(config::SetupSettings& settings) {
    screen_init();
    const bool done = show_introduction() && open_settings_window() && edit_and_confirm(settings);
    // The program ends either way; closing frees what the windows hold.
    win_close_all();
    return done ? 0 : kExitNoWindow;
}

}  // namespace korsetup
