// A small program over the terminal back end, for the real-terminal tests: a background, then
// two overlapping shadowed windows with titles and coded text, closed one after the other. Each
// stage names itself on the bottom row and waits for a key.
//   --pid FILE           writes the process id there first (for tests that send signals)
//   --exit-with-windows  ends with exit(3) while both windows are open
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/device.h"
#include "textwin/output.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

using namespace textwin;

void stage(const char* name) {
    screen_fill(24, 0, 24, 79, ' ', 0x07);
    screen_put_string(24, 0, 0x07, name);
    device_active().wait_key(device_active().ctx);
}

void write_pid(const char* path) {
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(getpid()));
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool exit_with_windows = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pid") == 0 && i + 1 < argc) write_pid(argv[++i]);
        if (std::strcmp(argv[i], "--exit-with-windows") == 0) exit_with_windows = true;
    }
    std::string error;
    if (!ncurses_start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    screen_fill(0, 0, 23, 79, 0xB0, 0x19);
    stage("stage 0: background");

    win_open(2, 4, 14, 44, BORDER_DOUBLE, 0x1B, 0x1F);
    win_title("First window", TITLE_CENTRED, 0x1E);
    win_shadow(0x08);
    win_print_coded(
        "Plain, \033A\x4E"
        "yellow on red\033A\x1F, plain.\n\033R\x04\033C\x02"
        "\xFE \xF0 \xE1 \033I dim");
    stage("stage 1: one window");

    win_open(8, 30, 20, 70, BORDER_SINGLE, 0x3F, 0x3F);
    win_title("Second", TITLE_LEFT, 0x3E);
    win_shadow(0x07);
    win_border_text(" bottom ", EDGE_BOTTOM, 3, 0x3E);
    win_print_coded("\n Is this information correct? \033A>Y\b");
    cursor_block();
    stage("stage 2: two windows");
    if (exit_with_windows) std::exit(3);

    win_close();
    stage("stage 3: first window again");
    win_close();
    stage("stage 4: background again");
    ncurses_close();
    return 0;
}
