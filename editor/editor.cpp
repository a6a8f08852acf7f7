/*
 * Carries the editor's settings between its two pages, the configuration file and the check for
 * unsaved changes. Pages hold their own state: capturing copies it into the settings, and showing
 * makes it anew from them. Page 2 is made when first needed. next_page or converted_config has to
 * take page 1 over before write_config, which captures page 2 alone. After a start, a write or a
 * read into a LineFile, `kept` holds the settings as they would be written, and has_changes
 * compares against it.
 */
#include "editor/editor.h"

#include <unistd.h>

#include <cerrno>
#include <span>
#include <utility>

#include "editor/config_writer.h"
#include "files/journal.h"
#include "files/replace_file.h"

namespace editor {
namespace {

// The settings a Write Config would write with the pages as they stand. Page 2 not yet made
// counts as what its first display would show.
EditorSettings as_written(const EditorSettings& settings, const Page1State& page1,
                          const std::optional<Page2State>& page2) {
    // Works on a copy, so asking what would be written leaves the editor's own settings alone.
    EditorSettings s = settings;
    capture_page_1(page1, s);
    capture_page_2(page2 ? *page2 : show_on_page_2(settings), s);
    // Neither is written into the file.
    s.config_path.clear();
    // Cleared on both sides of the comparison in has_changes, so that a different path or a first
    // read does not count as a change.
    s.fresh = false;
    return s;
}

void keep_as_is(Editor& editor) { editor.kept = as_written(editor.settings, editor.page1, editor.page2); }

}  // namespace

Editor start_editor(const std::string& directory) {
    Editor editor;
    if (!directory.empty()) {
        editor.settings.config_path = directory;
        // "/cfg" and "/cfg/" give the same path. An empty directory leaves config_path at its
        // default.
        if (directory.back() != '/') editor.settings.config_path += '/';
        editor.settings.config_path += kDefaultFileName;
    }
    keep_as_is(editor);
    return editor;
}

void next_page(Editor& editor) {
    capture_page_1(editor.page1, editor.settings);
    // A page 2 that exists is kept, so choices made on it survive going back to page 1 and forward
    // again.
    if (!editor.page2) editor.page2 = show_on_page_2(editor.settings);
}

std::string converted_config(Editor& editor) {
    // Changes the editor's settings as well as the text it returns; page 2 is not captured here.
    capture_page_1(editor.page1, editor.settings);
    return render_config(editor.settings);
}

ReadResult read_config(Editor& editor, const std::string& name, LineFile* lines) {
    files::Failure failure;
    off_t size = 0;
    files::Fd fd = files::open_regular_file(name, &failure, files::Links::follow, &size);
    if (!fd) {
        // Only a missing file counts as not found here; any other reason goes back as text.
        if (failure.error == ENOENT) return {ReadOutcome::not_found, {}};
        return {ReadOutcome::cannot_read, files::error_text(failure.error)};
    }
    // A writer that writes it in place holds its lock until it is whole again; what one that was
    // stopped left half done is put back first.
    const auto refused = [&failure] { return ReadResult{ReadOutcome::cannot_read, files::failure_text(failure)}; };
    if (!files::lock_file_shared(fd, name, &failure)) return refused();
    if (files::journal_left(name)) {
        files::unlock_file(fd);
        if (!files::recover_file(name, &failure) || !files::lock_file_shared(fd, name, &failure)) return refused();
    }
    // Into a copy: a read that fails part way changes nothing.
    EditorSettings read = editor.settings;
    LineFile file;
    int error = 0;
    // Reads with pread at an offset the lambda keeps itself, so the position of the descriptor is
    // never moved.
    const ReadStatus status = read_config_placed(
        [&fd, &error, at = off_t{0}](std::span<char> buffer) mutable {
            const ssize_t n = ::pread(fd.get(), buffer.data(), buffer.size(), at);
            if (n < 0)
                error = errno;
            else
                at += n;
            return static_cast<std::ptrdiff_t>(n);
        },
        read,
        [&file, lines](std::string_view line, std::uint64_t at) {
            if (lines) add_line(file, line, at);
        });
    // The list reads its lines again later: it must not keep writers waiting.
    files::unlock_file(fd);
    // An empty file gives not_found with no error and is treated like a missing one. A failed
    // first read has its error set and goes on to the next line.
    if (status == ReadStatus::not_found && error == 0) return {ReadOutcome::not_found, {}};
    if (status != ReadStatus::read) return {ReadOutcome::cannot_read, files::error_text(error)};

    read.config_path = name;
    read.fresh = false;
    editor.settings = std::move(read);
    // Both pages must show the new settings before keep_as_is, which captures them: old page
    // states would overwrite what was just read.
    editor.page1 = show_on_page_1(editor.settings);
    if (editor.page2) editor.page2 = show_on_page_2(editor.settings);
    keep_as_is(editor);
    if (lines) {
        // The open descriptor goes along with the lines; without `lines` it is closed on return.
        file.fd = std::move(fd);
        *lines = std::move(file);
    }
    return {};
}

ReadStatus read_config(Editor& editor, const std::string& entered, const LineSink& on_line,
                       const std::function<std::string()>& ask_again, files::Failure* failure) {
    EditorSettings& settings = editor.settings;
    settings.config_path = entered;
    settings.fresh = false;
    // Reads straight into the editor's settings, so lines taken before a read error stay in
    // effect.
    const ReadStatus status = read_config_file(entered, settings, on_line, failure);
    // The answer is only stored as the path; the caller has to start another read for it.
    if (status == ReadStatus::not_found && ask_again) settings.config_path = ask_again();
    editor.page1 = show_on_page_1(settings);
    return status;
}

bool write_config(Editor& editor, const std::function<std::string(const std::string& offered)>& ask_name,
                  files::Failure* failure) {
    EditorSettings& settings = editor.settings;
    if (!editor.page2) editor.page2 = show_on_page_2(settings);
    capture_page_2(*editor.page2, settings);
    if (settings.config_path.empty()) settings.config_path = kDefaultFileName;
    const std::string name = ask_name(settings.config_path);
    // A failed write returns before the new name and `kept` are set, so the changes still count as
    // unsaved. What page 2 gave to the settings stays.
    if (!files::replace_file(name, render_config(settings), failure)) return false;
    settings.config_path = name;
    keep_as_is(editor);
    return true;
}

bool has_changes(const Editor& editor, const Page1State& page1, const std::optional<Page2State>& page2) {
    // Takes page states from the caller, so edits not yet stored in the editor count too. Without
    // a page 2 the editor's own is used, if there is one.
    return as_written(editor.settings, page1, page2 ? page2 : editor.page2) != editor.kept;
}

}  // namespace editor
