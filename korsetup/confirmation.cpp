// The small window that asks whether the settings are correct.
#include "korsetup/screens.h"
#include "textwin/keyboard.h"
#include "textwin/output.h"
#include "textwin/windows.h"

namespace korsetup {

using namespace textwin;

bool ask_confirmation(uint16_t* answer) {
    if (win_open(9, 24, 13, 57, BORDER_SINGLE, 0x3F, 0x3F) == 0) return false;
    win_shadow(0x07);
    // The Y in yellow is the default, with the cursor left on it.
    win_print_coded(
        "\n Is this information correct? \x1B"
        "A\x3E"
        "Y\b");
    // The answer must come from a key pressed after the question was shown.
    while (key_char_ready()) key_read_char();
    *answer = prompt_choice("YN", 'Y');
    win_close();
    return true;
}

}  // namespace korsetup
