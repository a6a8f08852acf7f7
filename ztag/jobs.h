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
    std::vector<ArchiverFiles> spare;  // the files of archivers that have ended, for the next
    int signals_passed_on = 0;         // the stop signals received so far, once passed on to the running
};

// Starts the archiver on `archive`, with `input` as its standard input; false, with `failed`
// filled in, when it could not start.
bool start_job(Jobs& jobs, const Archiver& archiver, const std::string& archive, std::string_view input,
               FinishedJob& failed);

// Waits until one of the running archivers ends (there must be one). A stop signal that comes
// meanwhile is passed on to every running archiver, so that none goes on after ztag has ended.
FinishedJob wait_for_job(Jobs& jobs);

}  // namespace ztag
