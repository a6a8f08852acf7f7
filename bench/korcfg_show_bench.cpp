// korcfg show on a configuration file of 1,000,000 lines against grep -c YES on the same file,
// and the peak memory of korcfg show for two file sizes (it must not grow with the file).
// Not a test: prints figures. Usage: korcfg_show_bench [--table] [directory for its files, default /tmp]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/table.h"
#include "korwin/archivers.h"
#include "korwin/config_writer.h"

namespace {

// Files the two editors write, one after the other, with varied settings; the DOS layout's
// setting lines are made as korsetup makes them.
std::string sample_files(std::mt19937& random) {
    korwin::EditorSettings s;
    for (const korwin::FlagInfo& flag : korwin::kFlags) s.*flag.member = random() % 2;
    for (bool& marked : s.convert) marked = random() % 2;
    s.archiver = korwin::kFirstArchiverCode + static_cast<int>(random() % korwin::kArchiverCount);
    s.scanner = static_cast<int>(random() % 4);
    s.log_path = "C:\\KORVANT.LOG";
    s.comment_path = "C:\\COMMENT.1";
    std::string text = korwin::render_config(s);
    char line[128];
    const char* dos_lines[][2] = {
        {"Archiver", "PKZIP2 "}, {"PKZIP1", "convert"}, {"SQUEEZE", "convert"}, {"ARJ", "convert"},
        {"yes", "strip comment"}, {"no", "add comment"}, {"\\COMMENT", "comment file"}, {"no", "executables"},
        {"no", "make zips -ex"}, {"yes", "recurse subdirs"}, {"yes", "create log file"},
        {"\\KORVANT.LOG", "log file location"}, {"yes", "delete files"}, {"no", "list files before processing"},
        {"no", "check for viruses"}, {"TBSCAN", "virus scanner"}, {"no", "break AV files"},
    };
    for (const auto& [left, right] : dos_lines) {
        std::snprintf(line, sizeof line, ";   \xDA\xC4\xC4\xC4\xBF\r\n\r\n%-11s =  %s\r\n", left, right);
        text += line;
    }
    return text;
}

std::size_t count_lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

void make_file(const std::string& path, std::size_t lines) {
    std::mt19937 random(42);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t written = 0;
    while (written < lines) {
        std::string piece = sample_files(random);
        while (written + count_lines(piece) > lines) piece.erase(piece.rfind('\n', piece.size() - 2) + 1);
        written += count_lines(piece);
        out << piece;
    }
}

struct Run {
    double seconds;
    long peak_kib;
};

// One run of a program, wall time and the child's peak memory. The output goes to a file: GNU
// grep stops at the first match when its output is /dev/null.
Run run(const std::vector<std::string>& argv, const std::string& output) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(1);
    }
    int status;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    // A run that failed would only look fast.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "korcfg_show_bench: %s failed\n", args[0]);
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// The fastest of several runs, with the highest peak.
Run best_of(int runs, const std::vector<std::string>& argv, const std::string& output) {
    Run best{1e9, 0};
    for (int i = 0; i < runs; ++i) {
        const Run r = run(argv, output);
        best.seconds = std::min(best.seconds, r.seconds);
        best.peak_kib = std::max(best.peak_kib, r.peak_kib);
    }
    return best;
}

// Memory that does not grow with the file: the larger file's peak within this of the smaller's.
constexpr double kGoalPeakGrowth = 1.05;

}  // namespace

int main(int argc, char** argv) {
    const bool table = bench::take_table_flag(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const std::string small = dir + "/korcfg-bench-100k.cfg";
    const std::string large = dir + "/korcfg-bench-1m.cfg";
    make_file(small, 100000);
    make_file(large, 1000000);

    const std::string output = dir + "/korcfg-bench.out";
    const Run show_small = best_of(5, {KORCFG_PATH, "show", small}, output);
    const Run show_large = best_of(5, {KORCFG_PATH, "show", large}, output);
    const Run grep_large = best_of(5, {"grep", "-c", "YES", large}, output);

    for (const std::string& file : {small, large, output}) std::remove(file.c_str());
    if (table) {
        bench::print_row("korcfg show, 1,000,000 lines, vs grep -c YES (ms)", show_large.seconds * 1e3,
                         grep_large.seconds * 1e3, bench::ratio_at_most(3), 1);
        bench::print_row("korcfg show peak memory, 1,000,000 vs 100,000 lines (KiB)", show_large.peak_kib,
                         show_small.peak_kib, bench::ratio_at_most(kGoalPeakGrowth), 0);
        return 0;
    }
    std::printf("korcfg show, 1,000,000 lines: %8.1f ms, peak %ld KiB\n", show_large.seconds * 1e3, show_large.peak_kib);
    std::printf("grep -c YES, 1,000,000 lines: %8.1f ms, peak %ld KiB\n", grep_large.seconds * 1e3, grep_large.peak_kib);
    std::printf("ratio korcfg/grep: %.2f (goal: at most 3)\n", show_large.seconds / grep_large.seconds);
    std::printf("korcfg show peak memory: %ld KiB at 100,000 lines, %ld KiB at 1,000,000 lines\n",
                show_small.peak_kib, show_large.peak_kib);
    return 0;
}
