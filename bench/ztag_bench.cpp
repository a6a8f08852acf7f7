// ztag's speed against the plainest ways of doing the same work, printed as ratios.
//  1. A pass that finds the comment on 10,000 archives, against a C loop that opens each file and
//     reads its last 10 bytes (goal: at most 1.3x).
//  2. A pass that comments 500 archives, against a shell loop running `zip -z` for each
//     (goal: at most 1.0x), and the same with ZTAG_JOBS=1, one archiver at a time.
//  3. Two such shell loops side by side, each over half of the archives, against one: what this
//     machine gives for two at once. ztag's pass against them (goal: within 10 %), and against
//     its own ZTAG_JOBS=1 pass (goal: at least 10 % faster).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "bench/table.h"
#include "ztag/pass.h"

namespace {

namespace fs = std::filesystem;

const char* const kCommentFile = "comment.txt";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "ztag_bench: %s failed\n", what);
    std::exit(1);
}

// Runs a program with its output thrown away; its exit code.
int run_quietly(const std::vector<std::string>& argv, const std::string& input_file = "") {
    return bench::run(argv, {.stdin_file = input_file, .stdout_file = "/dev/null"}).exit;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Small real archives made by zip in the current directory: one without, one with the comment.
struct Archives {
    std::string plain, commented;
};

Archives make_archives() {
    write_bytes("member.txt", "archived text\n");
    write_bytes(kCommentFile, "Bench comment line one\r\nand its last line\r\n");
    Archives made;
    if (run_quietly({"zip", "-q", "-X", "proto.zip", "member.txt"}) != 0) fail("zip");
    made.plain = read_bytes("proto.zip");
    if (run_quietly({"zip", "-z", "proto.zip"}, kCommentFile) != 0) fail("zip -z");
    made.commented = read_bytes("proto.zip");
    fs::remove("proto.zip");
    fs::remove("member.txt");
    return made;
}

// The directory's archives archive0.zip ... with these bytes each; their names.
std::vector<std::string> fill(const std::string& bytes, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("archive" + std::to_string(i) + ".zip");
        write_bytes(names.back(), bytes);
    }
    return names;
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timing {
    double ours, theirs;  // seconds
};

void print_row(const char* figure, Timing t, bench::Goal goal) {
    bench::print_row(figure, t.ours * 1e3, t.theirs * 1e3, goal, 1);
}

Timing bench_no_op_pass(const Archives& archives) {
    const auto names = fill(archives.commented, 10000);
    ztag::Output devnull{std::fopen("/dev/null", "w")};
    const ztag::PassSettings settings{kCommentFile, "zip"};
    std::vector<double> pass, loop;
    for (int round = 0; round < 9; ++round) {
        pass.push_back(seconds([&] {
            if (ztag::run_pass(settings, devnull).exit != ztag::kExitDone || devnull.error != 0) fail("the pass");
        }));
        loop.push_back(seconds([&] {
            char end[10];
            for (const auto& name : names) {
                const int fd = open(name.c_str(), O_RDONLY);
                if (fd < 0 || lseek(fd, -10, SEEK_END) < 0 || read(fd, end, sizeof end) != sizeof end) fail("the C loop");
                close(fd);
            }
        }));
    }
    std::fclose(devnull.file);
    for (const auto& name : names) fs::remove(name);
    return {bench::median(pass), bench::median(loop)};
}

// `zip -z` for each archive of the list, one after another.
std::string shell_loop(const std::vector<std::string>& names) {
    std::string script = "for f";
    for (std::size_t i = 0; i < names.size(); ++i) script += (i == 0 ? " in " : " ") + names[i];
    return script + std::string("; do zip -z \"$f\" < ") + kCommentFile + " || exit 1; done";
}

struct CommentingTimes {
    double ztag, ztag_alone, loop, two_loops;  // medians, seconds
};

CommentingTimes bench_commenting_pass(const Archives& archives, const std::string& ztag) {
    constexpr int kArchives = 500;
    std::vector<double> pass, pass_alone, loop, two_loops;
    // Each run starts from the same uncommented archives, and is checked: a pass that did not
    // comment would only look fast.
    const auto timed = [&](std::vector<double>& times, const std::vector<std::string>& argv, const char* what) {
        const std::vector<std::string> names = fill(archives.plain, kArchives);
        times.push_back(seconds([&] {
            if (run_quietly(argv) != 0) fail(what);
        }));
        if (read_bytes(names.front()) != archives.commented || read_bytes(names.back()) != archives.commented)
            fail(what);
    };
    const std::vector<std::string> names = fill(archives.plain, kArchives);
    const std::vector<std::string> first(names.begin(), names.begin() + kArchives / 2);
    const std::vector<std::string> second(names.begin() + kArchives / 2, names.end());
    const std::string side_by_side = "(" + shell_loop(first) + ") & " + shell_loop(second) + " || exit 1; wait $!";
    for (int round = 0; round < 5; ++round) {
        timed(pass, {ztag, kCommentFile}, "ztag");
        timed(pass_alone, {"env", "ZTAG_JOBS=1", ztag, kCommentFile}, "ztag with ZTAG_JOBS=1");
        timed(loop, {"sh", "-c", shell_loop(names)}, "the shell loop");
        timed(two_loops, {"sh", "-c", side_by_side}, "two shell loops side by side");
    }
    return {bench::median(pass), bench::median(pass_alone), bench::median(loop), bench::median(two_loops)};
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    // ztag is found next to this program's build tree: build/bin/ztag.
    const fs::path ztag = argc > 1 ? fs::absolute(argv[1]) : fs::absolute(argv[0]).parent_path().parent_path() / "bin" / "ztag";
    char pattern[] = "/tmp/ztag-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    fs::current_path(pattern);
    const Archives archives = make_archives();
    // Archivers run as many at once as there are processors unless ZTAG_JOBS says otherwise.
    unsetenv("ZTAG_JOBS");
    unsetenv("ZTAG_ARCHIVER");
    print_row("ztag: no-op pass, 10,000 archives, vs a C loop (ms)", bench_no_op_pass(archives), bench::ratio_at_most(1.3));
    const CommentingTimes t = bench_commenting_pass(archives, ztag.string());
    print_row("ztag: commenting 500 archives, vs a shell loop (ms)", {t.ztag, t.loop}, bench::ratio_at_most(1.0));
    print_row("ztag: the same, ZTAG_JOBS=1, vs a shell loop (ms)", {t.ztag_alone, t.loop}, bench::no_goal);
    print_row("ztag: two shell loops side by side, vs one (ms)", {t.two_loops, t.loop}, bench::no_goal);
    print_row("ztag: commenting 500 archives, vs two loops side by side (ms)", {t.ztag, t.two_loops}, bench::ratio_at_most(1.1));
    print_row("ztag: commenting 500 archives, vs ZTAG_JOBS=1 (ms)", {t.ztag, t.ztag_alone}, bench::ratio_at_most(0.9));
    fs::current_path("/");
    fs::remove_all(pattern);
    return 0;
}
