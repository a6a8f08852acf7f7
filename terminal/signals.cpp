#include "terminal/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_io.h"

namespace textwin {
namespace {

// Filled before any handler is installed and not changed while one may run.
TerminalModes g_modes;
struct sigaction g_previous[NSIG];
bool g_installed[NSIG];
volatile sig_atomic_t g_redraw = 0;

void put_back_previous(int sig) {
    sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
}

void on_ending(int sig) {
    terminal_give_back();
    put_back_previous(sig);
    raise(sig);  // delivered as the handler returns, to the disposition that was there before
}

void on_fault(int sig) {
    terminal_give_back();
    put_back_previous(sig);  // the faulting instruction runs again and meets that handler
}

void install(int sig, void (*handler)(int));

void on_stop(int) {
    const int saved_errno = errno;
    terminal_give_back();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop, old;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &old);
    raise(SIGTSTP);  // stopped here until SIGCONT
    // cppcheck-suppress unreachableCode
    sigprocmask(SIG_SETMASK, &old, nullptr);
    install(SIGTSTP, on_stop);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_modes.program);
    terminal_write(g_modes.take_again);
    g_redraw = 1;
    errno = saved_errno;
}

void on_resize(int) { g_redraw = 1; }

struct Handling {
    int sig;
    void (*handler)(int);
};
constexpr Handling kHandling[] = {
    {SIGINT, on_ending},  {SIGTERM, on_ending}, {SIGHUP, on_ending},   {SIGQUIT, on_ending},
    {SIGABRT, on_ending}, {SIGSEGV, on_fault},  {SIGBUS, on_fault},    {SIGFPE, on_fault},
    {SIGILL, on_fault},   {SIGTSTP, on_stop},   {SIGWINCH, on_resize},
};

// No SA_RESTART: a wait for a key returns so that a redraw can follow at once.
void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    g_installed[sig] = true;
}

}  // namespace

void terminal_signals_install(const TerminalModes& modes) {
    g_modes = modes;
    g_redraw = 0;
    for (const Handling& h : kHandling) {
        sigaction(h.sig, nullptr, &g_previous[h.sig]);
        if (g_previous[h.sig].sa_handler != SIG_IGN) install(h.sig, h.handler);
    }
}

void terminal_signals_set_program_modes(const termios& program) { g_modes.program = program; }

void terminal_signals_block(bool blocked) {
    sigset_t set;
    sigemptyset(&set);
    for (const Handling& h : kHandling) sigaddset(&set, h.sig);
    sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

void terminal_signals_remove() {
    for (const Handling& h : kHandling)
        if (g_installed[h.sig]) put_back_previous(h.sig);
}

void terminal_give_back() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_modes.shell);
    terminal_write(g_modes.give_back);
}

void terminal_write(const std::string& bytes) { files::write_all(STDOUT_FILENO, bytes); }

bool terminal_take_redraw_request() {
    if (!g_redraw) return false;
    g_redraw = 0;
    return true;
}

}  // namespace textwin
