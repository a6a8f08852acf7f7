/*
 * Chooses between a named file and standard input, and puts both through the editor's reader, so
 * that a caller gets the same kind of status and failure from either.
 */
#include "korcfg/input.h"

#include <unistd.h>

#include <cerrno>

#include "editor/pages.h"
#include "files/file_io.h"

namespace korcfg {

editor::ReadStatus read_input(const std::string& path, editor::EditorSettings& settings,
                              const editor::LineSink& on_line, files::Failure& failure) {
    if (path != kStandardStream) return editor::read_config_file(path, settings, on_line, &failure);
    int error = 0;
    const editor::ReadStatus status = editor::read_config_pieces(
        [&error](std::span<char> buffer) {
            const std::ptrdiff_t n = files::read_some(STDIN_FILENO, buffer);
            // errno is kept at once, because a later call may change it before the failure is
            // recorded below.
            if (n < 0) error = errno;
            return n;
        },
        settings, on_line);
    // With error still 0 no read call failed, so the input is reported as empty.
    if (status != editor::ReadStatus::read)
        files::fail(&failure, files::Step::read, error == 0 ? files::kEmptyFile : error, path);
    return status;
}

editor::ReadStatus read_into_editor(editor::Editor& editor, const std::string& path, files::Failure& failure) {
    if (path != kStandardStream) return editor::read_config(editor, path, {}, {}, &failure);
    // What Read Config does around the reading.
    editor.settings.config_path = path;
    editor.settings.fresh = false;
    const editor::ReadStatus status = read_input(path, editor.settings, {}, failure);
    // Page 1 is filled after a failed read too, from what the settings then hold.
    editor.page1 = editor::show_on_page_1(editor.settings);
    return status;
}

}  // namespace korcfg
