#pragma once
// Writing a file in place so that a kill at any moment leaves its old content or its new one. The
// old content goes first into a journal beside the file (or, where that directory cannot be
// written, into the user's state directory), and is on disk before the first byte of the file
// changes; the journal goes only once the new content is on disk. Whoever next reads or writes the
// file and finds a journal a stopped writer left puts the old content back from it.
//
// One writer at a time: a writer holds an advisory lock (flock) on the file, and on its journal,
// for the whole write; another waits for it up to kLockWaitSeconds.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "files/failure.h"
#include "files/file_io.h"

namespace files {

inline constexpr int kLockWaitSeconds = 5;

// Takes the exclusive lock on `fd`, waiting up to kLockWaitSeconds for another holder to let go;
// the failure kBusy (step lock, on `path`) when it does not.
bool lock_file(const Fd& fd, const std::string& path, Failure* failure);
// The same for a reader: a shared lock, which waits only for a writer.
bool lock_file_shared(const Fd& fd, const std::string& path, Failure* failure);
void unlock_file(const Fd& fd);

// Where a journal goes when the file's own directory cannot take one: $XDG_STATE_HOME/korvant, or
// ~/.local/state/korvant (made with mode 700 when missing).
std::string journal_state_directory();

// The journal of the file `target` (a name without symbolic links) in its directory, and in the
// state directory.
std::string journal_beside(const std::string& target, const struct stat& st);
std::string journal_in_state_directory(const struct stat& st);

// Says that a stopped writer's journal was put back. Programs start with one that writes to
// standard error; korwin shows a message box instead.
using NoticeSink = std::function<void(const std::string& notice)>;
void set_notice_sink(NoticeSink sink);
void notify(const std::string& notice);

// Puts back the old content of the file at `path` (through symbolic links) from a journal that a
// stopped writer left, and says so through the notice sink; true when there was nothing to do or
// it was done. False, with `failure` (step recover), when a journal is there but the old content
// cannot be put back (the file may hold part of a write).
bool recover_file(const std::string& path, Failure* failure);

// Whether a journal of the file at `path` is there, for recover_file to put back.
bool journal_left(const std::string& path);

// recover_file for a file already open for reading and writing and locked by the caller.
bool recover_locked(const Fd& fd, const std::string& target, const std::string& named, Failure* failure);

// A journal being written or kept: its name, and its descriptor (which holds its lock).
struct Journal {
    std::string path;
    Fd fd;
};

// Keeps the old content of the file `fd` (open for reading, locked) in a new journal, whole and on
// disk when this returns. `target` is the file's name without links, `named` the name the caller
// gave, for messages.
bool open_journal(const Fd& fd, const std::string& target, const std::string& named, Journal& journal,
                  Failure* failure);
// Removes the journal once the new content is on disk: 0 or errno.
int drop_journal(Journal& journal);

// Writes `bytes` over the file `fd` (open for reading and writing, locked), journaled. `target` is
// its name without links, `named` the name the caller gave, for messages. On a failure the old
// content is put back.
bool write_in_place(const Fd& fd, const std::string& target, const std::string& named, std::string_view bytes,
                    Failure* failure);

}  // namespace files
