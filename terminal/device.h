#pragma once
// The kit on a real terminal. Wide ncurses sets the terminal's modes, reads its keys and describes
// it (terminfo); the kit writes an 80x25 cell buffer, and before each wait for a key the cells that
// changed since the last wait are written (terminal_writer), and nothing else. The terminal is
// given back at the end, at exit, and when a signal ends the program.
#include <string>

#include "textwin/device.h"

namespace textwin {

// Takes the terminal and fills `device`. On failure nothing has been drawn, the terminal is as it
// was, and `error` says why (not a terminal, an unknown terminal type, smaller than 80x25).
// Monochrome (video mode 7) when the terminal has no colours or NO_COLOR is set.
bool ncurses_open(Device& device, std::string& error);
// The way a program starts the kit on the terminal: ncurses_open, the device installed, and the
// display detected (screen_init). On failure as ncurses_open.
bool ncurses_start(std::string& error);
// Shows the cells that changed on the terminal of `device`, which ncurses_open filled (every wait
// for a key does this first).
void ncurses_present(const Device& device);
// Gives the terminal back (nothing when it was not taken); also done at exit.
void ncurses_close();
// ncurses_close, then the terminal's own screen blanked with the cursor top left, so that what the
// program writes next stands on a cleared terminal (nothing when the terminal was not taken).
void ncurses_close_and_clear();

}  // namespace textwin
