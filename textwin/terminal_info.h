#pragma once
// What the terminal's description says, read before ncurses takes the terminal, so that one that
// cannot serve is refused before anything is drawn.
#include <string>

#include "textwin/terminal_look.h"

namespace textwin {

struct TerminalInfo {
    int rows = 0, cols = 0;
    ColourDepth depth = ColourDepth::mono;  // mono also when NO_COLOR is set
    std::string cursor_style;  // the cursor-style sequence (Ss); empty without one
    std::string cursor_reset;  // its reset (Se)
    std::string give_back;     // leaves full-screen mode: attributes, cursor, keypad, alternate screen
    std::string take_again;    // enters it again after a stop
};

// False, with the reason in `error`, when the type is unknown.
bool terminal_info_read(TerminalInfo& info, std::string& error);

}  // namespace textwin
