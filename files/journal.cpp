/*
 * Replaces a file's content in place after copying the old content to a journal, and puts that
 * copy back when a write stopped halfway. write_in_place runs open_journal, which has the whole
 * journal on disk before it returns, then overwrites the file and calls drop_journal; put_back
 * goes the other way, for a failed write and for recover_locked. The caller must hold the file's
 * lock and have dealt with a leftover journal first, because open_journal refuses one that already
 * exists. Writer and recoverer both derive the journal's name from the file's device and inode
 * numbers, so they need to share nothing else.
 */
#include "files/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace files {
namespace {

constexpr std::string_view kMagic = "KORVANT JOURNAL 1\n";
constexpr std::string_view kEnd = "END ";

std::string identity(const struct stat& st) {
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// FNV-1a: enough to tell a whole journal from one cut short or garbled.
struct Checksum {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::string_view bytes) {
        // The cast keeps a byte such as 0xE9 at 233 instead of sign-extending it over the upper
        // bits. The state carries over between calls, so adding a content in pieces gives the same
        // sum as adding it at once.
        for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
};

std::string hex(std::uint64_t value) {
    char text[17];
    // Padded to 16 digits (255 becomes 00000000000000ff), because journal_whole counts on a
    // trailer of fixed length.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// `size` bytes of `from` at `from_at` to `to` at `to_at`, each piece also to `sum`: 0 or errno
// (EIO when `from` ends early).
int copy_range(int from, off_t from_at, int to, off_t to_at, off_t size, Checksum* sum) {
    std::array<char, 65536> buffer;
    while (size > 0) {
        // A size of 150000 goes in pieces of at most 65536, 65536 and 18928 bytes. A negative `to`
        // skips the writing, which is how journal_whole only sums the content.
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(size, buffer.size()));
        const ssize_t n = pread(from, buffer.data(), want, from_at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        if (sum != nullptr) sum->add(piece);
        if (to >= 0 && !write_all_at(to, piece, to_at)) return errno;
        from_at += n;
        to_at += n;
        size -= n;
    }
    return 0;
}

// A journal as written: the header, the old content, the trailer with the content's checksum.
struct JournalHeader {
    unsigned long long dev = 0, ino = 0;
    off_t size = 0;
    off_t content_at = 0;  // where the old content starts
};

std::string header_text(const struct stat& st, const std::string& target) {
    // The length of the target's name is written before the name, so a name that itself holds a
    // newline does not confuse the reader. For device 5, inode 9, a size of 3 and the target "a",
    // the line after the magic is "5 9 3 1".
    return std::string(kMagic) + std::to_string(static_cast<unsigned long long>(st.st_dev)) + " " +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + " " +
           std::to_string(static_cast<long long>(st.st_size)) + " " + std::to_string(target.size()) + "\n" + target +
           "\n";
}

// Whether `fd` holds a whole journal: the header read, the length and the checksum right.
bool read_header(int fd, JournalHeader& header) {
    std::array<char, 4096 + PATH_MAX> buffer{};
    ssize_t n;
    do n = pread(fd, buffer.data(), buffer.size(), 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(n));
    if (!text.starts_with(kMagic)) return false;
    const std::size_t line_end = text.find('\n', kMagic.size());
    if (line_end == std::string_view::npos) return false;
    const std::string numbers(text.substr(kMagic.size(), line_end - kMagic.size()));
    long long size = 0;
    unsigned long long path_size = 0;
    // The limits on both lengths are checked before they are used to work out positions in the
    // file.
    if (std::sscanf(numbers.c_str(), "%llu %llu %lld %llu", &header.dev, &header.ino, &size, &path_size) != 4 ||
        size < 0 || path_size > PATH_MAX)
        return false;
    header.size = static_cast<off_t>(size);
    // Skips the newline of the number line, the name and the newline after the name. With the
    // numbers "5 9 3 1" after the 18 bytes of magic, line_end is 25 and the content starts at 25 +
    // 1 + 1 + 1 = 28.
    header.content_at = static_cast<off_t>(line_end + 1 + path_size + 1);
    return true;
}

bool journal_whole(int fd, const JournalHeader& header) {
    struct stat st;
    const off_t trailer = static_cast<off_t>(kEnd.size() + 16 + 1);
    // The exact length is compared first, which turns down a journal cut short without reading its
    // content. Content of 3 bytes at 28 needs 28 + 3 + 21 = 52 bytes.
    if (fstat(fd, &st) != 0 || st.st_size != header.content_at + header.size + trailer) return false;
    Checksum sum;
    if (copy_range(fd, header.content_at, -1, 0, header.size, &sum) != 0) return false;
    std::array<char, 64> end{};
    const ssize_t n = pread(fd, end.data(), static_cast<std::size_t>(trailer), header.content_at + header.size);
    return n == trailer &&
           std::string_view(end.data(), static_cast<std::size_t>(n)) == std::string(kEnd) + hex(sum.value) + "\n";
}

void default_sink(const std::string& notice) {
    const std::string line = std::string(program_invocation_short_name) + ": " + notice + "\n";
    write_all(STDERR_FILENO, line);
}

NoticeSink& sink() {
    static NoticeSink current = default_sink;
    return current;
}

// The name of the file that `path` stands for, through symbolic links; empty when it leads nowhere.
std::string resolved(const std::string& path) {
    struct stat st;
    // A name that is no link, or that does not exist, comes back unchanged; only a link that
    // realpath cannot follow gives the empty string.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const std::unique_ptr<char, decltype(&std::free)> name(realpath(path.c_str(), nullptr), &std::free);
    return name ? std::string(name.get()) : std::string();
}

// Puts the old content of the journal `journal` back into `fd`, then removes the journal: 0 or
// errno (kBadJournal for something there that is not a file). A journal cut short (its writer
// stopped before it touched the file) or one of another file is only removed.
int put_back(const Fd& fd, const std::string& journal, bool& restored) {
    restored = false;
    // O_NOFOLLOW makes a symbolic link under the journal's name an error, and O_NONBLOCK keeps a
    // FIFO there from holding up the open until the type is checked.
    const Fd j(open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!j) return errno == ENOENT ? 0 : errno;
    struct stat st, js;
    if (fstat(fd.get(), &st) != 0 || fstat(j.get(), &js) != 0) return errno;
    if (!S_ISREG(js.st_mode)) return kBadJournal;
    JournalHeader header;
    const bool whole = read_header(j.get(), header) && journal_whole(j.get(), header);
    // The name already carries the identity, but the header has to agree too before anything is
    // written into the file.
    if (whole && header.dev == static_cast<unsigned long long>(st.st_dev) &&
        header.ino == static_cast<unsigned long long>(st.st_ino)) {
        if (const int error = copy_range(j.get(), header.content_at, fd.get(), 0, header.size, nullptr); error != 0)
            return error;
        // The cut removes what a longer new content left behind the old one. The flush must come
        // before the unlink: until then the journal is the only complete copy, and a stop in
        // between just means that the next recovery repeats the same copy.
        if (ftruncate(fd.get(), header.size) != 0 || fsync(fd.get()) != 0) return errno;
        restored = true;
    }
    if (unlink(journal.c_str()) != 0 && errno != ENOENT) return errno;
    return sync_directory_of(journal);
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

namespace {

bool lock(const Fd& fd, int operation, Step step, const std::string& path, Failure* failure) {
    using Clock = std::chrono::steady_clock;
    // flock has no time limit of its own, so the lock is tried without blocking every 10 ms until
    // the deadline. The steady clock keeps a change of the system time from stretching or
    // shortening the wait.
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(kLockWaitSeconds);
    while (flock(fd.get(), operation | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) return fail(failure, step, error, path);
        if (Clock::now() >= give_up) return fail(failure, step, kBusy, path);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

bool lock_file(const Fd& fd, const std::string& path, Failure* failure) {
    return lock(fd, LOCK_EX, Step::lock, path, failure);
}

bool lock_file_shared(const Fd& fd, const std::string& path, Failure* failure) {
    return lock(fd, LOCK_SH, Step::read, path, failure);
}

void unlock_file(const Fd& fd) { flock(fd.get(), LOCK_UN); }

std::string journal_state_directory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute value is taken; a relative one would make the place depend on the current
    // directory, so HOME is used instead.
    if (state != nullptr && *state == '/') return std::string(state) + "/korvant";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/") + "/.local/state/korvant";
}

std::string journal_beside(const std::string& target, const struct stat& st) {
    // Named for the file's identity, not its name: found through any of its names in the directory,
    // and short whatever the name's length.
    const std::string name = ".korvant-journal-" + identity(st);
    // For device 2049 and inode 77, "/data/a" gives "/data/.korvant-journal-2049-77", and the bare
    // name "a" gives ".korvant-journal-2049-77" in the current directory.
    return target.find('/') == std::string::npos ? name : directory_of(target) + "/" + name;
}

std::string journal_in_state_directory(const struct stat& st) {
    return journal_state_directory() + "/" + identity(st) + ".journal";
}

// An empty function brings back the default sink, since calling an empty std::function throws.
void set_notice_sink(NoticeSink to) { sink() = to ? std::move(to) : NoticeSink(default_sink); }

void notify(const std::string& notice) { sink()(notice); }

// The lock that the caller holds is what marks a journal found here as left over: a running
// writer's journal looks the same, but that writer would still hold the lock.
bool recover_locked(const Fd& fd, const std::string& target, const std::string& named, Failure* failure) {
    struct stat st;
    if (fstat(fd.get(), &st) != 0) return fail(failure, Step::recover, errno, named);
    // Both places are searched, because the stopped writer may have had other rights to the
    // directory than this process has.
    for (const std::string& journal : {journal_beside(target, st), journal_in_state_directory(st)}) {
        if (!exists(journal)) continue;
        bool restored = false;
        if (const int error = put_back(fd, journal, restored); error != 0)
            return fail(failure, Step::recover, error, named, journal);
        if (restored)
            notify(named + ": a write to it was cut short; its old content is back, from the journal " + journal);
    }
    return true;
}

// Looks without taking a lock, so the answer is also true while a live writer is at work;
// recover_file settles that by locking.
bool journal_left(const std::string& path) {
    const std::string target = resolved(path);
    struct stat st;
    if (path.empty() || target.empty() || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return exists(journal_beside(target, st)) || exists(journal_in_state_directory(st));
}

bool recover_file(const std::string& path, Failure* failure) {
    // Without a journal the file is not opened for writing, so a file that may only be read passes
    // here.
    if (!journal_left(path)) return true;
    const std::string target = resolved(path);
    struct stat st;
    if (stat(target.c_str(), &st) != 0) return true;
    const Fd fd(open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return fail(failure, Step::recover, errno, path, journal_beside(target, st));
    // Once the lock is held, recover_locked looks for the journals again: a writer that was merely
    // busy has removed its own by then, and nothing is put back.
    return lock_file(fd, path, failure) && recover_locked(fd, target, path, failure);
}

bool open_journal(const Fd& fd, const std::string& target, const std::string& named, Journal& journal,
                  Failure* failure) {
    struct stat st;
    if (fstat(fd.get(), &st) != 0) return fail(failure, Step::write, errno, named);

    // Beside the file, else in the state directory.
    journal.path = journal_beside(target, st);
    // O_EXCL makes an existing journal an error (EEXIST) instead of overwriting what may be the
    // last copy of the old content. Mode 0600 keeps that content from other users even where the
    // file itself is more open.
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    journal.fd = Fd(open(journal.path.c_str(), flags, 0600));
    int error = journal.fd ? 0 : errno;
    // Only a directory that refuses the new file leads to the state directory; other errors, such
    // as a full disk or a journal already there, are reported at once.
    if (error == EACCES || error == EPERM || error == EROFS) {
        const std::string state = journal_state_directory();
        const std::string parent = directory_of(state);
        // The state directory's parents are made as mkdir -p makes them, for the user alone.
        for (std::size_t slash = 1; (slash = parent.find('/', slash)) != std::string::npos; ++slash)
            mkdir(parent.substr(0, slash).c_str(), 0700);
        mkdir(parent.c_str(), 0700);
        mkdir(state.c_str(), 0700);
        journal.path = journal_in_state_directory(st);
        journal.fd = Fd(open(journal.path.c_str(), flags, 0600));
        error = journal.fd ? 0 : errno;
    }
    if (error != 0) return fail(failure, Step::journal, error, named, journal.path);
    // The error is passed by value, so the calls in drop_journal cannot change it, and
    // journal.path stays set for the message.
    const auto journal_failed = [&](int error) {
        drop_journal(journal);
        return fail(failure, Step::journal, error, named, journal.path);
    };
    if (flock(journal.fd.get(), LOCK_EX | LOCK_NB) != 0) return journal_failed(errno);

    const int j = journal.fd.get();
    const std::string header = header_text(st, target);
    Checksum sum;
    if (!write_all_at(j, header, 0)) return journal_failed(errno);
    const off_t content_at = static_cast<off_t>(header.size());
    // The size comes from the fstat above; if the file has become shorter since, copy_range gives
    // EIO and the journal is dropped.
    if ((error = copy_range(fd.get(), 0, j, content_at, st.st_size, &sum)) != 0) return journal_failed(error);
    if (!write_all_at(j, std::string(kEnd) + hex(sum.value) + "\n", content_at + st.st_size) || fsync(j) != 0)
        return journal_failed(errno);
    // The journal's name must be on disk as well as its content, or a power cut could leave a
    // half-written file with no journal to be found.
    if ((error = sync_directory_of(journal.path)) != 0) return journal_failed(error);
    return true;
}

int drop_journal(Journal& journal) {
    // Closing also lets go of the journal's lock. The path is kept, since callers still name it in
    // their failures.
    journal.fd.close();
    if (unlink(journal.path.c_str()) != 0) return errno;
    return sync_directory_of(journal.path);
}

bool write_in_place(const Fd& fd, const std::string& target, const std::string& named, std::string_view bytes,
                    Failure* failure) {
    Journal journal;
    if (!open_journal(fd, target, named, journal, failure)) return false;
    // Only now does the file change. A failure puts the old content back from the journal; where
    // even that fails the journal stays, for the next reader or writer to put back.
    const off_t size = static_cast<off_t>(bytes.size());
    int error = 0;
    // The cut to size follows the write: 4 new bytes over 10 old ones leave 6 to remove. The chain
    // stops at the first call that fails, so errno is that call's.
    if (!write_all_at(fd.get(), bytes, 0) || ftruncate(fd.get(), size) != 0 || fsync(fd.get()) != 0) error = errno;
    if (error != 0) {
        bool restored = false;
        // The result is ignored so that the caller hears of the write's own error. On success
        // put_back has removed the journal itself, so drop_journal is not called here.
        put_back(fd, journal.path, restored);
        return fail(failure, Step::write, error, named);
    }
    // This is a failure although the new content is on disk: a journal that is still there makes
    // the next recovery bring the old content back.
    if (const int dropped = drop_journal(journal); dropped != 0)
        return fail(failure, Step::journal, dropped, named, journal.path);
    return true;
}

}  // namespace files
