// Bytes the terminal back end writes, measured through a pseudo-terminal (xterm-256color, UTF-8):
// a full-screen window the size of korsetup's introduction, then one-cell changes. Goal: a
// one-cell change costs at most 24 bytes, and a wait with nothing changed writes nothing.
//
// The child runs the kit over the ncurses back end and says on a pipe each time it waits for a
// key; the parent counts what arrived on the terminal since the last wait.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pty.h"
#include "bench/table.h"
#include "terminal/device.h"
#include "textwin/output.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

using namespace textwin;

constexpr long kGoalOneCell = 24;

struct Step {
    const char* name;
    int cells;  // cells that change in this step
    void (*change)();
};

// An introduction-sized screen: the full-screen double-bordered window, a centred title,
// seventeen centred lines in three colours and a text on the bottom border.
void open_introduction() {
    struct Line {
        int16_t row, attr, length;
    };
    const Line lines[] = {{1, 0x1F, 59},  {2, 0x1F, 62},  {3, 0x1F, 57},  {5, 0x13, 32},  {6, 0x13, 49},
                          {7, 0x13, 41},  {8, 0x13, 43},  {9, 0x13, 42},  {11, 0x1F, 60}, {12, 0x1F, 64},
                          {13, 0x1F, 35}, {15, 0x1F, 56}, {16, 0x19, 57}, {17, 0x19, 57}, {18, 0x19, 57}};
    win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B);
    win_title("[  -=\xF0 A TITLE OF FORTY-FIVE CHARACTERS \xF0=-  ]", TITLE_CENTRED, 0x1B);
    const std::string words = "\xFE  Convert your archives with ease, all formats and all compressions found. ";
    for (const Line& l : lines)
        win_print_centred(l.row, l.attr, words.substr(0, static_cast<std::size_t>(l.length)).c_str());
    win_border_text("  press any key  ", 1, 30, 0x1E);
    win_goto(20, 10);
}

const Step kSteps[] = {
    {"start-up, blank screen", 2000, [] {}},
    {"introduction-sized window", 25 * 78, open_introduction},
    {"one cell typed at the cursor", 1,
     [] {
         win_text_attr(0x7F);
         win_putch('Y');
     }},
    {"one cell away from the cursor", 1, [] { win_put_char(5, 60, 0x1E, '*'); }},
    {"one cell, attribute only", 1, [] { win_put_char(5, 60, 0x3E, '*'); }},
    {"nothing changed", 0, [] {}},
    {"window closed", 25 * 78, [] { win_close(); }},
};

int g_ready_fd = -1;
Device g_terminal_device{};

// Shows the update, then tells the parent that this wait has begun.
uint16_t wait_key_and_report(void* ctx) {
    ncurses_present(g_terminal_device);
    (void)!write(g_ready_fd, "w", 1);
    return g_terminal_device.wait_key(ctx);
}

[[noreturn]] void run_child() {
    std::string error;
    if (!ncurses_open(g_terminal_device, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        _exit(1);
    }
    Device device = g_terminal_device;
    device.wait_key = wait_key_and_report;
    device_install(device);
    screen_init();
    for (const Step& step : kSteps) {
        step.change();
        device.wait_key(device.ctx);
    }
    ncurses_close();
    _exit(0);
}

// One cell may cost up to the goal; a wait with nothing changed, nothing at all.
bench::Goal step_goal(const Step& step) {
    if (step.cells == 1) return bench::at_most(kGoalOneCell);
    if (step.cells == 0) return bench::at_most(0);
    return bench::no_goal;
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    int ready[2];
    if (pipe(ready) != 0) return 1;
    bench::PtyChild child = bench::pty_fork();
    if (child.pid < 0) return 1;
    if (child.pid == 0) {
        close(ready[0]);
        g_ready_fd = ready[1];
        run_child();
    }
    close(ready[1]);
    const int master = child.master;

    for (const Step& step : kSteps) {
        const long bytes = bench::pty_bytes_until_ready(master, ready[0]);
        if (bytes < 0) {
            std::fprintf(stderr, "the child stopped before \"%s\"\n", step.name);
            return 1;
        }
        bench::pty_type(master, " ");
        bench::print_row("textwin: " + std::string(step.name) + " (bytes)", static_cast<double>(bytes), {},
                         step_goal(step), 0);
    }
    const long end = bench::pty_bytes_until_ready(master, ready[0]);
    const long end_bytes = end < 0 ? -end - 1 : end;
    const int code = bench::pty_wait(child);
    bench::print_row("textwin: giving the terminal back (bytes)", static_cast<double>(end_bytes), {}, bench::no_goal,
                     0);
    return code == 0 ? 0 : 1;
}
