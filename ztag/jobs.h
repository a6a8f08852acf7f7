#pragma once
// Archivers side by side: how many at once, and the ones running.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ztag/archiver.h"

namespace ztag {

// How many archivers run at once: `from_environment` (ZTAG_JOBS) when set and not empty, else the
// number of online processors. False when it is not a whole number from 1 up.
bool job_count(const char* from_environment, std::size_t& jobs);

struct Job {
    std::string archive;
    pid_t pid = -1;
    ArchiverFiles files;
};

struct FinishedJob {
    std::string archive;
    ArchiverResult result;
};

struct Jobs {
    std::vector<Job> running;
    std::vector<ArchiverFiles> spare;   // the files of archivers that have ended, for the next
    int signals_passed_on = 0;          // the stop signals received so far, once passed on to the running
    std::vector<pid_t> stopped_groups;  // the process groups a stop signal was passed on to
};

// Makes ztag the reaper of whatever its archivers leave running when they end, so that the
// processes of a stopped archiver's group can be waited for.
void adopt_orphans();

// Starts the archiver on `archive`, with `input` as its standard input; false, with `failed`
// filled in, when it could not start.
bool start_job(Jobs& jobs, const Archiver& archiver, const std::string& archive, std::string_view input,
               FinishedJob& failed);

// Waits until one of the running archivers ends (there must be one). A stop signal that comes
// meanwhile is passed on to every running archiver, so that none goes on after ztag has ended.
FinishedJob wait_for_job(Jobs& jobs);

// After a stop signal, once the archivers have ended: waits until nothing of their process groups
// runs any more (what a wrapper script started, say), killing what is left after `patience_ms`.
void wait_for_stopped_groups(Jobs& jobs, int patience_ms);

}  // namespace ztag
