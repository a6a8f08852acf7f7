// ztag COMMENTFILE: puts the comment on the ZIP archives of the current directory that lack it.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "format/cp437.h"
#include "ztag/archiver.h"
#include "ztag/jobs.h"
#include "ztag/output.h"
#include "ztag/pass.h"
#include "ztag/signals.h"
#include "ztag/usage.h"

namespace {

ztag::PassEnd run(const std::vector<std::string>& args, ztag::Output& out, ztag::Output& err) {
    std::string comment_file;
    switch (ztag::read_command_line(args, comment_file)) {
    case ztag::Command::usage: ztag::say(out, ztag::usage_text(config::locale_is_utf8())); return {ztag::kExitDone};
    case ztag::Command::version: ztag::say(out, ztag::version_text()); return {ztag::kExitDone};
    case ztag::Command::pass: break;
    }
    const char* jobs_setting = std::getenv("ZTAG_JOBS");
    std::size_t jobs = 1;
    // A null setting makes job_count succeed, so `jobs_setting` is a real string inside this
    // branch. The check comes before the archiver is chosen, so a bad value also stops a pass that
    // writes in place.
    if (!ztag::job_count(jobs_setting, jobs)) {
        ztag::say(err,
                  "ztag: ZTAG_JOBS is not a number from 1 up: " + ztag::shown_name(jobs_setting, err.terminal) + "\n");
        return {ztag::kExitCannotUse};
    }
    return ztag::run_pass({comment_file, ztag::archiver_program(std::getenv("ZTAG_ARCHIVER")), jobs}, out, err);
}

}  // namespace

int main(int argc, char** argv) {
    // Only the character type is taken from the environment; error texts and number formats stay
    // those of the C locale.
    std::setlocale(LC_CTYPE, "");
    // Has to precede the first write, or a closed pipe would end the process before EPIPE could be
    // kept in `out.error`.
    ztag::report_broken_pipes();
    ztag::Output out{stdout, isatty(STDOUT_FILENO) == 1};
    ztag::Output err{stderr, isatty(STDERR_FILENO) == 1};
    const ztag::PassEnd end = run(std::vector<std::string>(argv + 1, argv + argc), out, err);
    if (out.error == 0) ztag::end_line(out);
    ztag::flush(out);
    // Tested after the flush, because death by a signal discards what stdio still buffers. A stop
    // signal outranks a write error, and a write error outranks the exit code of the pass.
    if (end.signal != 0) return ztag::end_by_signal(end.signal);
    // A reader that went away (`ztag c.txt | head`) ends ztag as it would any filter, quietly.
    if (out.error == EPIPE) return ztag::end_by_signal(SIGPIPE);
    if (out.error != 0) {
        std::fprintf(stderr, "ztag: cannot write to standard output: %s\n", std::strerror(out.error));
        return ztag::kExitCannotWrite;
    }
    return end.exit;
}
