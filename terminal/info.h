#pragma once
// What the terminal's description says, read before ncurses takes the terminal, so that one that
// cannot serve is refused before anything is drawn.
#include <cstdint>
#include <string>

#include "terminal/writer.h"

namespace textwin {

struct TerminalInfo {
    int rows = 0, cols = 0;
    TerminalSequences sequences;  // colour depth mono also when NO_COLOR is set
    std::string plain_looks;      // attributes, line drawing and cursor back to normal
    std::string give_back;        // plain_looks, then out of full-screen mode
    std::string take_again;       // into full-screen mode again after a stop
    uint8_t backspace = 127;      // the byte the Backspace key sends; ^? when the description does not say
};

// False, with the reason in `error`, when the type is unknown or cannot place the cursor.
bool terminal_info_read(bool utf8, TerminalInfo& info, std::string& error);

}  // namespace textwin
