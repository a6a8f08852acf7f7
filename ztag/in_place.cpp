/*
 * Replaces archive comments in place and can undo a rewrite that was cut short. An archive goes
 * through prepare_write, which opens, identifies and locks it, then through commit_writes, which
 * puts the old ends of the whole batch in a journal on disk before it changes the first archive.
 * On a later run, recover compares each archive's end with the old and new bytes and keeps or
 * restores it. It has to come before commit_writes, which cannot create its journal where one
 * exists. On both paths the journal is removed after the archives are flushed.
 */
#include "ztag/in_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "files/file_io.h"

namespace ztag {
namespace {

// recover reads a journal that starts with these bytes by the present field order, so a change of
// layout needs a different value here.
constexpr std::string_view kJournalMagic = "ZTAGJNL1";

// Gives a nonzero code even where a step failed without setting errno, since 0 in
// ArchiveWrite::error stands for a written comment.
int error_or(int fallback) { return errno != 0 ? errno : fallback; }

void put_le32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void put_le64(std::string& out, std::uint64_t value) {
    put_le32(out, static_cast<std::uint32_t>(value));
    put_le32(out, static_cast<std::uint32_t>(value >> 32));
}

// What the journal keeps of one archive.
struct Entry {
    std::string name;
    // The device and inode let recover notice that another file now has the name, and leave it
    // alone.
    std::uint64_t device = 0, inode = 0, old_size = 0, offset = 0;
    std::string old_end;
};

// Strings follow their lengths, numbers go low byte first, and the checksum of everything before
// it comes last. parse_journal reads the fields in this same order, so the two have to change
// together.
std::string journal_bytes(const std::vector<ArchiveWrite>& writes, std::string_view comment) {
    std::string out(kJournalMagic);
    put_le32(out, static_cast<std::uint32_t>(writes.size()));
    for (const ArchiveWrite& w : writes) {
        put_le32(out, static_cast<std::uint32_t>(w.name.size()));
        out += w.name;
        put_le64(out, w.device);
        put_le64(out, w.inode);
        put_le64(out, static_cast<std::uint64_t>(w.old_size));
        put_le64(out, static_cast<std::uint64_t>(w.record.offset));
        put_le32(out, static_cast<std::uint32_t>(w.record.old_end.size()));
        out += w.record.old_end;
    }
    put_le32(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
    put_le32(out, crc32(out));
    return out;
}

// A reader of the journal's fields that fails once past its end.
struct Fields {
    std::string_view bytes;
    bool ok = true;

    // A count past the end takes nothing and clears ok, after which later calls give an empty view
    // or zero. With 3 bytes left, le32 returns 0, so parse_journal can read on and test ok at the
    // end.
    std::string_view take(std::size_t count) {
        if (!ok || count > bytes.size()) {
            ok = false;
            return {};
        }
        const std::string_view taken = bytes.substr(0, count);
        bytes.remove_prefix(count);
        return taken;
    }
    std::uint32_t le32() {
        const std::string_view b = take(4);
        return ok ? read_le32(b, 0) : 0;
    }
    std::uint64_t le64() {
        const std::string_view b = take(8);
        return ok ? read_le64(b, 0) : 0;
    }
};

// False when the journal is not whole: cut short while it was written.
bool parse_journal(std::string_view bytes, std::vector<Entry>& entries, std::string& comment) {
    // The least length is 16: 8 for the magic, 4 for the count and 4 for the checksum. It keeps
    // the subtractions below from wrapping.
    if (bytes.size() < kJournalMagic.size() + 8 || !bytes.starts_with(kJournalMagic)) return false;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    if (crc32(body) != read_le32(bytes, bytes.size() - 4)) return false;
    Fields fields{body.substr(kJournalMagic.size())};
    const std::uint32_t count = fields.le32();
    // Testing ok here stops a count larger than the data from adding empty entries up to its full
    // value.
    for (std::uint32_t i = 0; i < count && fields.ok; ++i) {
        Entry entry;
        entry.name = fields.take(fields.le32());
        entry.device = fields.le64();
        entry.inode = fields.le64();
        entry.old_size = fields.le64();
        entry.offset = fields.le64();
        entry.old_end = fields.take(fields.le32());
        entries.push_back(std::move(entry));
    }
    comment = fields.take(fields.le32());
    // Bytes left over also make the journal invalid, even with a matching checksum.
    return fields.ok && fields.bytes.empty();
}

// The archive as it was: its old end back in place and its old size.
bool restore(int fd, off_t offset, std::string_view old_end, off_t old_size) {
    // Writing first makes a shortened archive long enough again; the cut then removes what a
    // longer comment added. With an old end of 22 bytes at 1000, a file grown to 1032 goes back to
    // 1022.
    return files::write_all_at(fd, old_end, offset) && ftruncate(fd, old_size) == 0;
}

// Every byte of the archive's end is the old one or the new one, and its size lies between: what
// an interrupted write of ours leaves, and nothing else leaves.
bool between(std::string_view now, std::string_view old_end, std::string_view new_end) {
    // Take an old end of 22 bytes without a comment and the new comment "abc", so a new end of 25.
    // A file end of 23 bytes passes when its last byte is 'a' and its length field still holds 0;
    // one of 26 bytes does not.
    if (now.size() < std::min(old_end.size(), new_end.size()) || now.size() > std::max(old_end.size(), new_end.size()))
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool old_byte = i < old_end.size() && now[i] == old_end[i];
        const bool new_byte = i < new_end.size() && now[i] == new_end[i];
        if (!old_byte && !new_byte) return false;
    }
    return true;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    // Holds, for each byte value, the effect of its eight bit steps, so the loop below handles a
    // byte with one lookup. It is built at the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; empty input gives 0, as the two
    // inversions cancel.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

Prepared prepare_write(int dir, const std::string& name, dev_t device, ino_t inode, ArchiveWrite& write, int& error,
                       EndProblem& refusal) {
    write.name = name;
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported as a replaced file
    // below.
    write.file = files::Fd(openat(dir, name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st;
    if (!write.file || fstat(write.file.get(), &st) != 0) {
        error = error_or(EIO);
        return errno == ELOOP ? Prepared::replaced : Prepared::cannot_open;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != device || st.st_ino != inode) return Prepared::replaced;
    // The lock belongs to the open descriptor, so write.file has to stay open until the commit is
    // over. LOCK_NB reports a busy archive instead of waiting for it.
    if (flock(write.file.get(), LOCK_EX | LOCK_NB) != 0) {
        error = error_or(EWOULDBLOCK);
        return errno == EWOULDBLOCK ? Prepared::busy : Prepared::cannot_open;
    }
    // The size under the lock: another writer may have finished just before.
    if (fstat(write.file.get(), &st) != 0) {
        error = error_or(EIO);
        return Prepared::cannot_open;
    }
    write.device = st.st_dev;
    write.inode = st.st_ino;
    write.old_size = st.st_size;
    refusal = find_end_record(write.file.get(), st.st_size, write.record);
    if (refusal == EndProblem::read_error) {
        error = error_or(EIO);
        return Prepared::cannot_open;
    }
    return refusal == EndProblem::none ? Prepared::ok : Prepared::refused;
}

Commit commit_writes(int dir, std::vector<ArchiveWrite>& writes, std::string_view comment, int& error) {
    if (writes.empty()) return Commit::done;
    {
        // O_EXCL makes this fail when a journal is already there, so the old ends it holds are not
        // overwritten.
        files::Fd journal(openat(dir, kJournalName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        const bool created = static_cast<bool>(journal);
        // The contents reach the disk first and the directory entry next, both before an archive
        // changes. A crash from then on finds a whole journal.
        const bool written = created && files::write_all(journal.get(), journal_bytes(writes, comment)) &&
                             fsync(journal.get()) == 0 && journal.close() == 0 && fsync(dir) == 0;
        if (!written) {
            error = error_or(EIO);
            // Without created, the name belongs to an earlier journal, which has to stay for
            // recover.
            if (created) unlinkat(dir, kJournalName, 0);
            return Commit::no_journal;
        }
    }
    bool all_settled = true;
    for (ArchiveWrite& w : writes) {
        const std::string end = new_end(w.record.old_end, comment);
        const off_t offset = w.record.offset;
        // With the record at 1000 and a comment of 5 bytes, the comment goes to 1022, its length
        // to 1020, and the archive ends at 1027.
        const off_t new_size = offset + static_cast<off_t>(end.size());
        // The comment first: until its length follows, readers see the old comment and bytes after it.
        bool changed = false;
        const bool written = files::write_all_at(w.file.get(), std::string_view(end).substr(kEndRecordSize),
                                                 offset + static_cast<off_t>(kEndRecordSize), &changed) &&
                             files::write_all_at(w.file.get(), std::string_view(end).substr(kCommentLengthAt, 2),
                                                 offset + static_cast<off_t>(kCommentLengthAt), &changed) &&
                             (new_size >= w.old_size || ftruncate(w.file.get(), new_size) == 0);
        if (written) continue;
        // Taken before restore, whose own calls can change errno.
        w.error = error_or(EIO);
        // A write that failed at its first byte (a full disk, a file size limit) changed nothing.
        if (changed && !restore(w.file.get(), offset, w.record.old_end, w.old_size)) all_settled = false;
    }
    // One archive is flushed alone; more at once, with their file system's one flush (each alone
    // should one of them be mounted from elsewhere).
    struct stat dir_st {};
    bool one_file_system = writes.size() > 1 && fstat(dir, &dir_st) == 0;
    // syncfs reaches just the file system that holds dir, so one archive on another device sends
    // the whole batch to separate flushes.
    for (const ArchiveWrite& w : writes) one_file_system = one_file_system && w.device == dir_st.st_dev;
    bool flushed = true;
    // fsync stands left of the && so that each file is flushed even after one has failed. Archives
    // that were put back are flushed too, since the journal with their old ends is removed next.
    if (one_file_system)
        flushed = syncfs(dir) == 0;
    else
        for (const ArchiveWrite& w : writes) flushed = fsync(w.file.get()) == 0 && flushed;
    if (!flushed) {
        // A failed syncfs does not tell which archive it concerns, so each one without an error of
        // its own gets this one, and the journal stays.
        const int failed = error_or(EIO);
        for (ArchiveWrite& w : writes)
            if (w.error == 0) w.error = failed;
        all_settled = false;
    }
    if (!all_settled) {
        error = EIO;
        return Commit::journal_kept;
    }
    // Not flushed: should a crash bring the journal back, the next run finds every archive of it
    // fully written and keeps it.
    if (unlinkat(dir, kJournalName, 0) != 0) {
        error = error_or(EIO);
        return Commit::journal_kept;
    }
    return Commit::done;
}

bool recover(int dir, Recovery& recovery, int& error) {
    std::string bytes;
    {
        files::Fd journal(openat(dir, kJournalName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!journal) {
            if (errno == ENOENT) return true;
            error = error_or(EIO);
            return false;
        }
        recovery.found = true;
        // Only a regular file of the user's own: what another user left there cannot say what to
        // write into archives.
        struct stat st;
        if (fstat(journal.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
            recovery.foreign = true;
            return false;
        }
        char buf[65536];
        for (;;) {
            const std::ptrdiff_t n = files::read_some(journal.get(), buf);
            if (n < 0) {
                error = error_or(EIO);
                return false;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    std::vector<Entry> entries;
    std::string comment;
    const std::string_view magic = kJournalMagic;
    // A journal cut off within its first bytes still counts as ours: an empty file or "ZTAG" is a
    // prefix of the magic, while "ZIP" is foreign.
    const bool ours = bytes.size() < magic.size() ? magic.starts_with(bytes) : bytes.starts_with(magic);
    if (!ours) {
        recovery.foreign = true;
        return false;
    }
    // commit_writes flushes the whole journal before it touches an archive, so a broken one means
    // there is nothing to put back and it can just be removed.
    if (!parse_journal(bytes, entries, comment)) {
        recovery.unfinished = true;
    } else {
        std::vector<files::Fd> touched;
        for (const Entry& entry : entries) {
            files::Fd file(openat(dir, entry.name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
            struct stat st;
            // Unlike prepare_write, this waits for the lock, because the archive may need its old
            // end back before the journal can go. The size test keeps the subtraction below from
            // going negative.
            if (!file || flock(file.get(), LOCK_EX) != 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
                static_cast<std::uint64_t>(st.st_dev) != entry.device ||
                static_cast<std::uint64_t>(st.st_ino) != entry.inode ||
                static_cast<std::uint64_t>(st.st_size) < entry.offset) {
                ++recovery.left_alone;
                continue;
            }
            const auto offset = static_cast<off_t>(entry.offset);
            const std::string end = new_end(entry.old_end, comment);
            std::string now;
            if (!files::read_exactly_at(file.get(), offset, static_cast<std::size_t>(st.st_size - offset), now) ||
                !between(now, entry.old_end, end)) {
                ++recovery.left_alone;
                continue;
            }
            // An archive the pass had not reached still has its old end; it takes the restore
            // branch, gets the same bytes again and counts as restored.
            if (now == end) {
                ++recovery.kept;
            } else if (restore(file.get(), offset, entry.old_end, static_cast<off_t>(entry.old_size))) {
                ++recovery.restored;
            } else {
                // The journal stays, so the next run can start over: archives already put back
                // match their old end and are restored again with the same result.
                error = error_or(EIO);
                return false;
            }
            // Kept open, and so locked, until the flush below. Archives found fully written are
            // flushed as well, since their new end may not have reached the disk before the crash.
            touched.push_back(std::move(file));
        }
        for (const files::Fd& file : touched) {
            if (fsync(file.get()) != 0) {
                error = error_or(EIO);
                return false;
            }
        }
    }
    if (unlinkat(dir, kJournalName, 0) != 0) {
        error = error_or(EIO);
        return false;
    }
    fsync(dir);
    return true;
}

std::size_t descriptors_free(std::size_t reserve) {
    struct rlimit limit {};
    // An unknown or unlimited number of descriptors is answered with a fixed 1024, without
    // counting the open ones.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    std::size_t open = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        // cppcheck-suppress readdirCalled
        while (const dirent* entry = readdir(fds)) open += entry->d_name[0] != '.';
        closedir(fds);
        open -= open > 0;  // the listing's own
    } else {
        // Without the listing, the three standard streams are taken to be what is open.
        open = 3;
    }
    const std::size_t used = open + reserve;
    // With a limit of 1024, 5 open and 20 in reserve, 999 are free. With a limit of 16 the answer
    // is 0, where the unsigned subtraction would wrap to a huge number.
    return limit.rlim_cur > used ? static_cast<std::size_t>(limit.rlim_cur) - used : 0;
}

}  // namespace ztag
