/*
 * Drives a private tmux server by running one tmux client per call, each naming the same socket.
 * Command lines reach the shell as typed keys and results are read by polling the captured screen,
 * so exit codes travel as numbered markers printed there. save_modes has to come before
 * modes_unchanged; both run commands of their own, which moves on the number that wait_exit looks
 * for.
 */
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tests/support/process.h"

namespace testsupport {
namespace {

// Together with the process id this keeps socket names apart: the first session of process 1234
// gets korvant-1234-0.
std::atomic<int> g_sessions{0};

void pause_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The code in the marker "[exit <run>=<code>]" on the screen, -1 while there is none. (No
// std::regex: GCC 12 warns inside it when building with the sanitizers.)
int exit_code_on(const std::string& text, int run) {
    // The '=' belongs to the prefix so that run 1 does not match the marker of run 12.
    const std::string prefix = "[exit " + std::to_string(run) + "=";
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const std::size_t first = at + prefix.size();
        std::size_t end = first;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // Asking for the closing bracket rejects a marker drawn only in part: "[exit 2=1" must not
        // pass for 1 when the code is 127.
        if (end > first && end < text.size() && text[end] == ']') return std::stoi(text.substr(first, end - first));
    }
    return -1;
}

}  // namespace

TmuxSession::TmuxSession(const TmuxOptions& options)
    : socket_("korvant-" + std::to_string(getpid()) + "-" + std::to_string(g_sessions++)), wait_ms_(options.wait_ms) {
    // /dev/null as configuration keeps the user's settings out. Each ";" argument separates tmux
    // commands, and the options come before new-session so that the pane starts with them. Turning
    // the status line off leaves every row to the pane.
    std::vector<std::string> args = {"-L", socket_,      "-f", "/dev/null",        "start-server",
                                     ";",  "set-option", "-g", "default-terminal", "tmux-256color",
                                     ";",  "set-option", "-g", "status",           "off",
                                     ";",  "set-option", "-g", "escape-time",      "0",
                                     ";"};
    args.insert(args.end(), {"new-session", "-d", "-s", "t", "-x", std::to_string(options.cols), "-y",
                             std::to_string(options.rows)});
    for (const auto& e : options.env) args.insert(args.end(), {"-e", e});
    if (!options.cwd.empty()) args.insert(args.end(), {"-c", options.cwd});
    // A fixed prompt gives the wait below a "$" to find.
    args.push_back("PS1='$ ' exec sh");
    std::vector<std::string> argv = {"tmux"};
    argv.insert(argv.end(), args.begin(), args.end());
    started_ = run_process(argv).exit_code == 0 && wait_for_text("$", 10000);
}

TmuxSession::~TmuxSession() { run_process({"tmux", "-L", socket_, "kill-server"}); }

// Only the output comes back, so a failed tmux command is not reported to the caller.
std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv).out;
}

void TmuxSession::run(const std::string& command_line) {
    // The quotes split the marker in the echoed command line, so only the output matches it.
    ++runs_;
    // The ';' prints the marker even when the command fails, and the number tells it from older
    // ones still on screen: "true" as second run prints [exit 2=0].
    type(command_line + "; echo \"[exit " + std::to_string(runs_) + "=\"$?\"]\"");
    send_keys({"Enter"});
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::send_bytes(const std::string& hex) {
    std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
    std::istringstream in(hex);
    // "1b 5b 5a" becomes three arguments, one for each byte.
    for (std::string byte; in >> byte;) args.push_back(byte);
    tmux(args);
}

// With -l tmux does not look up key names: "Enter" types five letters.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }

std::string TmuxSession::screen(bool with_escapes) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
    if (with_escapes) args.push_back("-e");
    return tmux(args);
}

// Looks at least once, whatever the timeout. Text already on the screen counts, including the echo
// of a typed command.
bool TmuxSession::wait_for_text(const std::string& needle, int timeout_ms) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms(timeout_ms));
    do {
        if (screen().find(needle) != std::string::npos) return true;
        pause_briefly();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

int TmuxSession::wait_exit(int timeout_ms) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms(timeout_ms));
    do {
        // Only the visible screen is searched, so a marker that has scrolled off or been wiped is
        // not found.
        const int code = exit_code_on(screen(), runs_);
        if (code >= 0) return code;
        pause_briefly();
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

std::pair<int, int> TmuxSession::cursor() const {
    const std::string pos = tmux({"display-message", "-p", "-t", "t", "#{cursor_y} #{cursor_x}"});
    int row = -1, col = -1;
    // tmux counts both from 0, so {-1, -1} cannot be a real position.
    if (sscanf(pos.c_str(), "%d %d", &row, &col) != 2) return {-1, -1};
    return {row, col};
}

void TmuxSession::resize(int cols, int rows) {
    tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::reset() { tmux({"send-keys", "-t", "t", "-R"}); }

bool TmuxSession::save_modes() {
    // Made on the first save and kept, so a later save overwrites the same file.
    if (!modes_dir_) modes_dir_.emplace();
    run("stty -g > " + modes_dir_->file("modes"));
    return wait_exit() == 0;
}

bool TmuxSession::modes_unchanged() {
    if (!modes_dir_) return false;
    // cmp exits with 0 only when the modes are identical. A shell that no longer answers makes
    // wait_exit return -1, which also counts as changed.
    run("stty -g | cmp -s - " + modes_dir_->file("modes"));
    return wait_exit() == 0;
}

}  // namespace testsupport
