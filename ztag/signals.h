#pragma once
// SIGINT, SIGTERM and SIGHUP while archivers run: noted, passed on to them, and ztag ends by the
// first of them once they have ended.
#include <csignal>
#include <iterator>

namespace ztag {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// For the life of the object the stop signals are noted instead of ending the program, and
// SIGCHLD wakes a wait for archivers. A signal ignored when it is made stays ignored, as the
// user asked (nohup). Exec gives the archivers the default action of each caught signal.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction old_[std::size(kStopSignals) + 1];  // the stop signals', then SIGCHLD's
    bool caught_[std::size(kStopSignals) + 1] = {};
};

int first_stop_signal();  // 0 while none came
int last_stop_signal();
int stop_signals_received();

// Holds back SIGCHLD and the stop signals for its life, so that a check of the archivers and of
// the signals cannot miss one that comes just before `sleep`.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    // Until one of them (or any other caught signal) comes.
    void sleep() const;

private:
    sigset_t before_;
    sigset_t sleeping_;
};

// Writes that fail on a closed pipe report EPIPE instead of ending the program silently (unless
// SIGPIPE is ignored already, which reports it too).
void report_broken_pipes();

// Ends the program as `signal` would have, so that a calling shell or script sees it (the
// shell shows 128 + its number); returns 128 + its number should the program live on.
int end_by_signal(int signal);

}  // namespace ztag
