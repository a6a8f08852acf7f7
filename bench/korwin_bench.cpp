// korwin's speed, printed (not a test):
//  1. From the start of the process to page 1 painted, on the offscreen platform.
//  2. Read Config of a 100,000-line file until the list window shows it, against `korcfg show`
//     of the same file (goal: at most 3x), and how long the window cannot answer meanwhile.
//  3. The peak memory of `korwin FILE` with a file of 10,000,000 lines, shown in the list down to
//     its last line, above that of an empty file (goal: at most 32 MiB more), beside korcfg
//     show's peak on the same file.
// Usage: korwin_bench [--table] KORCFG [DIRECTORY for its file, default /tmp]
// It times each step in a fresh process of its own: `korwin_bench --first-page`,
// `korwin_bench --read FILE` and `korwin_bench --open FILE` run the editor as korwin's main does.
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/after_first_paint.h"
#include "bench/sample_config.h"
#include "bench/spawn.h"
#include "bench/table.h"
#include "korwin/line_list_view.h"
#include "korwin/look.h"
#include "korwin/program.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "korwin_bench: %s failed\n", what);
    std::exit(1);
}

struct Run {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<korwin::Program> program;
};

// What korwin's main sets up, with `file` as every answer of an input box.
Run start(int& argc, char** argv, const QString& file) {
    Run run;
    run.app = std::make_unique<QApplication>(argc, argv);
    korwin::prepare_application();
    korwin::Dialogs dialogs = korwin::standard_dialogs();
    if (!file.isEmpty()) dialogs.ask = [file](const QString&, const QString&, const QString&) { return file; };
    run.program = korwin::start_program(std::move(dialogs), [] { QCoreApplication::quit(); });
    return run;
}

// Child: prints the clock when page 1 has been painted.
int first_page(int argc, char** argv) {
    Run run = start(argc, argv, {});
    bench::AfterFirstPaint painted(run.program->page1.window.get(), [] {
        std::printf("%lld\n", now_ns());
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Child: prints how long the click on Read Config held the window, how long until the list window
// had painted its first rows, and until it had laid out every row, in milliseconds.
int read_file(int argc, char** argv, const char* file) {
    Run run = start(argc, argv, QString::fromLocal8Bit(file));
    korwin::Program& program = *run.program;
    if (!QTest::qWaitForWindowExposed(program.page1.window.get())) fail("showing page 1");
    const Clock::time_point clicked = Clock::now();
    program.page1.read_config->click();
    const double held = ms_since(clicked);
    if (!program.list || program.list->lines->rowCount() == 0) fail("Read Config");
    korwin::LineListView* list = program.list->list;
    bench::AfterFirstPaint painted(list->viewport(), [&] {
        const double shown = ms_since(clicked);
        list->set_current_row(list->model()->rowCount() - 1);
        while (!list->row_rect(list->model()->rowCount() - 1).isValid()) QCoreApplication::processEvents();
        std::printf("%.3f %.3f %.3f\n", held, shown, ms_since(clicked));
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Child: `korwin FILE` until the list window has painted its last line (or, for a file that
// gives a message, until the message); every box answered at once with Cancel.
int open_file(int argc, char** argv, const char* file) {
    Run run = start(argc, argv, {});
    korwin::Program& program = *run.program;
    program.dialogs.tell = [](QMessageBox::Icon, const QString&, const QString&) {};
    program.dialogs.ask = [](const QString&, const QString&, const QString&) { return QString(); };
    korwin::read_config_named(program, file);
    if (!program.list) return 0;
    korwin::LineListView* list = program.list->list;
    const int last = list->model()->rowCount() - 1;
    list->set_current_row(last);
    bench::AfterFirstPaint painted(list->viewport(), [&] {
        if (!list->row_rect(last).isValid()) fail("showing the last line");
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Runs a program and gives what it printed.
bench::SpawnResult output_of(const std::vector<std::string>& argv) {
    bench::SpawnResult result = bench::run(argv, {.capture = true});
    if (result.exit != 0) fail(argv[0].c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--first-page") return first_page(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--read") return read_file(argc, argv, argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "--open") return open_file(argc, argv, argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: korwin_bench [--table] KORCFG [DIRECTORY]\n");
        return 1;
    }
    const std::string korcfg = argv[1];
    const std::string dir = argc > 2 ? argv[2] : "/tmp";
    const std::string self = argv[0];
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    constexpr int kRuns = 7;

    std::vector<double> startup;
    for (int i = 0; i < kRuns; ++i) {
        const bench::SpawnResult child = output_of({self, "--first-page"});
        const long long painted = std::stoll(child.out);
        startup.push_back(
            (painted - std::chrono::duration_cast<std::chrono::nanoseconds>(child.started.time_since_epoch()).count()) /
            1e6);
    }

    const std::string file = dir + "/korwin-bench-100k.cfg";
    bench::make_sample_config(file, 100000);
    std::vector<double> held, shown, laid_out, show;
    for (int i = 0; i < kRuns; ++i) {
        double h, s, l;
        if (std::sscanf(output_of({self, "--read", file}).out.c_str(), "%lf %lf %lf", &h, &s, &l) != 3)
            fail("reading the child's times");
        held.push_back(h);
        shown.push_back(s);
        laid_out.push_back(l);
        show.push_back(output_of({korcfg, "show", file}).seconds * 1e3);
    }
    std::remove(file.c_str());

    // Memory: the larger of two runs each, the empty file first.
    const std::string empty = dir + "/korwin-bench-empty.cfg";
    const std::string huge = dir + "/korwin-bench-10m.cfg";
    bench::make_sample_config(empty, 0);
    bench::make_sample_config(huge, 10000000);
    long empty_peak = 0;
    long huge_peak = 0;
    long korcfg_peak = 0;
    for (int i = 0; i < 2; ++i) {
        empty_peak = std::max(empty_peak, output_of({self, "--open", empty}).peak_kib);
        huge_peak = std::max(huge_peak, output_of({self, "--open", huge}).peak_kib);
        korcfg_peak = std::max(korcfg_peak, bench::run({korcfg, "show", huge}, {.stdout_file = "/dev/null"}).peak_kib);
    }
    std::remove(empty.c_str());
    std::remove(huge.c_str());
    using bench::median;
    using bench::print_row;
    print_row("korwin: start to page 1 painted (ms)", median(startup), {}, bench::no_goal, 1);
    print_row("korwin: Read Config, 100,000 lines, vs korcfg show (ms)", median(shown), median(show),
              bench::ratio_at_most(3), 1);
    print_row("korwin: of that, the window not answering (ms)", median(held), {}, bench::no_goal, 1);
    print_row("korwin: until the list scrolls to its last line (ms)", median(laid_out), {}, bench::no_goal, 1);
    print_row("korwin FILE peak memory, 10,000,000 lines above an empty file (KiB)",
              static_cast<double>(huge_peak - empty_peak), {}, bench::at_most(32 * 1024), 0);
    print_row("korcfg show peak memory, the same 10,000,000 lines (KiB)", static_cast<double>(korcfg_peak), {},
              bench::no_goal, 0);
    return 0;
}
