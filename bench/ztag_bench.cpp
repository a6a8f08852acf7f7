// ztag's speed and writes against the plainest ways of doing the same work, printed as ratios.
//  1. A pass that finds the comment on 10,000 archives, against a C loop that opens each file and
//     reads its last 10 bytes (goal: at most 1.3x).
//  2. A pass that comments 500 small archives, against two shell loops running `zip -z` side by
//     side, each over half of them (goal: at most 0.15x), its journal flushed as always; the
//     same pass with ZTAG_ARCHIVER=zip for comparison.
//  3. One large archive of stored random data (1 GiB; ZTAG_BENCH_BIG_MIB sets another size),
//     flushed before each timing: ztag's wall time against `zip -z` (goal: at most 1/20), and the
//     bytes ztag writes, from /proc/PID/io (goal: at most 64 KiB).
//  4. The longest comment (65,535 bytes) over an old one as long: the bytes ztag writes, its
//     journal included (goal: at most 256 KiB).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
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
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A run of a program, its standard streams in /dev/null (standard input from `input_file` when
// given): its wall time and the bytes it sent to storage, read from /proc/PID/io before it is reaped.
struct Measured {
    int exit = -1;
    double seconds = 0;
    long long write_bytes = -1;
};

Measured run_measured(const std::vector<std::string>& argv, const std::string& input_file = "") {
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return m;
    if (pid == 0) {
        const int in = open(input_file.empty() ? "/dev/null" : input_file.c_str(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        long long value = 0;
        io >> value;
        if (key == "write_bytes:") m.write_bytes = value;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    m.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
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

struct Timing {
    double ours, theirs;  // seconds
};

void print_row(const char* figure, Timing t, bench::Goal goal) {
    bench::print_row(figure, t.ours * 1e3, t.theirs * 1e3, goal, 1);
}

Timing bench_no_op_pass(const Archives& archives) {
    const auto names = fill(archives.commented, 10000);
    ztag::Output devnull{std::fopen("/dev/null", "w")};
    ztag::Output devnull_err{std::fopen("/dev/null", "w")};
    const ztag::PassSettings settings{kCommentFile, ""};
    std::vector<double> pass, loop;
    for (int round = 0; round < 9; ++round) {
        pass.push_back(seconds([&] {
            if (ztag::run_pass(settings, devnull, devnull_err).exit != ztag::kExitDone || devnull.error != 0)
                fail("the pass");
        }));
        loop.push_back(seconds([&] {
            char end[10];
            for (const auto& name : names) {
                const int fd = open(name.c_str(), O_RDONLY);
                if (fd < 0 || lseek(fd, -10, SEEK_END) < 0 || read(fd, end, sizeof end) != sizeof end)
                    fail("the C loop");
                close(fd);
            }
        }));
    }
    std::fclose(devnull.file);
    std::fclose(devnull_err.file);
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
    double ztag, ztag_zip, two_loops;  // medians, seconds
};

CommentingTimes bench_commenting_pass(const Archives& archives, const std::string& ztag) {
    constexpr int kArchives = 500;
    std::vector<double> pass, pass_zip, two_loops;
    // Each run starts from the same uncommented archives, flushed, and is checked: a pass that did
    // not comment would only look fast.
    const auto timed = [&](std::vector<double>& times, const std::vector<std::string>& argv, const char* what) {
        const std::vector<std::string> names = fill(archives.plain, kArchives);
        sync();
        const Measured m = run_measured(argv);
        if (m.exit != 0) fail(what);
        times.push_back(m.seconds);
        for (const std::string& name : names)
            if (read_bytes(name) != archives.commented) fail(what);
    };
    const std::vector<std::string> names = fill(archives.plain, kArchives);
    const std::vector<std::string> first(names.begin(), names.begin() + kArchives / 2);
    const std::vector<std::string> second(names.begin() + kArchives / 2, names.end());
    const std::string side_by_side = "(" + shell_loop(first) + ") & " + shell_loop(second) + " || exit 1; wait $!";
    for (int round = 0; round < 5; ++round) {
        timed(pass, {ztag, kCommentFile}, "ztag");
        timed(pass_zip, {"env", "ZTAG_ARCHIVER=zip", ztag, kCommentFile}, "ztag with ZTAG_ARCHIVER=zip");
        timed(two_loops, {"sh", "-c", side_by_side}, "two shell loops side by side");
    }
    for (const auto& name : names) fs::remove(name);
    return {bench::median(pass), bench::median(pass_zip), bench::median(two_loops)};
}

struct BigArchive {
    double ztag, zip;          // medians, seconds
    long long ztag_bytes = 0;  // the most ztag wrote in a round
    long mib = 0;
};

BigArchive bench_big_archive(const std::string& ztag) {
    BigArchive big;
    const char* size = std::getenv("ZTAG_BENCH_BIG_MIB");
    big.mib = size != nullptr && *size != '\0' ? std::atol(size) : 1024;
    if (big.mib <= 0) fail("ZTAG_BENCH_BIG_MIB");
    if (run_quietly({"sh", "-c", "head -c " + std::to_string(big.mib) + "M /dev/urandom > big.bin"}) != 0 ||
        run_quietly({"zip", "-q", "-0", "big.zip", "big.bin"}) != 0)
        fail("making the large archive");
    fs::remove("big.bin");
    // Each run changes the comment: three comment files taken in turn.
    for (int i = 0; i < 3; ++i)
        write_bytes("big" + std::to_string(i) + ".txt", "Comment number " + std::to_string(i) + "\r\n");
    std::vector<double> ours, theirs;
    int turn = 0;
    for (int round = 0; round < 3; ++round) {
        sync();
        const Measured z = run_measured({ztag, "big" + std::to_string(turn++ % 3) + ".txt"});
        if (z.exit != 0) fail("ztag on the large archive");
        ours.push_back(z.seconds);
        big.ztag_bytes = std::max(big.ztag_bytes, z.write_bytes);
        sync();
        const Measured zip = run_measured({"zip", "-z", "big.zip"}, "big" + std::to_string(turn++ % 3) + ".txt");
        if (zip.exit != 0) fail("zip -z on the large archive");
        theirs.push_back(zip.seconds);
    }
    fs::remove("big.zip");
    big.ztag = bench::median(ours);
    big.zip = bench::median(theirs);
    return big;
}

// An archive with the longest comment, given another comment as long: the bytes ztag writes.
long long bench_longest_comment(const Archives& archives, const std::string& ztag) {
    const std::string old_comment(65535, 'o');
    std::string bytes = archives.plain;
    bytes[bytes.size() - 2] = static_cast<char>(0xFF);
    bytes[bytes.size() - 1] = static_cast<char>(0xFF);
    write_bytes("longest.zip", bytes + old_comment);
    // 255 lines of 254 bytes and a last one of 255: stored as exactly 65,535 bytes.
    std::string file;
    for (int i = 0; i < 255; ++i) file += std::string(254, 'n') + "\n";
    write_bytes("longest.txt", file + std::string(255, 'n'));
    sync();
    const Measured m = run_measured({ztag, "longest.txt"});
    const std::string after = read_bytes("longest.zip");
    if (m.exit != 0 || after.size() != bytes.size() + old_comment.size() || after.ends_with(old_comment))
        fail("ztag with the longest comment");
    return m.write_bytes;
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    // ztag is found next to this program's build tree: build/bin/ztag.
    const fs::path ztag =
        argc > 1 ? fs::absolute(argv[1]) : fs::absolute(argv[0]).parent_path().parent_path() / "bin" / "ztag";
    // On the disk, not in memory: the flushes and the bytes written are the point.
    const char* base = std::getenv("ZTAG_BENCH_DIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/var/tmp") + "/ztag-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    fs::current_path(pattern);
    const Archives archives = make_archives();
    unsetenv("ZTAG_JOBS");
    unsetenv("ZTAG_ARCHIVER");
    print_row("ztag: no-op pass, 10,000 archives, vs a C loop (ms)", bench_no_op_pass(archives),
              bench::ratio_at_most(1.3));
    const CommentingTimes t = bench_commenting_pass(archives, ztag.string());
    print_row("ztag: commenting 500 archives, vs two zip -z loops side by side (ms)", {t.ztag, t.two_loops},
              bench::ratio_at_most(0.15));
    print_row("ztag: the same with ZTAG_ARCHIVER=zip, vs two loops (ms)", {t.ztag_zip, t.two_loops}, bench::no_goal);
    const BigArchive big = bench_big_archive(ztag.string());
    const std::string big_figure =
        "ztag: commenting one " + std::to_string(big.mib) + " MiB stored archive, vs zip -z (ms)";
    print_row(big_figure.c_str(), {big.ztag, big.zip}, bench::ratio_at_most(1.0 / 20));
    const std::string bytes_figure = "ztag: bytes written for the " + std::to_string(big.mib) + " MiB archive (KiB)";
    bench::print_row(bytes_figure, static_cast<double>(big.ztag_bytes) / 1024, std::nullopt, bench::at_most(64), 1);
    bench::print_row("ztag: bytes written for a 65,535-byte comment over one as long (KiB)",
                     static_cast<double>(bench_longest_comment(archives, ztag.string())) / 1024, std::nullopt,
                     bench::at_most(256), 1);
    fs::current_path("/");
    fs::remove_all(pattern);
    return 0;
}
