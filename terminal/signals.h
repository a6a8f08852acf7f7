#pragma once
// Giving the terminal back when a signal ends or stops the program, and taking it again when the
// program continues. The handlers only restore terminal modes and write bytes prepared beforehand
// (both safe inside a handler); everything else waits for the next wait for a key.
#include <termios.h>

#include <string>

namespace textwin {

struct TerminalModes {
    termios shell;           // as the program found the terminal
    termios program;         // raw, as the kit uses it
    std::string give_back;   // bytes that leave full-screen mode
    std::string take_again;  // bytes that enter it again after a stop
};

// INT, TERM, HUP, QUIT and ABRT restore and end the program as the signal would; SEGV, BUS, FPE
// and ILL restore and go on to the handler that was there before; TSTP restores, stops, and on
// continuing takes the terminal again and asks for a redraw; WINCH asks for a redraw. Signals the
// program ignores stay ignored.
// Install before ncurses starts, so that it leaves these signals to us, and with them blocked
// (terminal_signals_block) until the program modes are known.
void terminal_signals_install(const TerminalModes& modes);
void terminal_signals_set_program_modes(const termios& program);
void terminal_signals_remove();
// Holds the handled signals back while the terminal is being set up, and lets them through again.
void terminal_signals_block(bool blocked);

// Restores the terminal; safe in a signal handler.
void terminal_give_back();
// Writes all of `bytes` to the terminal; safe in a signal handler.
void terminal_write(const std::string& bytes);

// Whether a signal asked for a full redraw (continued, or resized); taking the request clears it.
bool terminal_take_redraw_request();

}  // namespace textwin
