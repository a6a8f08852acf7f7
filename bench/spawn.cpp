/*
 * Starts one child and blocks until it has ended, filling a SpawnResult on the way. The file
 * actions redirect the child's streams before its program runs, captured output is read to its
 * end, and the wait then gives exit code, time and peak memory. A child that never started keeps
 * the default exit of -1.
 */
#include "bench/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

SpawnResult run(const std::vector<std::string>& argv, const SpawnOptions& options) {
    SpawnResult result;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2] = {-1, -1};
    if (options.capture && pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.stdin_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.stdin_file.c_str(), O_RDONLY, 0);
    if (!options.stdout_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdout_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (options.capture) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    std::fflush(nullptr);  // what this program has printed comes before what the child prints
    result.started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (options.capture) {
        // While the parent held this write end, the read below would never see the end of the
        // output.
        close(out[1]);
        char buffer[4096];
        // Reading comes before wait4, as a child with more output than the pipe holds would block
        // and never end.
        for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            result.out.append(buffer, static_cast<std::size_t>(n));
        close(out[0]);
    }
    if (spawned != 0) return result;
    int status = 0;
    struct rusage usage {};
    // wait4 gives this child's own peak; getrusage with RUSAGE_CHILDREN would give the largest
    // among the children waited for so far.
    wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - result.started).count();
    result.peak_kib = usage.ru_maxrss;
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace bench
