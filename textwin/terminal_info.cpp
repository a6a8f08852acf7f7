/*
 * Loads the terminal's description and copies what is wanted into a TerminalInfo: size, colour
 * depth and control strings. The load must come first, because capability and colour_depth query
 * the current description. It is freed at the end, when the strings are already copies.
 */
#include "textwin/terminal_info.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace textwin {
namespace {

// A string capability without padding marks; empty when the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    // A mark such as $<5> is skipped whole; a "$<" that is never closed stays as text.
    for (const char* p = value; *p; ++p) {
        const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (close != nullptr)
            p = close;
        else
            out += *p;
    }
    return out;
}

ColourDepth colour_depth() {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0') return ColourDepth::mono;
    // tigetnum gives a negative number for a missing value, so such a terminal ends as mono.
    const int colours = tigetnum("colors");
    const int pairs = tigetnum("pairs");
    if (colours >= 16 && pairs > 16 * 8) return ColourDepth::sixteen;
    if (colours >= 8 && pairs > 8 * 8) return ColourDepth::eight;
    return ColourDepth::mono;
}

}  // namespace

bool terminal_info_read(TerminalInfo& info, std::string& error) {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        const char* term = std::getenv("TERM");
        error = std::string("The terminal type \"") + (term ? term : "") + "\" is not known.";
        return false;
    }
    info.rows = tigetnum("lines");
    info.cols = tigetnum("cols");
    info.depth = colour_depth();
    info.cursor_style = capability("Ss");
    info.cursor_reset = info.cursor_style.empty() ? std::string() : capability("Se");
    const std::string move = capability("cup");
    // The cursor goes to the last row, row 23 of 24 counting from 0, before rmcup leaves the
    // alternate screen.
    info.give_back = capability("sgr0") + info.cursor_reset + capability("cnorm") + capability("rmkx") +
                     (move.empty() || info.rows <= 0 ? std::string() : std::string(tiparm(move.c_str(), info.rows - 1, 0))) +
                     capability("rmcup");
    info.take_again = capability("smcup") + capability("smkx");
    del_curterm(cur_term);
    return true;
}

}  // namespace textwin
