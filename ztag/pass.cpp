/*
 * Carries out one pass: loads the comment, locks the directory, finishes a journal left behind,
 * lists the archives and takes them in turn. The last bytes of an archive tell whether it already
 * carries the comment. One that doesn't goes into the batch of Pass, which commit writes under one
 * journal, or to start_job when an archiver is set. Pass counts the outcomes and holds the exit
 * code. A stop signal or a failed write on `out` ends the loop, but what is batched or running is
 * still finished before the function returns.
 */
#include "ztag/pass.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>
#include <vector>

#include "files/file_io.h"

#include "ztag/archive_end.h"
#include "ztag/comment.h"
#include "ztag/comment_file.h"
#include "ztag/end_record.h"
#include "ztag/in_place.h"
#include "ztag/jobs.h"
#include "ztag/search.h"
#include "ztag/signals.h"

namespace ztag {
namespace {

// Descriptors kept free for the directory, the journal, an archive being read and the streams.
constexpr std::size_t kReservedDescriptors = 16;
// Archives written under one journal and one flush.
constexpr std::size_t kBatchArchives = 256;
// 16 MiB, counted over the old archive ends and names in the batch. It is tested after an archive
// is added, so the last one may carry the batch past it.
constexpr std::size_t kBatchBytes = 16u << 20;
// How long what a stopped archiver started may take to end before it is killed.
constexpr int kStoppedGroupPatienceMs = 10000;

// The loop in run_pass passes over a skipped archive without a word, but stops at a failed one.
enum class ArchiveEnd { read, skipped, failed };

// Device and inode together identify a file whatever its name, and the defaulted comparison gives
// std::set its order.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const Identity&) const = default;
};

ArchiveEnd read_archive_end(const std::string& name, std::string& end, Identity& identity) {
    // One open and one fstat, as files::open_regular_file has them, for the identity too.
    const files::Fd file(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!file) return errno == ELOOP ? ArchiveEnd::skipped : ArchiveEnd::failed;  // replaced since the search
    struct stat st;
    if (fstat(file.get(), &st) != 0) return ArchiveEnd::failed;
    // A FIFO that took the name since the search gets this far because O_NONBLOCK keeps the open
    // from waiting for a writer.
    if (!S_ISREG(st.st_mode)) return ArchiveEnd::skipped;
    identity = {st.st_dev, st.st_ino};
    if (!read_last_bytes(file.get(), st.st_size, kArchiveEndSize, end)) return ArchiveEnd::failed;
    return ArchiveEnd::read;
}

// The pass's state as it goes: where it writes, what it runs, how it ends.
struct Pass {
    Output& out;
    Output& err;
    // Borrowed, as is `dir`: run_pass owns the string and the descriptor, and both must outlive
    // this object.
    const std::string& comment;
    int dir = -1;
    Archiver archiver;
    Jobs jobs;
    std::vector<ArchiveWrite> batch;
    std::size_t batch_bytes = 0;
    std::size_t batch_limit = 1;
    int commented = 0, carrying = 0, failed = 0;
    ExitCode exit = kExitDone;

    std::string name(std::string_view text) const { return shown_name(text, out.terminal); }

    // `out` is flushed first so that on a shared terminal the archive's own line comes before its
    // problem. The text starts with a line end because that line is still open.
    void problem(const std::string& text) {
        flush(out);
        say(err, "\n  " + text);
        flush(err);
        ++failed;
        exit = kExitProblems;
    }

    void report(const FinishedJob& job) {
        if (archiver_succeeded(job.result)) {
            ++commented;
            return;
        }
        problem("Problems running " + name(archiver.program) + " on " + name(job.archive) +
                archiver_problem(job.result) + indented(job.result.output, err.terminal));
    }

    void wait_for_one() { report(wait_for_job(jobs)); }

    // Asks only whether to take on more work; archives already batched or running are finished all
    // the same.
    bool stopping() const { return first_stop_signal() != 0 || out.error != 0; }

    void commit() {
        int error = 0;
        const Commit end = commit_writes(dir, batch, comment, error);
        for (const ArchiveWrite& w : batch) {
            // Without a journal the whole batch counts as failed for the one shared reason, so the
            // error of each write is not consulted.
            if (end == Commit::no_journal)
                problem("Problems commenting " + name(w.name) + ": cannot write the journal " + kJournalName + ": " +
                        files::error_text(error));
            else if (w.error != 0)
                problem("Problems commenting " + name(w.name) + ": " + files::error_text(w.error));
            else
                ++commented;
        }
        // Raises the exit code but not the failure count, since the loop above has already counted
        // each archive.
        if (end == Commit::journal_kept) {
            flush(out);
            say(err, std::string("\nztag: the journal ") + kJournalName +
                         " stays, for the next run to finish: " + files::error_text(error));
            exit = kExitProblems;
        }
        batch.clear();
        batch_bytes = 0;
    }

    void write_in_place(const std::string& archive, Identity identity) {
        ArchiveWrite write;
        int error = 0;
        EndProblem refusal = EndProblem::none;
        // The identity noted when the archive's end was read goes along, so that a file put under
        // the same name since then is turned down. Each refusal returns with the batch unchanged.
        switch (prepare_write(dir, archive, identity.device, identity.inode, write, error, refusal)) {
        case Prepared::ok: break;
        case Prepared::cannot_open:
            problem("Problems opening " + name(archive) + ": " + files::error_text(error));
            return;
        case Prepared::replaced:
            problem("Problems commenting " + name(archive) + ": replaced by another file meanwhile");
            return;
        case Prepared::busy:
            problem("Problems commenting " + name(archive) + ": another program is writing it");
            return;
        case Prepared::refused:
            problem("Problems commenting " + name(archive) + ": " + end_problem_text(refusal));
            return;
        }
        // Must come before the move, which may leave `write` empty.
        batch_bytes += write.record.old_end.size() + write.name.size();
        batch.push_back(std::move(write));
        if (batch.size() >= batch_limit || batch_bytes >= kBatchBytes) commit();
    }
};

std::string recovery_text(const Recovery& r) {
    if (r.unfinished) return "ztag: removed the journal of a pass cut short before it changed any archive\n";
    std::string text = "ztag: finished the journal of an interrupted pass: " + std::to_string(r.restored) +
                       " archive(s) put back as they were, " + std::to_string(r.kept) + " kept with the new comment";
    if (r.left_alone != 0) text += ", " + std::to_string(r.left_alone) + " changed since and left alone";
    return text + "\n";
}

}  // namespace

PassEnd run_pass(const PassSettings& settings, Output& out, Output& err) {
    // Made before the comment is loaded, so a signal during loading is noted too. The old handlers
    // come back on return, which is why the signal travels to main in PassEnd.
    const StopSignals stop_signals;
    const files::FileSizeSignalIgnored file_size_signal;
    const std::string comment_name = shown_name(settings.comment_file, out.terminal);
    CommentFile comment;
    switch (load_comment(settings.comment_file, comment)) {
    case CommentLoad::ok: break;
    case CommentLoad::cannot_open: say(out, "\n Error opening " + comment_name); return {kExitCannotUse};
    case CommentLoad::too_long:
        say(err, "ztag: the comment in " + comment_name + " is too long for a ZIP comment (at most " +
                     std::to_string(kMaxZipComment) + " bytes)\n");
        return {kExitCannotUse};
    case CommentLoad::holds_signature:
        say(err, "ztag: the comment in " + comment_name +
                     " holds the bytes of a ZIP record signature (\"PK\" and 5 6, 6 6 or 6 7), which would"
                     " leave archives no reader can open\n");
        return {kExitCannotUse};
    }

    std::size_t jobs = settings.jobs;
    Archiver archiver;
    if (!settings.archiver.empty()) {
        archiver = prepare_archiver(settings.archiver);
        adopt_orphans();
        if (const std::string why = archiver_cannot_run(archiver); !why.empty()) {
            say(err, "ztag: " + shown_name(settings.archiver, err.terminal) + ": " + why + "\n");
            return {kExitProblems};
        }
        // Reckons two descriptors to an archiver: 9 free allow 4 at once, and 0 or 1 still allow
        // one.
        const std::size_t bound = std::max<std::size_t>(1, descriptors_free(kReservedDescriptors) / 2);
        if (jobs > bound) {
            say(err, "ztag: ZTAG_JOBS lowered to " + std::to_string(bound) +
                         ": the files this process may open allow no more archivers at once\n");
            jobs = bound;
        }
    }

    const files::Fd dir(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        say(out, "\nProblems opening .\n");
        return {kExitCannotUse};
    }
    // Comes before recover, because a journal seen without the lock could belong to a pass still
    // at work. LOCK_NB makes a second ztag give up rather than wait. The lock lasts as long as
    // `dir` is open, which is until this function returns.
    if (flock(dir.get(), LOCK_EX | LOCK_NB) != 0) {
        say(err, "ztag: another ztag is working in this directory\n");
        return {kExitProblems};
    }
    Recovery recovery;
    int recovery_error = 0;
    // Has to run before the archives are read below, since it may put old ends back and so change
    // which archives carry the comment.
    const bool recovered = recover(dir.get(), recovery, recovery_error);
    if (recovery.found && recovered) say(err, recovery_text(recovery));
    if (!recovered && recovery.foreign) {
        say(err, std::string("ztag: ") + kJournalName +
                     " is in the way: it is not a journal ztag left for this user; remove or rename it\n");
        return {kExitProblems};
    }
    if (!recovered) {
        say(err, std::string("ztag: cannot finish the journal ") + kJournalName +
                     " of an interrupted pass: " + files::error_text(recovery_error) + "\n");
        return {kExitProblems};
    }

    std::vector<std::string> archives;
    if (!find_archives(archives)) {
        say(out, "\nProblems opening .\n");
        return {kExitCannotUse};
    }
    // `archiver` is moved from here, so the code below asks `settings.archiver` whether there is
    // one.
    Pass pass{out, err, comment.stored, dir.get(), std::move(archiver), {}};
    // Reckons one descriptor to a batched archive: 100 free give batches of 100, 1000 give 256,
    // and none still gives 1.
    pass.batch_limit = std::clamp<std::size_t>(descriptors_free(kReservedDescriptors), 1, kBatchArchives);
    std::set<Identity> seen;
    std::string cannot_open;
    for (const std::string& archive : archives) {
        if (pass.stopping()) break;
        std::string end;
        Identity identity;
        const ArchiveEnd read = read_archive_end(archive, end, identity);
        if (read == ArchiveEnd::skipped) continue;
        if (read == ArchiveEnd::failed) {
            // Only remembered here: the message waits until batched and running archives are done,
            // so that it ends the listing.
            cannot_open = archive;
            break;
        }
        // Another name of an archive already taken carries the comment once that one does.
        if (!seen.insert(identity).second || archive_carries(end, comment.tail)) {
            say(out, "\n  " + pass.name(archive));
            ++pass.carrying;
            continue;
        }
        if (settings.archiver.empty()) {
            say(out, "\n  " + pass.name(archive) + " --> Added " + comment_name);
            // A line that can't be written leaves its archive untouched: the loop ends before
            // write_in_place.
            if (!flush(out)) break;
            pass.write_in_place(archive, identity);
            continue;
        }
        while (pass.jobs.running.size() >= jobs) pass.wait_for_one();
        // Asked again because the wait above can be long, and a signal noted during it must not be
        // followed by a new archiver.
        if (pass.stopping()) break;
        say(out, "\n  " + pass.name(archive) + " --> Added " + comment_name);
        if (!flush(out)) break;
        FinishedJob failed;
        if (!start_job(pass.jobs, pass.archiver, archive, comment.bytes, failed)) pass.report(failed);
    }
    // Writes the last, partly filled batch. This happens after a stop as well, since those
    // archives have been listed as "Added" already.
    pass.commit();
    while (!pass.jobs.running.empty()) pass.wait_for_one();
    // Safe to reap any child only now that `running` is empty; earlier it could swallow an
    // archiver's exit status.
    if (first_stop_signal() != 0) wait_for_stopped_groups(pass.jobs, kStoppedGroupPatienceMs);

    // A stopped pass returns without the summary.
    if (first_stop_signal() != 0) return {pass.exit, first_stop_signal()};
    if (!cannot_open.empty()) {
        say(out, "\nProblems opening " + pass.name(cannot_open) + "\n");
        // Replaces kExitProblems if that was set by an earlier archive.
        pass.exit = kExitCannotUse;
    }
    if (!archives.empty() && out.error == 0) {
        end_line(out);
        flush(out);
        // Adds a line end only after a problem, whose text leaves its line open; with none
        // reported `err` is still at a line start.
        end_line(err);
        say(err, "ztag: " + std::to_string(pass.commented) + " commented, " + std::to_string(pass.carrying) +
                     " already carrying the comment, " + std::to_string(pass.failed) + " failed\n");
    }
    flush(out);
    return {pass.exit};
}

}  // namespace ztag
