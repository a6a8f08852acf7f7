// ztag's speed against the plainest ways of doing the same work, printed as ratios.
//  1. A pass that finds the comment on 10,000 archives, against a C loop that opens each file and
//     reads its last 10 bytes (goal: at most 1.3x).
//  2. A pass that comments 500 archives, against a shell loop running `zip -z` for each
//     (goal: at most 1.0x).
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

void print_row(const char* figure, Timing t, double goal) {
    bench::print_row(figure, t.ours * 1e3, t.theirs * 1e3, bench::ratio_at_most(goal), 1);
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

Timing bench_commenting_pass(const Archives& archives, const std::string& ztag) {
    std::vector<double> pass, loop;
    for (int round = 0; round < 3; ++round) {
        fill(archives.plain, 500);
        pass.push_back(seconds([&] {
            if (run_quietly({ztag, kCommentFile}) != 0) fail(ztag.c_str());
        }));
        // A pass that did not comment would only look fast.
        if (read_bytes("archive0.zip") != archives.commented) fail("commenting the archives");
        fill(archives.plain, 500);
        loop.push_back(seconds([&] {
            const std::string script = std::string("for f in *.zip; do zip -z \"$f\" < ") + kCommentFile + "; done";
            if (run_quietly({"sh", "-c", script}) != 0) fail("the shell loop");
        }));
    }
    return {bench::median(pass), bench::median(loop)};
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
    print_row("ztag: no-op pass, 10,000 archives, vs a C loop (ms)", bench_no_op_pass(archives), 1.3);
    print_row("ztag: commenting 500 archives, vs a shell loop (ms)", bench_commenting_pass(archives, ztag.string()), 1.0);
    fs::current_path("/");
    fs::remove_all(pattern);
    return 0;
}
