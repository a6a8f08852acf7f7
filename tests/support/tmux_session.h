#pragma once
// A real terminal for end-to-end tests: a private tmux server with one pane of a fixed size,
// running a shell. Tests type command lines and keys into it and read the screen back.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct TmuxOptions {
    int cols = 80;
    int rows = 25;
    std::string cwd;               // the shell's directory
    std::vector<std::string> env;  // "NAME=value" for the shell and what it runs
    int wait_ms = 10000;           // how long the waits below wait when not told
};

class TmuxSession {
public:
    static constexpr int kDefaultWait = -1;  // the options' wait_ms

    explicit TmuxSession(const TmuxOptions& options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }

    // Types a command line and Enter; its exit code is then printed after it (see wait_exit).
    void run(const std::string& command_line);
    // Key names as tmux knows them: "Enter", "Tab", "BTab", "Escape", "F10", "C-j", "Up", ...
    void send_keys(const std::vector<std::string>& keys);
    // Raw bytes, in hex ("1b 5b 5a"), as a terminal would send them: for key sequences that no
    // key name of tmux produces.
    void send_bytes(const std::string& hex);
    // Text typed as it stands, character by character.
    void type(const std::string& text);

    // The visible screen, one line per row (with_escapes: colours and attributes as SGR sequences).
    std::string screen(bool with_escapes = false) const;
    bool wait_for_text(const std::string& needle, int timeout_ms = kDefaultWait) const;
    // Waits for the exit code of the last run(); -1 when it does not show in time.
    int wait_exit(int timeout_ms = kDefaultWait) const;
    // The cursor's (row, column) in the pane.
    std::pair<int, int> cursor() const;
    // Gives the pane another size, as a user resizing the terminal would.
    void resize(int cols, int rows);
    // Resets the pane's terminal, which wipes what it shows (to see what a program draws again).
    void reset();

    // The terminal modes (stty -g), taken from the shell in the pane: save_modes keeps them;
    // modes_unchanged is true when the shell takes a command again and finds the same modes.
    bool save_modes();
    bool modes_unchanged();

private:
    std::string tmux(const std::vector<std::string>& args) const;
    int wait_ms(int timeout_ms) const { return timeout_ms == kDefaultWait ? wait_ms_ : timeout_ms; }
    std::string socket_;
    int wait_ms_;
    bool started_ = false;
    int runs_ = 0;
    std::optional<TempDir> modes_dir_;  // holds the saved modes
};

}  // namespace testsupport
