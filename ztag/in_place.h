#pragma once
// ztag's own comment writer: each archive's end record rewritten in place, under a journal in
// the directory that the next run uses to put back any archive a crash left half written.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.h"
#include "ztag/end_record.h"

namespace ztag {

// In the archives' directory; it does not end in ".zip", so no pass takes it for an archive.
inline constexpr const char* kJournalName = ".ztag-journal";

// One archive to comment, open for writing and locked from its preparation until its commit.
struct ArchiveWrite {
    std::string name;
    files::Fd file;
    dev_t device = 0;
    ino_t inode = 0;
    off_t old_size = 0;
    EndRecord record;
    int error = 0;  // after the commit: errno of the step that failed; 0 when the comment is written
};

enum class Prepared { ok, cannot_open, replaced, busy, refused };

// Opens `name` (found in the directory as the file `device`, `inode`) for writing, takes its lock
// and finds its end record. Anything but Prepared::ok leaves the archive untouched; `error` is the
// errno of cannot_open, `refusal` why it was refused.
Prepared prepare_write(int dir, const std::string& name, dev_t device, ino_t inode, ArchiveWrite& write, int& error,
                       EndProblem& refusal);

enum class Commit {
    done,          // each archive commented or, where its write failed (`error`), as it was
    no_journal,    // the journal could not be written: no archive changed
    journal_kept,  // an archive could be neither written nor put back: the next run finishes it
};

// The comment put on every archive of `writes`: the journal written and flushed first, then for
// each archive the comment, its length and the size if it shrank, then all flushed, then the
// journal removed. An archive whose write fails is put back as it was. `error` says why when the
// answer is not Commit::done.
Commit commit_writes(int dir, std::vector<ArchiveWrite>& writes, std::string_view comment, int& error);

struct Recovery {
    bool found = false;       // a journal was there
    bool unfinished = false;  // it was cut short while being written: no archive had changed yet
    int restored = 0;         // put back as they were
    int kept = 0;             // left with their new comment, fully written
    int left_alone = 0;       // another file now, or changed since: not touched
    bool foreign = false;     // a file of that name that is not a journal of the user's: left as it is
};

// Finishes what a pass that ended before removing its journal left: each archive that is still
// the same file is kept when fully written and put back otherwise; then the journal goes. False,
// with `error`, when the journal cannot be read or removed, or when it is foreign.
bool recover(int dir, Recovery& recovery, int& error);

// The archives that may be open at once for a commit, or archivers run at once (two files each),
// with `reserve` descriptors left for everything else: from the process's descriptor limit.
std::size_t descriptors_free(std::size_t reserve);

std::uint32_t crc32(std::string_view bytes);

}  // namespace ztag
