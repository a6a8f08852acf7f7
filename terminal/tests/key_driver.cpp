// A small form over the terminal back end, for the real-terminal key tests. Every key the form
// reads is appended to a log file as "XXXX name" (its PC key code) and counted on the screen;
// the form is built again whenever it ends, until F10 ends it. At the end the fields' buffers
// are logged.
//   key_driver LOGFILE
#include <cstdio>
#include <string>

#include "terminal/device.h"
#include "textwin/forms.h"
#include "textwin/keyboard.h"
#include "textwin/windows.h"

namespace {

using namespace textwin;

FILE* g_log = nullptr;
int g_count = 0;

uint16_t logged_key(uint16_t* end_flag) {
    const uint16_t key = key_get();
    const char* name = key_name(key);
    std::fprintf(g_log, "%04X %s\n", key, name != nullptr ? name : "-");
    std::fflush(g_log);
    char shown[40];
    std::snprintf(shown, sizeof shown, "keys: %3d  last: %04X", ++g_count, key);
    win_print_at(20, 2, 0x1E, shown);
    *end_flag = key == KC_F10;
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (g_log = std::fopen(argv[1], "w")) == nullptr) {
        std::fprintf(stderr, "usage: key_driver LOGFILE\n");
        return 2;
    }
    std::string error;
    if (!ncurses_start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B);
    char name[9] = "ABC", amount[7] = "12", flag[2] = "Y";
    uint16_t last_key = 0;
    win_print_at(20, 2, 0x1E, "keys:   0");
    do {
        form_begin(0x7A, 0x7F);
        win_print_at(1, 2, 0x1F, "Name:");
        form_field(1, 12, name, "XXXXXXXX", CONVERT_NONE, MODE_REPLACE, nullptr, HELP_NONE);
        win_print_at(2, 2, 0x1F, "Amount:");
        form_field(2, 12, amount, "999.99", '9', MODE_KEEP, nullptr, HELP_NONE);
        win_print_at(3, 2, 0x1F, "Flag:");
        form_field(3, 12, flag, "U", CONVERT_NONE, MODE_REPLACE, nullptr, HELP_NONE);
        form_key_hook(logged_key, &last_key);
        form_read();
    } while (last_key != KC_F10);
    std::fprintf(g_log, "end [%s] [%s] [%s]\n", name, amount, flag);
    std::fclose(g_log);
    win_close_all();
    ncurses_close();
    return 0;
}
