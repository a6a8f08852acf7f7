// korcfg show on a configuration file of 1,000,000 lines against grep -c YES on the same file,
// the peak memory of korcfg show for two file sizes (it must not grow with the file), and for a
// file of 1 GiB without a line end (a line is cut at 64 KiB, so that too takes little).
// Not a test: prints figures. Usage: korcfg_show_bench [--table] [directory for its files, default /tmp]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/sample_config.h"
#include "bench/spawn.h"
#include "bench/table.h"

namespace {

// The fastest of several runs, with the highest peak. The output goes to a file: GNU grep stops
// at the first match when its output is /dev/null.
bench::SpawnResult best_of(int runs, const std::vector<std::string>& argv, const std::string& output) {
    bench::SpawnResult best{.seconds = 1e9};
    for (int i = 0; i < runs; ++i) {
        const bench::SpawnResult r = bench::run(argv, {.stdout_file = output});
        // A run that failed would only look fast.
        if (r.exit != 0) {
            std::fprintf(stderr, "korcfg_show_bench: %s failed\n", argv[0].c_str());
            std::exit(1);
        }
        best.seconds = std::min(best.seconds, r.seconds);
        best.peak_kib = std::max(best.peak_kib, r.peak_kib);
    }
    return best;
}

// Memory that does not grow with the file: the larger file's peak within this of the smaller's.
constexpr double kGoalPeakGrowth = 1.05;

// However long a line: the whole program's peak under this (KiB).
constexpr double kGoalPeakOneLine = 16 * 1024;

// A file of `size` zero bytes and no line end, made at once: a hole, which the file system
// need not store and which reads as fast as the page cache gives it.
void make_endless_line(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        std::fprintf(stderr, "korcfg_show_bench: cannot make %s\n", path.c_str());
        std::exit(1);
    }
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const std::string small = dir + "/korcfg-bench-100k.cfg";
    const std::string large = dir + "/korcfg-bench-1m.cfg";
    bench::make_sample_config(small, 100000);
    bench::make_sample_config(large, 1000000);

    const std::string output = dir + "/korcfg-bench.out";
    const bench::SpawnResult show_small = best_of(5, {KORCFG_PATH, "show", small}, output);
    const bench::SpawnResult show_large = best_of(5, {KORCFG_PATH, "show", large}, output);
    const bench::SpawnResult grep_large = best_of(5, {"grep", "-c", "YES", large}, output);
    for (const std::string& file : {small, large}) std::remove(file.c_str());

    const std::string endless = dir + "/korcfg-bench-1gib-one-line.cfg";
    make_endless_line(endless, off_t{1} << 30);
    const bench::SpawnResult show_endless = best_of(3, {KORCFG_PATH, "show", endless}, output);
    for (const std::string& file : {endless, output}) std::remove(file.c_str());
    bench::print_row("korcfg show, 1,000,000 lines, vs grep -c YES (ms)", show_large.seconds * 1e3,
                     grep_large.seconds * 1e3, bench::ratio_at_most(3), 1);
    bench::print_row("korcfg show peak memory, 1,000,000 vs 100,000 lines (KiB)",
                     static_cast<double>(show_large.peak_kib), static_cast<double>(show_small.peak_kib),
                     bench::ratio_at_most(kGoalPeakGrowth), 0);
    bench::print_row("korcfg show peak memory, 1 GiB without a line end (KiB)",
                     static_cast<double>(show_endless.peak_kib), std::nullopt, bench::at_most(kGoalPeakOneLine), 0);
    return 0;
}
