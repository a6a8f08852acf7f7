#include "ztag/pass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "ztag/archive_end.h"
#include "ztag/archiver.h"
#include "ztag/comment.h"
#include "ztag/search.h"

namespace ztag {
namespace {

enum class CommentLoad { ok, cannot_open, too_long };

// An open file descriptor, closed when it goes out of scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

enum class Opened { regular, not_regular, failed };

// O_NONBLOCK: a FIFO must not keep us waiting for a writer before fstat can turn it down.
// It has no effect on the regular files that pass.
Opened open_regular(const char* path, int extra_flags, Fd& file, off_t& size) {
    file.fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | extra_flags);
    if (file.fd < 0) return (extra_flags & O_NOFOLLOW) && errno == ELOOP ? Opened::not_regular : Opened::failed;
    struct stat st;
    if (fstat(file.fd, &st) != 0) return Opened::failed;
    size = st.st_size;
    return S_ISREG(st.st_mode) ? Opened::regular : Opened::not_regular;
}

// The comment file stays open: the archiver reads the very file whose tail we took, and a
// descriptor above the standard streams can be handed to it as its standard input.
// `file_end`: the file's last kFileEndSize bytes.
CommentLoad load_comment(const std::string& path, Fd& file, std::string& stored, std::string& file_end) {
    Fd opened;
    off_t size = 0;
    if (open_regular(path.c_str(), 0, opened, size) != Opened::regular) return CommentLoad::cannot_open;
    file.fd = fcntl(opened.fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (file.fd < 0) return CommentLoad::cannot_open;

    StoredComment comment;
    char buf[65536];
    while (!comment.ended && comment.text.size() <= kMaxZipComment) {
        const ssize_t n = read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return CommentLoad::cannot_open;
        if (n == 0) break;
        stored_comment_add(comment, std::string_view(buf, static_cast<std::size_t>(n)));
    }
    stored_comment_end(comment);
    if (comment.text.size() > kMaxZipComment) return CommentLoad::too_long;
    stored = std::move(comment.text);
    return read_last_bytes(file.fd, size, kFileEndSize, file_end) ? CommentLoad::ok : CommentLoad::cannot_open;
}

}  // namespace

ExitCode run_pass(const PassSettings& settings, std::FILE* out) {
    const char* comment_name = settings.comment_file.c_str();
    Fd comment_file;
    std::string stored, file_end;
    switch (load_comment(settings.comment_file, comment_file, stored, file_end)) {
        case CommentLoad::ok:
            break;
        case CommentLoad::cannot_open:
            std::fprintf(out, "\n Error opening %s", comment_name);
            return kExitCannotUse;
        case CommentLoad::too_long:
            std::fprintf(out, "\n Comment in %s is too long for a ZIP comment (at most %zu bytes)", comment_name,
                         kMaxZipComment);
            return kExitCannotUse;
    }
    const std::string tail = comment_tail(file_end, stored);

    std::vector<std::string> archives;
    if (!find_archives(archives)) {
        std::fprintf(out, "\nProblems opening .\n");
        return kExitCannotUse;
    }
    const Archiver archiver = prepare_archiver(settings.archiver);
    ExitCode result = kExitDone;
    for (const std::string& name : archives) {
        const char* archive = name.c_str();
        std::string end;
        {
            Fd file;
            off_t size = 0;
            const Opened opened = open_regular(archive, O_NOFOLLOW, file, size);
            if (opened == Opened::not_regular) continue;  // replaced since the search
            if (opened == Opened::failed || !read_last_bytes(file.fd, size, kArchiveEndSize, end)) {
                std::fprintf(out, "\nProblems opening %s\n", archive);
                return kExitCannotUse;
            }
        }
        std::fprintf(out, "\n  %s", archive);
        if (archive_carries(end, tail)) continue;

        std::fprintf(out, " --> Added %s", comment_name);
        std::fflush(out);
        const ArchiverResult run = run_archiver(archiver, name, comment_file.fd);
        if (!archiver_succeeded(run)) {
            std::fprintf(out, "\n  Problems running %s on %s%s", archiver.program.c_str(), archive,
                         archiver_problem(run).c_str());
            result = kExitArchiverFailed;
        }
    }
    return result;
}

}  // namespace ztag
