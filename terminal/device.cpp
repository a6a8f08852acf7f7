// Taking and giving back the terminal, the device operations and the keyboard.
#include "terminal/device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "format/cp437.h"
#include "terminal/info.h"
#include "terminal/keys.h"
#include "terminal/signals.h"
#include "terminal/state.h"
#include "textwin/cell_buffer.h"
#include "textwin/video.h"

namespace textwin {

namespace {

// The one terminal of the process. The device operations reach it through their context; it is
// named only where no device is at hand: when it is taken, and when it is given back at the end
// (ncurses_close, at exit).
TerminalState g_terminal;

// Refuses a terminal that cannot serve, before anything is drawn.
bool check_terminal(TerminalState& t, bool utf8, std::string& error, TerminalModes& modes) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "This program needs a terminal for its input and output.";
        return false;
    }
    TerminalInfo info;
    if (!terminal_info_read(utf8, info, error)) return false;
    if (info.rows < kTerminalRows || info.cols < kTerminalCols) {
        error = "Terminal too small: " + std::to_string(info.cols) + "x" + std::to_string(info.rows) +
                "; at least 80x25 is needed.";
        return false;
    }
    termios shell{};
    tcgetattr(STDIN_FILENO, &shell);
    modes = {shell, shell, info.give_back, info.take_again};
    t.info = std::move(info);
    return true;
}

bool mono(void* ctx) { return terminal_of(ctx).info.sequences.depth == ColourDepth::mono; }

// Plain looks again (and a bell still owed), out of full-screen mode, our signal handlers gone.
void close_terminal(TerminalState& t) {
    if (!t.open) return;
    t.open = false;
    terminal_write(t.info.plain_looks + (t.bells > 0 ? t.info.sequences.ring : std::string()));
    endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    terminal_signals_remove();
}

// The terminal has gone: end as a hang-up would.
[[noreturn]] void input_lost(TerminalState& t) {
    raise(SIGHUP);
    // raise returns when the signal is handled or ignored.
    // cppcheck-suppress unreachableCode
    close_terminal(t);  // SIGHUP is ignored: end all the same, the terminal cannot answer any more
    std::exit(EXIT_FAILURE);
}

// Ctrl+C: give the terminal back and end at once, with the exit code of an interrupt.
[[noreturn]] void interrupted(TerminalState& t) {
    close_terminal(t);
    std::_Exit(128 + SIGINT);
}

// The next character that has arrived already, without waiting.
bool next_char(wint_t* ch) { return wget_wch(stdscr, ch) == OK; }

// What follows an ESC that the terminal's description does not explain: a control sequence
// with modifiers, ESC and a character (Alt held), or the Esc key alone.
TerminalKey after_escape(const TerminalInfo& info, uint16_t* key) {
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) return key_from_char(27, info.backspace, key);
    if (kind == OK && ch == '[') {
        std::string params;
        for (wint_t c = 0; next_char(&c) && params.size() < 32;) {
            if (c >= 0x40 && c <= 0x7E) return key_from_csi(params, static_cast<char>(c), info.backspace, key);
            params += static_cast<char>(c);
        }
        return TerminalKey::none;
    }
    if (kind == OK && ch == 'O') {
        wint_t c = 0;
        return next_char(&c) ? key_from_ss3(static_cast<char>(c), key) : key_from_alt('O', key);
    }
    if (kind == OK && ch > ' ' && ch < 0x7F) return key_from_alt(ch, key);
    if (kind == KEY_CODE_YES)
        ungetch(static_cast<int>(ch));
    else
        unget_wch(static_cast<wchar_t>(ch));
    return key_from_char(27, info.backspace, key);
}

// A key that ncurses holds or the terminal has sent already, without waiting (the screen is in
// nodelay mode); keys without a key code are passed over.
bool key_waiting(TerminalState& t, uint16_t* key) {
    for (;;) {
        wint_t ch = 0;
        const int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) return false;
        TerminalKey found = TerminalKey::none;
        if (kind == KEY_CODE_YES) {
            const char* name = keyname(static_cast<int>(ch));
            found = key_from_function(static_cast<int>(ch), name != nullptr ? name : "", key);
        } else if (ch == 27) {
            found = after_escape(t.info, key);
        } else {
            found = key_from_char(ch, t.info.backspace, key);
        }
        if (found == TerminalKey::interrupt) interrupted(t);
        if (found == TerminalKey::key) return true;
    }
}

// Waits for input here rather than inside ncurses, whose read keeps a trace of being interrupted:
// a signal (a resize, a return from a stop) ends this wait instead, and the update follows at once.
void wait_for_input(TerminalState& t) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, -1) < 0) {
        if (errno != EINTR) input_lost(t);
        return;
    }
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) input_lost(t);
}

// The device operations on the terminal.
struct TerminalOps {
    static uint8_t* screen_buffer(void* ctx, uint16_t) { return terminal_of(ctx).cells.data(); }
    static uint8_t video_mode(void* ctx) { return mono(ctx) ? 7 : 3; }
    static void geometry(void*, uint8_t* last_row, uint8_t* cols) {
        *last_row = kTerminalRows - 1;
        *cols = kTerminalCols;
    }
    // A VGA, colour or monochrome by the terminal.
    static bool display_combination(void* ctx, uint8_t* code) {
        *code = mono(ctx) ? 7 : 8;
        return true;
    }
    static uint16_t ega_info(void*) { return 0x0010; }
    static uint16_t equipment_word(void* ctx) { return mono(ctx) ? 0x0030 : 0x0020; }
    static uint8_t hercules_status(void*) { return 0; }

    static void set_cursor_pos(void* ctx, uint8_t row, uint8_t col) {
        TerminalState& t = terminal_of(ctx);
        t.cursor_row = row;
        t.cursor_col = col;
    }
    static void get_cursor(void* ctx, uint8_t* row, uint8_t* col, uint8_t* start, uint8_t* end) {
        const TerminalState& t = terminal_of(ctx);
        *row = t.cursor_row;
        *col = t.cursor_col;
        *start = t.cursor_start;
        *end = t.cursor_end;
    }
    static void set_cursor_shape(void* ctx, uint8_t start, uint8_t end) {
        TerminalState& t = terminal_of(ctx);
        t.cursor_start = start;
        t.cursor_end = end;
    }
    // Only an EGA in 43-row mode is given its cursor through the registers; this display is a VGA.
    static void crt_write(void*, uint8_t, uint8_t) {}
    static void scroll_up(void* ctx, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                          uint8_t right) {
        cells_scroll_up(terminal_of(ctx).cells.data(), kTerminalCols, lines, attr, top, left, bottom, right);
    }
    static void bell(void* ctx) { ++terminal_of(ctx).bells; }
    static uint8_t multitasker_check(void*) { return 0xFF; }
    static uint16_t multitasker_buffer(void*, uint16_t segment) { return segment; }

    static uint16_t wait_key(void* ctx) {
        TerminalState& t = terminal_of(ctx);
        for (;;) {
            terminal_present(t);
            if (t.has_lookahead) {
                t.has_lookahead = false;
                return t.lookahead;
            }
            uint16_t key = 0;
            if (key_waiting(t, &key)) return key;
            wait_for_input(t);
        }
    }

    static bool char_ready(void* ctx) {
        TerminalState& t = terminal_of(ctx);
        if (!t.console.has_pending && !t.has_lookahead) t.has_lookahead = key_waiting(t, &t.lookahead);
        return t.console.has_pending || t.has_lookahead;
    }

    static uint8_t read_char(void* ctx) { return console_read(terminal_of(ctx).console, device_of<TerminalOps>(ctx)); }
};

}  // namespace

bool ncurses_open(Device& device, std::string& error) {
    TerminalState& t = g_terminal;
    if (t.open) {
        error = "The terminal is already in use.";
        return false;
    }
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = config::locale_is_utf8();
    TerminalModes modes;
    if (!check_terminal(t, utf8, error, modes)) return false;

    // Our handlers go in first, so that ncurses leaves these signals alone.
    terminal_signals_block(true);
    terminal_signals_install(modes);
    t.screen = newterm(nullptr, stdout, stdin);
    if (t.screen == nullptr) {
        terminal_signals_remove();
        terminal_signals_block(false);
        error = "The terminal could not be set up.";
        return false;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
    termios program{};
    tcgetattr(STDIN_FILENO, &program);
    terminal_signals_set_program_modes(program);

    t.cells.assign(kSegmentBytes, 0);
    cells_blank(t.cells.data());
    t.shown.valid = false;
    t.writer = WriterState{};
    t.console = {};
    t.bells = 0;
    t.open = true;
    // ncurses enters full-screen mode and blanks the screen now, and its keypad mode with the first
    // key check: after this only ncurses_present writes.
    refresh();
    t.has_lookahead = key_waiting(t, &t.lookahead);
    static const bool at_exit_registered = std::atexit(ncurses_close) == 0;
    (void)at_exit_registered;
    terminal_signals_block(false);
    device = device_of<TerminalOps>(&t);
    return true;
}

bool ncurses_start(std::string& error) {
    Device device{};
    if (!ncurses_open(device, error)) return false;
    device_install(device);
    screen_init();
    return true;
}

void ncurses_close() { close_terminal(g_terminal); }

void ncurses_close_and_clear() {
    if (!g_terminal.open) return;
    close_terminal(g_terminal);
    terminal_write(g_terminal.info.sequences.blank_screen);
}

}  // namespace textwin
