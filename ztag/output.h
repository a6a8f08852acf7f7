#pragma once
// ztag's lines on standard output: names made safe on a terminal, and write errors kept.
#include <cstdio>
#include <string>
#include <string_view>

namespace ztag {

struct Output {
    std::FILE* file = nullptr;
    bool terminal = false;  // control bytes of names are shown as "?"
    int error = 0;          // errno of the first write that failed; 0 while none did
    char last = '\n';       // the last byte written: a line end before anything is
};

// A line end unless the last byte written was one.
void end_line(Output& out);

// Writes `text`; a failure is kept in `out.error`.
void say(Output& out, std::string_view text);
// Writes out what is buffered; false (and `out.error` set) when any write so far has failed.
bool flush(Output& out);

// A name as ztag prints it: on a terminal each control byte (0x00-0x1F, 0x7F) as "?", as ls
// shows it, so that no name can move the cursor, change colours or split a line; elsewhere
// byte for byte.
std::string shown_name(std::string_view name, bool terminal);

// What an archiver printed, each line on a line of its own after four blanks, CR LF taken as a
// line end and blank lines at the end left out. On a terminal the control bytes but tabs are
// shown as "?", as in names: the text may quote an archive's old comment.
std::string indented(std::string_view text, bool terminal);

}  // namespace ztag
