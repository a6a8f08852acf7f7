#include "bench/sample_config.h"

#include <fstream>
#include <string_view>

#include "editor/archivers.h"
#include "editor/config_writer.h"
#include "format/dos_layout.h"
#include "format/setup_settings.h"

namespace bench {

namespace {

// The Windows editor's file for the n-th piece.
std::string windows_file(unsigned n) {
    editor::EditorSettings s{.log_path = "C:\\KORVANT.LOG", .comment_path = "C:\\COMMENT.1"};
    for (std::size_t i = 0; i < editor::kFlagCount; ++i) s.*editor::kFlags[i].member = (n >> i) & 1;
    for (std::size_t i = 0; i < editor::kArchiverCount; ++i) s.convert[i] = ((n * 2654435761u) >> i) & 1;
    s.archiver = editor::kFirstArchiverCode + static_cast<int>(n % editor::kArchiverCount);
    s.scanner = static_cast<int>(n % 4);
    return editor::render_config(s);
}

// korsetup's file for the n-th piece, with a line end after its last line.
std::string dos_file(unsigned n) {
    config::SetupSettings s;
    const unsigned bits = n * 2654435761u;
    unsigned bit = 0;
    for (const config::SetupMember& m : config::setup_members(s)) {
        if (m.width == config::kFlagWidth && m.name != "scanner") m.buffer[0] = (bits >> bit++) & 1 ? 'Y' : 'N';
    }
    s.scanner[0] = static_cast<char>('1' + n % 3);
    return config::render_dos_layout(s).file + "\r\n";
}

}  // namespace

void make_sample_config(const std::string& path, std::size_t lines) {
    // Piece by piece: a program started afterwards inherits this one's peak memory as its own
    // (posix_spawn shares the memory until the exec), and korcfg_show_bench measures that peak.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t written = 0;
    for (unsigned n = 0; written < lines; ++n) {
        const std::string piece = n % 2 == 0 ? windows_file(n / 2) : dos_file(n / 2);
        std::size_t end = 0;
        for (; written < lines && end < piece.size(); ++written) end = piece.find('\n', end) + 1;
        out << std::string_view(piece).substr(0, end);
    }
}

}  // namespace bench
