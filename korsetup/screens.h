#pragma once
// korsetup's screens on the text-window kit: the introduction, the settings form bound to the
// settings record, and the confirmation that decides when the settings are written. They draw
// on whatever display device is installed.
#include <cstdint>
#include <span>

#include "format/setup_settings.h"

namespace korsetup {

// The exit code when one of the screens' windows cannot be opened.
inline constexpr int kExitNoWindow = 1;

// From display detection to the closed windows: 0 when the settings are to be written, else
// kExitNoWindow. The record holds what the user accepted (or what it held when Esc was pressed).
int run_screens(config::SetupSettings& settings);

// The steps of run_screens, each drawing on the active window; false when its window cannot be opened.

// The introduction, left open; returns after one key, read through DOS console input.
bool show_introduction();
bool open_settings_window();
// The settings form on the active window, with every field bound to its buffer of `settings` and
// f10_key_reader storing the key that ends the form in `end_key`.
void build_settings_form(config::SetupSettings& settings, uint16_t* end_key);
// Asks "Is this information correct?" with the keys typed before the question thrown away; the
// answer is 'Y', 'N' or 0 (Esc).
bool ask_confirmation(uint16_t* answer);

// One line of the settings form: a label, or (with no attribute) a field over the next member of
// the record, with that member's mask. Positions are inside the settings window.
struct FormItem {
    int16_t row, col;
    uint8_t attr;
    const char* text;  // the label's text; none for a field
    constexpr bool is_field() const { return attr == 0; }
};
// In the order of printing; the fields in the order of the record.
std::span<const FormItem> settings_form_items();

// The settings form's key function: reads a key and sets the flag when it is F10, which ends the form.
uint16_t f10_key_reader(uint16_t* end_flag);

}  // namespace korsetup
