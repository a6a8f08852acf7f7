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

// A name as ztag prints it: on a terminal each C0 or C1 control, DEL and each byte that is not
// part of valid UTF-8 as "?", as ls shows them, so that no name can move the cursor, change
// colours, split a line or garble what follows; elsewhere byte for byte.
std::string shown_name(std::string_view name, bool terminal);

// What an archiver printed, each line on a line of its own after four blanks, CR LF taken as a
// line end and blank lines at the end left out. On a terminal shown as names are, tabs kept: the
// text may quote an archive's old comment.
std::string indented(std::string_view text, bool terminal);

}  // namespace ztag
