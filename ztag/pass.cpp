#include "ztag/pass.h"

#include <vector>

#include "files/file_io.h"

#include "ztag/archive_end.h"
#include "ztag/comment.h"
#include "ztag/comment_file.h"
#include "ztag/jobs.h"
#include "ztag/search.h"
#include "ztag/signals.h"

namespace ztag {
namespace {

enum class ArchiveEnd { read, skipped, failed };

ArchiveEnd read_archive_end(const std::string& name, std::string& end) {
    int error = 0;
    off_t size = 0;
    const files::Fd file = files::open_regular_file(name, error, files::Links::refuse, &size);
    if (!file && error == files::kNotRegularFile) return ArchiveEnd::skipped;  // replaced since the search
    if (!file || !read_last_bytes(file.get(), size, kArchiveEndSize, end)) return ArchiveEnd::failed;
    return ArchiveEnd::read;
}

// The pass's state as it goes: where it writes, what it runs, how it ends.
struct Pass {
    Output& out;
    Archiver archiver;
    Jobs jobs;
    ExitCode exit = kExitDone;

    std::string name(std::string_view text) const { return shown_name(text, out.terminal); }

    void report(const FinishedJob& job) {
        if (archiver_succeeded(job.result)) return;
        say(out, "\n  Problems running " + name(archiver.program) + " on " + name(job.archive) +
                     archiver_problem(job.result) + indented(job.result.output, out.terminal));
        flush(out);
        exit = kExitArchiverFailed;
    }

    void wait_for_one() { report(wait_for_job(jobs)); }

    bool stopping() const { return first_stop_signal() != 0 || out.error != 0; }
};

}  // namespace

PassEnd run_pass(const PassSettings& settings, Output& out) {
    const StopSignals stop_signals;
    const std::string comment_name = shown_name(settings.comment_file, out.terminal);
    CommentFile comment;
    switch (load_comment(settings.comment_file, comment)) {
        case CommentLoad::ok:
            break;
        case CommentLoad::cannot_open:
            say(out, "\n Error opening " + comment_name);
            return {kExitCannotUse};
        case CommentLoad::too_long:
            say(out, "\n Comment in " + comment_name + " is too long for a ZIP comment (at most " +
                         std::to_string(kMaxZipComment) + " bytes)");
            return {kExitCannotUse};
    }

    std::vector<std::string> archives;
    if (!find_archives(archives)) {
        say(out, "\nProblems opening .\n");
        return {kExitCannotUse};
    }
    Pass pass{out, prepare_archiver(settings.archiver), {}};
    std::string cannot_open;
    for (const std::string& archive : archives) {
        if (pass.stopping()) break;
        std::string end;
        const ArchiveEnd read = read_archive_end(archive, end);
        if (read == ArchiveEnd::skipped) continue;
        if (read == ArchiveEnd::failed) {
            cannot_open = archive;
            break;
        }
        if (archive_carries(end, comment.tail)) {
            say(out, "\n  " + pass.name(archive));
            continue;
        }
        while (pass.jobs.running.size() >= settings.jobs) pass.wait_for_one();
        if (pass.stopping()) break;
        say(out, "\n  " + pass.name(archive) + " --> Added " + comment_name);
        if (!flush(out)) break;
        FinishedJob failed;
        if (!start_job(pass.jobs, pass.archiver, archive, comment.bytes, failed)) pass.report(failed);
    }
    while (!pass.jobs.running.empty()) pass.wait_for_one();

    if (first_stop_signal() != 0) return {pass.exit, first_stop_signal()};
    if (!cannot_open.empty()) {
        say(out, "\nProblems opening " + pass.name(cannot_open) + "\n");
        pass.exit = kExitCannotUse;
    }
    flush(out);
    return {pass.exit};
}

}  // namespace ztag
