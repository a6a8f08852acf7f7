#include "ztag/signals.h"

namespace ztag {
namespace {

volatile std::sig_atomic_t g_first_signal = 0;
volatile std::sig_atomic_t g_last_signal = 0;
volatile std::sig_atomic_t g_signals_received = 0;

constexpr std::size_t kChildSlot = std::size(kStopSignals);

void note_stop_signal(int signal) {
    if (g_first_signal == 0) g_first_signal = signal;
    g_last_signal = signal;
    g_signals_received = g_signals_received + 1;
}

// Caught rather than left at their default: SIGCHLD to wake a sleep (and keep exit statuses where
// it was ignored), SIGPIPE to have the write fail instead.
void do_nothing(int) {}

sigset_t held_set() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    for (const int signal : kStopSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    g_first_signal = 0;
    g_last_signal = 0;
    g_signals_received = 0;
    struct sigaction stop {};
    stop.sa_handler = note_stop_signal;
    // No SA_RESTART: a write stuck on a stopped terminal gives way, and the pass sees the signal.
    sigemptyset(&stop.sa_mask);
    for (const int signal : kStopSignals) sigaddset(&stop.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (sigaction(kStopSignals[i], nullptr, &old_[i]) != 0 || old_[i].sa_handler == SIG_IGN) continue;
        caught_[i] = sigaction(kStopSignals[i], &stop, nullptr) == 0;
    }
    struct sigaction child {};
    child.sa_handler = do_nothing;
    child.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&child.sa_mask);
    caught_[kChildSlot] = sigaction(SIGCHLD, &child, &old_[kChildSlot]) == 0;
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        if (caught_[i]) sigaction(kStopSignals[i], &old_[i], nullptr);
    if (caught_[kChildSlot]) sigaction(SIGCHLD, &old_[kChildSlot], nullptr);
}

int first_stop_signal() { return g_first_signal; }
int last_stop_signal() { return g_last_signal; }
int stop_signals_received() { return g_signals_received; }

HeldSignals::HeldSignals() {
    const sigset_t held = held_set();
    sigprocmask(SIG_BLOCK, &held, &before_);
    // SIGCHLD must come through even when ztag was started with it blocked.
    sleeping_ = before_;
    sigdelset(&sleeping_, SIGCHLD);
}

HeldSignals::~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void HeldSignals::sleep() const { sigsuspend(&sleeping_); }

void report_broken_pipes() {
    struct sigaction old {};
    if (sigaction(SIGPIPE, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction quiet {};
    quiet.sa_handler = do_nothing;
    sigemptyset(&quiet.sa_mask);
    quiet.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &quiet, nullptr);
}

int end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    return 128 + signal;
}

}  // namespace ztag
