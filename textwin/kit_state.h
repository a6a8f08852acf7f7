#pragma once
// The kit-wide settings and results between calls (each declared with its layer), and the way
// back to the values a program starts with.

namespace textwin {

// screen_state, win_last_handle, win_status, fill_char, help_category, help_stack, esc_enabled
// and tab_width back at their start values. The window stack is not touched.
void kit_state_reset();

}  // namespace textwin
