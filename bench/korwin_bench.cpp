// korwin's speed, printed (not a test):
//  1. From the start of the process to page 1 painted, on the offscreen platform.
//  2. Read Config of a 100,000-line file until the list window shows it, against `korcfg show`
//     of the same file (goal: at most 3x), and how long the window cannot answer meanwhile.
// Usage: korwin_bench [--table] KORCFG [DIRECTORY for its file, default /tmp]
// It times each step in a fresh process of its own: `korwin_bench --first-page` and
// `korwin_bench --read FILE` run the editor as korwin's main does.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/table.h"
#include "korwin/archivers.h"
#include "korwin/config_writer.h"
#include "korwin/look.h"
#include "korwin/program.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "korwin_bench: %s failed\n", what);
    std::exit(1);
}

// Runs when `watched` has been painted for the first time, once the paint is done.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> then) : then_(std::move(then)) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, std::move(then_));
            then_ = nullptr;
        }
        return false;
    }

private:
    std::function<void()> then_;
};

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
    AfterFirstPaint painted(run.program->page1.window.get(), [] {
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
    QListView* list = program.list->list;
    AfterFirstPaint painted(list->viewport(), [&] {
        const double shown = ms_since(clicked);
        // The view lays the rows out in batches while the window goes on answering.
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        while (!list->visualRect(last).isValid()) QCoreApplication::processEvents();
        std::printf("%.3f %.3f %.3f\n", held, shown, ms_since(clicked));
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Runs a program and gives what it printed.
std::string output_of(const std::vector<std::string>& argv, Clock::time_point* started = nullptr) {
    int out[2];
    if (pipe(out) != 0) fail("pipe");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (started) *started = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) fail(argv[0].c_str());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(argv[0].c_str());
    return text;
}

// Configuration files as the editor writes them, one after the other, each with other settings.
void make_file(const std::string& path, std::size_t lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t written = 0;
    for (unsigned n = 0; written < lines; ++n) {
        korwin::EditorSettings s{.log_path = "C:\\KORVANT.LOG", .comment_path = "C:\\COMMENT.1"};
        for (std::size_t i = 0; i < korwin::kFlagCount; ++i) s.*korwin::kFlags[i].member = (n >> i) & 1;
        for (std::size_t i = 0; i < korwin::kArchiverCount; ++i) s.convert[i] = ((n * 2654435761u) >> i) & 1;
        s.archiver = korwin::kFirstArchiverCode + static_cast<int>(n % korwin::kArchiverCount);
        s.scanner = static_cast<int>(n % 4);
        const std::string text = korwin::render_config(s);
        std::size_t end = 0;
        for (; written < lines && end < text.size(); ++written) end = text.find('\n', end) + 1;
        out << text.substr(0, end);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool table = bench::take_table_flag(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--first-page") return first_page(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--read") return read_file(argc, argv, argv[2]);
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
        Clock::time_point started;
        const long long painted = std::stoll(output_of({self, "--first-page"}, &started));
        startup.push_back((painted - std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count()) / 1e6);
    }
    if (!table)
        std::printf("korwin start to page 1 painted: median %.1f ms, best %.1f ms (%d runs)\n", median(startup),
                    *std::min_element(startup.begin(), startup.end()), kRuns);

    const std::string file = dir + "/korwin-bench-100k.cfg";
    make_file(file, 100000);
    std::vector<double> held, shown, laid_out, show;
    for (int i = 0; i < kRuns; ++i) {
        double h, s, l;
        if (std::sscanf(output_of({self, "--read", file}).c_str(), "%lf %lf %lf", &h, &s, &l) != 3)
            fail("reading the child's times");
        held.push_back(h);
        shown.push_back(s);
        laid_out.push_back(l);
        const Clock::time_point start = Clock::now();
        output_of({korcfg, "show", file});
        show.push_back(ms_since(start));
    }
    std::remove(file.c_str());
    if (table) {
        using bench::print_row;
        print_row("korwin: start to page 1 painted (ms)", median(startup), {}, bench::no_goal, 1);
        print_row("korwin: Read Config, 100,000 lines, vs korcfg show (ms)", median(shown), median(show),
                  bench::ratio_at_most(3), 1);
        print_row("korwin: of that, the window not answering (ms)", median(held), {}, bench::no_goal, 1);
        print_row("korwin: until the list scrolls to its last line (ms)", median(laid_out), {}, bench::no_goal, 1);
        return 0;
    }
    std::printf("Read Config of 100,000 lines until the list shows them: median %.1f ms\n", median(shown));
    std::printf("  of which the window could not answer: median %.1f ms\n", median(held));
    std::printf("  until the list can scroll to the last line: median %.1f ms\n", median(laid_out));
    std::printf("korcfg show of the same file (a whole process): median %.1f ms\n", median(show));
    std::printf("ratio korwin/korcfg: %.2f (goal: at most 3)\n", median(shown) / median(show));
    return 0;
}
