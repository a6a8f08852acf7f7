// Bytes korsetup writes to the terminal, against `dialog --form` showing the same 28 fields, both
// measured the same way in one run: each program in a pseudo-terminal of 80x25 (xterm-256color,
// UTF-8), a key typed, and the bytes counted until the terminal stays quiet.
// Goals: at most 24 bytes for any typed character, at most 64 for any Tab, and a first screen no
// larger than dialog's.
//   korsetup_bytes [--table] KORSETUP
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty.h"
#include "bench/table.h"
#include "format/cp437.h"
#include "format/setup_settings.h"
#include "korsetup/screens.h"

namespace {

constexpr int kQuietMs = 150;
constexpr long kGoalTyped = 24;
constexpr long kGoalTab = 64;

struct Figures {
    long first_screen = 0;
    std::vector<long> typed;       // per character typed into a field
    std::vector<long> next_field;  // per move to the next field
};

double mean(const std::vector<long>& v) {
    double sum = 0;
    for (long x : v) sum += static_cast<double>(x);
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}
long most(const std::vector<long>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
long least(const std::vector<long>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// A key that got no answer within the time-out counts -1, which would pass for a cheap key.
bool complete(const Figures& f) { return f.first_screen >= 0 && least(f.typed) >= 0 && least(f.next_field) >= 0; }

// Types each key and notes what it cost.
void measure(const bench::PtyChild& child, const std::vector<std::string>& keys, std::vector<long>& out) {
    for (const std::string& key : keys) {
        bench::pty_type(child.master, key);
        out.push_back(bench::pty_bytes_until_quiet(child.master, kQuietMs));
    }
}

const std::string kTab = "\t";
const std::string kDown = "\x1bOB";  // xterm's Down in keypad mode, which dialog sets
// Typed into the comment file name, a field of 32.
const std::string kTyped = "\\ARCHIVES\\COMMENT.TXT";

std::vector<std::string> each_char(const std::string& text) {
    std::vector<std::string> keys;
    for (const char c : text) keys.push_back(std::string(1, c));
    return keys;
}

// korsetup: the introduction is its first screen; Tab to the comment file name, type it, Tab on.
Figures run_korsetup(const std::string& program, const std::string& dir, long& settings_screen) {
    Figures f;
    bench::PtyChild child = bench::pty_exec({program}, dir);
    f.first_screen = bench::pty_bytes_until_quiet(child.master, kQuietMs);
    bench::pty_type(child.master, " ");
    settings_screen = bench::pty_bytes_until_quiet(child.master, kQuietMs);
    measure(child, std::vector<std::string>(17, kTab), f.next_field);
    measure(child, each_char(kTyped), f.typed);
    measure(child, std::vector<std::string>(10, kTab), f.next_field);
    bench::pty_type(child.master, "\x1b[21~");  // F10
    bench::pty_bytes_until_quiet(child.master, kQuietMs);
    bench::pty_wait(child);
    return f;
}

// dialog --form with korsetup's labels and fields at their places; Down moves to the next field
// (its Tab goes to the buttons).
std::vector<std::string> dialog_form() {
    std::vector<std::string> argv = {"dialog",
                                     "--title",
                                     "KORVANT  Configuration Utililty",
                                     "--form",
                                     "Move with the arrow keys; Enter saves.",
                                     "25",
                                     "80",
                                     "21"};
    const auto add = [&](const std::string& label, int row, int col, const std::string& item, int item_col, int width) {
        for (const std::string& a :
             {config::cp437_to_utf8(label), std::to_string(row), std::to_string(col), config::cp437_to_utf8(item),
              std::to_string(row), std::to_string(item_col), std::to_string(width), std::to_string(width)})
            argv.push_back(a);
    };
    config::SetupSettings settings;
    const auto members = config::setup_members(settings);
    auto member = members.begin();
    for (const korsetup::FormItem& item : korsetup::settings_form_items()) {
        if (item.is_field()) {
            add("", item.row + 1, item.col, member->buffer.data(), item.col + 1, member->width);
            ++member;
        } else {
            const std::string text = item.text;
            add(text, item.row + 1, item.col + 1, "", item.col + static_cast<int>(text.size()) + 1, 0);
        }
    }
    return argv;
}

Figures run_dialog(const std::string& dir) {
    Figures f;
    bench::PtyChild child = bench::pty_exec(dialog_form(), dir);
    f.first_screen = bench::pty_bytes_until_quiet(child.master, kQuietMs);
    measure(child, std::vector<std::string>(17, kDown), f.next_field);
    measure(child, each_char(kTyped), f.typed);
    measure(child, std::vector<std::string>(10, kDown), f.next_field);
    bench::pty_type(child.master, "\x1b");
    bench::pty_bytes_until_quiet(child.master, kQuietMs);
    bench::pty_wait(child);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    bench::take_table_flag(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korsetup_bytes [--table] KORSETUP\n");
        return 2;
    }
    char pattern[] = "/tmp/korsetup-bytes-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) return 1;
    long settings_screen = 0;
    const Figures ours = run_korsetup(std::filesystem::absolute(argv[1]), dir, settings_screen);
    const Figures theirs = run_dialog(dir);
    std::filesystem::remove_all(dir);
    if (!complete(ours) || !complete(theirs) || settings_screen < 0) {
        std::fprintf(stderr, "a program did not answer a key or did not draw its first screen\n");
        return 1;
    }

    const auto count = [](long n) { return static_cast<double>(n); };
    using bench::print_row;
    print_row("korsetup: first screen, vs dialog --form (bytes)", count(ours.first_screen), count(theirs.first_screen),
              bench::ratio_at_most(1), 0);
    print_row("korsetup: typed character, mean, vs dialog (bytes)", mean(ours.typed), mean(theirs.typed),
              bench::no_goal, 1);
    print_row("korsetup: typed character, most, vs dialog (bytes)", count(most(ours.typed)), count(most(theirs.typed)),
              bench::at_most(kGoalTyped), 0);
    print_row("korsetup: Tab, mean, vs dialog's Down (bytes)", mean(ours.next_field), mean(theirs.next_field),
              bench::no_goal, 1);
    print_row("korsetup: Tab, most, vs dialog's Down (bytes)", count(most(ours.next_field)),
              count(most(theirs.next_field)), bench::at_most(kGoalTab), 0);
    print_row("korsetup: settings screen after the intro (bytes)", count(settings_screen), {}, bench::no_goal, 0);
    return 0;
}
