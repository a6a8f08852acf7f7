// korsetup: creates KORVANT.CFG in the current directory, after the screens on the terminal.

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "format/cp437.h"
#include "korsetup/flow.h"
#include "korsetup/screens.h"
#include "korvant/version.h"
#include "terminal/device.h"

namespace {

// Exit code when there is no terminal of 80x25 or more to run the screens on.
constexpr int kExitNoTerminal = 1;
// Exit code for an argument korsetup does not take: one it gives for nothing else.
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage = "Usage: korsetup [--help | --version]\n";

constexpr std::string_view kHelp = R"(
Creates KORVANT.CFG, the configuration file of the KORVANT archive converter,
in the current directory, from a settings form in the terminal (80x25 at
least). If a KORVANT.CFG is there already, it says so and touches nothing.

Keys: F10 saves the file with what the form shows. Enter on the last field
asks "Is this information correct?": Y or Enter saves, N or Esc goes back.
Esc in the form saves the values shown before this pass's edits. Ctrl+C
quits at once without writing. Tab, Shift+Tab, Enter, Up and Down move
between the fields.

Exit status: 0 written; 1 KORVANT.CFG exists, no terminal or a window
cannot be opened; 2 an argument it does not take; 99 KORVANT.CFG cannot be
written; 130 Ctrl+C.
  --help, -h  this text
  --version   the version
See korsetup(1).
)";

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

int main(int argc, char** argv) {
    // The command line is answered before the directory or the terminal is looked at.
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (argc == 2 && (arg == "--help" || arg == "-h")) {
            std::printf("%.*s%.*s", static_cast<int>(kUsage.size()), kUsage.data(), static_cast<int>(kHelp.size()),
                        kHelp.data());
        } else if (argc == 2 && arg == "--version") {
            std::printf("korsetup %.*s\n%.*s", static_cast<int>(korvant::kVersion.size()), korvant::kVersion.data(),
                        static_cast<int>(korvant::kVersionNotice.size()), korvant::kVersionNotice.data());
        } else {
            const bool known = arg == "--help" || arg == "-h" || arg == "--version";
            const std::string_view wrong = known ? argv[2] : arg;  // a known one came with more
            std::fprintf(stderr, "korsetup: unknown argument \"%.*s\"\n%.*s", static_cast<int>(wrong.size()),
                         wrong.data(), static_cast<int>(kUsage.size()), kUsage.data());
            return kExitUsage;
        }
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    std::setlocale(LC_ALL, "");
    korsetup::FlowOptions options;
    options.utf8_terminal = config::locale_is_utf8();
    return korsetup::run_korsetup(korsetup::Screens{run_on_terminal, clear_terminal, nullptr}, options);
}
