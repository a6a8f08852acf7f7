/*
 * Reads the terminal's terminfo entry into a TerminalInfo: strings for fixed sequences, functions
 * for those that take parameters. terminal_info_read loads the entry, has read_sequences collect
 * the capabilities, builds the strings that give the terminal back or take it again, and frees the
 * entry. The helpers query whichever entry is current, so they work only between setupterm and
 * del_curterm. A missing capability ends as an empty string or an empty function.
 */
#include "terminal/info.h"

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
    // (char*)-1 is how curses says "not a string capability".
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    std::string out;
    for (const char* p = value; *p; ++p) {
        // A mark such as $<5> is skipped up to its '>', and the loop's ++p steps past that. A "$<"
        // that is never closed is copied as it stands.
        const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (close != nullptr)
            p = close;
        else
            out += *p;
    }
    return out;
}

// A parameterized capability as a function of its parameters; empty when the terminal lacks it.
template <typename... Args>
std::function<std::string(Args...)> parameterized(const char* name) {
    std::string format = capability(name);
    if (format.empty()) return {};
    // The function keeps its own copy of the format, as the entry it was read from is freed later.
    return [format](Args... args) { return std::string(tiparm(format.c_str(), args...)); };
}

ColourDepth colour_depth() {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0') return ColourDepth::mono;
    // Both colour capabilities must exist: read_sequences calls setaf and setab untested at any
    // depth but mono, and calling an empty std::function throws.
    if (capability("setaf").empty() || capability("setab").empty()) return ColourDepth::mono;
    // A missing number comes back negative and so ends as mono; 256 colours count as sixteen.
    const int colours = tigetnum("colors");
    if (colours >= 16) return ColourDepth::sixteen;
    if (colours >= 8) return ColourDepth::eight;
    return ColourDepth::mono;
}

void read_sequences(TerminalSequences& s) {
    s.depth = colour_depth();
    s.reset = capability("sgr0");
    const auto setaf = parameterized<int>("setaf");
    const auto setab = parameterized<int>("setab");
    if (s.depth != ColourDepth::mono) {
        for (int c = 0; c < (s.depth == ColourDepth::sixteen ? 16 : 8); ++c)
            s.foreground[static_cast<std::size_t>(c)] = setaf(c);
        for (int c = 0; c < 8; ++c) s.background[static_cast<std::size_t>(c)] = setab(c);
    }
    s.bold = capability("bold");
    s.blink = capability("blink");
    s.reverse = capability("rev");
    s.underline = capability("smul");
    s.line_drawing_on = capability("smacs");
    s.line_drawing_off = capability("rmacs");
    // acsc is a list of pairs, the line-drawing character and then the byte to send for it: "lakb"
    // maps l to a and k to b. An odd last byte is ignored.
    const std::string pairs = s.line_drawing_on.empty() ? std::string() : capability("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (static_cast<unsigned char>(pairs[i]) < 128)
            s.line_drawing[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
    s.blank_screen = capability("clear");
    s.cursor_hide = capability("civis");
    s.cursor_show = capability("cnorm");
    s.cursor_very_visible = capability("cvvis");
    if (const auto style = parameterized<int>("Ss")) {
        s.cursor_block = style(1);      // blinking block
        s.cursor_underline = style(3);  // blinking underline
    }
    s.ring = capability("bel");
    s.cursor_to = parameterized<int, int>("cup");
    s.column = parameterized<int>("hpa");
    s.right = parameterized<int>("cuf");
    s.left = parameterized<int>("cub");
    s.erase_to_end = capability("el");
    s.erase = parameterized<int>("ech");
    s.erases_in_colour = tigetflag("bce") > 0;
    // The bottom right cell can be written without scrolling the screen when the terminal delays
    // its wrap (xenl) or does not wrap at all (no am).
    s.writes_last_cell = tigetflag("xenl") > 0 || tigetflag("am") <= 0;
}

}  // namespace

bool terminal_info_read(bool utf8, TerminalInfo& info, std::string& error) {
    int status = 0;
    // With a status pointer setupterm returns an error; with a null one it would print a message
    // and end the program.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        const char* term = std::getenv("TERM");
        error = std::string("The terminal type \"") + (term ? term : "") + "\" is not known.";
        return false;
    }
    info.rows = tigetnum("lines");
    info.cols = tigetnum("cols");
    TerminalSequences& s = info.sequences;
    read_sequences(s);
    s.utf8 = utf8;
    // Only noted here: the function runs on to the end, so that the entry is freed on this failure
    // too.
    const bool usable = static_cast<bool>(s.cursor_to);
    if (!usable) error = "The terminal cannot place its cursor.";
    // The cursor style is reset only where Ss can have changed it.
    const std::string style_reset = s.cursor_block.empty() ? std::string() : capability("Se");
    info.plain_looks = s.line_drawing_off + s.reset + style_reset + s.cursor_show;
    // Rows count from 0, so 25 rows put the cursor on row 24. An empty cursor_to must not be
    // called, hence the test.
    info.give_back = info.plain_looks + capability("rmkx") +
                     (info.rows > 0 && usable ? s.cursor_to(info.rows - 1, 0) : "") + capability("rmcup");
    info.take_again = capability("smcup") + capability("smkx");
    const std::string kbs = capability("kbs");
    // A longer or missing kbs leaves the default of 127.
    if (kbs.size() == 1) info.backspace = static_cast<uint8_t>(kbs[0]);
    del_curterm(cur_term);
    return usable;
}

}  // namespace textwin
