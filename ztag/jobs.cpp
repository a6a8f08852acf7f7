/*
 * Runs archiver processes side by side and collects them one at a time. start_job moves a Job into
 * jobs.running, wait_for_job takes it out once waitpid reports its end, and its ArchiverFiles go
 * round through jobs.spare to a later start. Stop signals are passed on from inside that wait,
 * which also notes the process groups that wait_for_stopped_groups empties. That last step reaps
 * any child at all, so call it only when nothing is left in jobs.running.
 */
#include "ztag/jobs.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>

#include "ztag/signals.h"

namespace ztag {

bool job_count(const char* from_environment, std::size_t& jobs) {
    if (from_environment == nullptr || *from_environment == '\0') {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        jobs = online > 1 ? static_cast<std::size_t>(online) : 1;
        return true;
    }
    const char* end = from_environment + std::strlen(from_environment);
    std::size_t count = 0;
    const auto [stop, error] = std::from_chars(from_environment, end, count);
    // `stop != end` rejects "4x"; from_chars itself refuses a leading blank or sign and a number
    // too large for size_t. `jobs` keeps its old value on failure.
    if (error != std::errc() || stop != end || count == 0) return false;
    jobs = count;
    return true;
}

bool start_job(Jobs& jobs, const Archiver& archiver, const std::string& archive, std::string_view input,
               FinishedJob& failed) {
    Job job{archive, -1, {}};
    int error = 0;
    if (!jobs.spare.empty()) {
        // Spare files were made from an earlier call's input and `input` is not looked at here, so
        // calls that share one Jobs must pass the same bytes.
        job.files = std::move(jobs.spare.back());
        jobs.spare.pop_back();
    } else if (!make_archiver_files(input, job.files)) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0) error = start_archiver(archiver, archive, job.files, job.pid);
    if (error != 0) {
        if (job.files.output) jobs.spare.push_back(std::move(job.files));
        failed = {archive, {.start_error = error}};
        return false;
    }
    jobs.running.push_back(std::move(job));
    return true;
}

FinishedJob wait_for_job(Jobs& jobs) {
    const HeldSignals held;
    for (;;) {
        // A count, not a flag: with 1 passed on and 2 received, the groups are signalled again. A
        // group may then be listed twice, which the erase_if in wait_for_stopped_groups copes
        // with.
        if (stop_signals_received() != jobs.signals_passed_on) {
            jobs.signals_passed_on = stop_signals_received();
            // To the archiver's whole group: a wrapper script's children too. A hang-up goes on as
            // SIGTERM, on which zip removes its temporary copy; on SIGHUP it leaves it.
            const int signal = last_stop_signal() == SIGHUP ? SIGTERM : last_stop_signal();
            for (const Job& job : jobs.running) {
                kill(-job.pid, signal);
                jobs.stopped_groups.push_back(job.pid);
            }
        }
        for (auto job = jobs.running.begin(); job != jobs.running.end(); ++job) {
            int status = 0;
            // Asking by pid keeps the end of an adopted orphan from being taken for an archiver's.
            const pid_t ended = waitpid(job->pid, &status, WNOHANG);
            if (ended == 0) continue;
            FinishedJob finished{std::move(job->archive), {}};
            if (ended < 0)
                finished.result.start_error = errno;
            else
                finished.result = archiver_ended(job->files, status);
            jobs.spare.push_back(std::move(job->files));
            // This invalidates the iterator, hence the return at once; others that have ended are
            // found by the next call before it sleeps.
            jobs.running.erase(job);
            return finished;
        }
        held.sleep();
    }
}

void adopt_orphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

void wait_for_stopped_groups(Jobs& jobs, int patience_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    bool killed = false;
    for (;;) {
        // Those left by an archiver that ended are ztag's children now.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
        // Signal 0 only probes. Zombies still count as group members, so the reaping above has to
        // come first.
        std::erase_if(jobs.stopped_groups, [](pid_t group) { return kill(-group, 0) != 0 && errno == ESRCH; });
        if (jobs.stopped_groups.empty()) return;
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            for (const pid_t group : jobs.stopped_groups) kill(-group, SIGKILL);
            killed = true;
        }
        // A child's end wakes the pause; a stray that is no child of ours is looked at again soon.
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace ztag
