#include "textwin/kit_state.h"

#include "textwin/help.h"
#include "textwin/help_stack.h"
#include "textwin/keyboard.h"
#include "textwin/output.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {

// Defined here, next to kit_state_reset, so that a start value is changed in both at once.
ScreenState screen_state;
int16_t win_last_handle = 0;
int16_t win_status = WS_OK;
uint8_t fill_char = ' ';
int16_t help_category = 0;
HelpStack* help_stack = nullptr;
uint8_t esc_enabled = 1;
uint8_t tab_width = 8;

void kit_state_reset() {
    screen_state = ScreenState{};
    win_last_handle = 0;
    win_status = WS_OK;
    fill_char = ' ';
    help_category = 0;
    help_stack = nullptr;
    esc_enabled = 1;
    tab_width = 8;
}

}  // namespace textwin
