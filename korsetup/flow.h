#pragma once
// korsetup from start to end: refuse an existing KORVANT.CFG, take the defaults, let the screens
// edit them, then write the file in the DOS layout and echo its setting lines.
#include <cstdio>
#include <string>

#include "format/setup_settings.h"

namespace korsetup {

// Where the screens plug in.
struct Screens {
    // Edits the settings in place; 0 to go on and write the file, else the exit code to end with.
    int (*run)(config::SetupSettings& settings, void* context) = nullptr;
    // Clears the terminal before the echo, once the screens have closed their windows.
    void (*clear_screen)(void* context) = nullptr;
    void* context = nullptr;
};

struct FlowOptions {
    std::string dir = ".";       // where KORVANT.CFG is made
    std::FILE* out = stdout;     // messages and the echo
    bool utf8_terminal = false;  // show code page 437 box characters as UTF-8
};

inline constexpr int kExitWritten = 0;
inline constexpr int kExitExists = 1;
inline constexpr int kExitCannotWrite = 99;

// Returns the exit code.
int run_korsetup(const Screens& screens, const FlowOptions& options);

}  // namespace korsetup
