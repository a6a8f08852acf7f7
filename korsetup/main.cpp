// korsetup: creates KORVANT.CFG in the current directory, after the screens on the terminal.

#include <clocale>
#include <cstdio>
#include <string>

#include "format/cp437.h"
#include "korsetup/flow.h"
#include "korsetup/screens.h"
#include "terminal/device.h"

namespace {

// Exit code when there is no terminal of 80x25 or more to run the screens on.
constexpr int kExitNoTerminal = 1;

int run_on_terminal(config::SetupSettings& settings, void*) {
    std::string error;
    if (!textwin::ncurses_start(error)) {
        std::fprintf(stderr, "korsetup: %s\n", error.c_str());
        return kExitNoTerminal;
    }
    const int code = korsetup::run_screens(settings);
    if (code != 0) textwin::ncurses_close();
    return code;
}

// The echo of the file's lines goes to the terminal as the shell has it, on a blank screen.
void clear_terminal(void*) { textwin::ncurses_close_and_clear(); }

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    korsetup::FlowOptions options;
    options.utf8_terminal = config::locale_is_utf8();
    return korsetup::run_korsetup(korsetup::Screens{run_on_terminal, clear_terminal, nullptr}, options);
}
