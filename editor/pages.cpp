/*
 * Moves the editor's choices between the page states and the one model, EditorSettings. Page 1
 * transfers its values whole in both directions, but page 2 first shows a mix of defaults and
 * model.
 */
#include "editor/pages.h"

#include "editor/archivers.h"

namespace editor {

void capture_page_1(const Page1State& page, EditorSettings& settings) {
    for (std::size_t i = 0; i < kFlagCount; ++i) settings.*kFlags[i].member = page.checked[i];
    // Only a text with no characters at all takes the default; blanks are a name.
    settings.log_path = page.log_file.empty() ? std::string(kDefaultLogPath) : page.log_file;
    settings.comment_path = page.comment_file.empty() ? std::string(kDefaultCommentPath) : page.comment_file;
}

Page2State show_on_page_2(const EditorSettings& settings) {
    Page2State page;
    if (settings.fresh) {
        for (int code : {kPkzip2, kPkzip1, kArj, kLha}) page.checked[archiver_index(code)] = true;
    }
    // A format the model converts shows as checked even when it is not one of the four a fresh run
    // starts with.
    for (std::size_t i = 0; i < kArchiverCount; ++i) page.checked[i] = page.checked[i] || settings.convert[i];
    if (is_archiver_code(settings.archiver)) page.selected = settings.archiver;
    return page;
}

Page1State show_on_page_1(const EditorSettings& settings) {
    Page1State page;
    for (std::size_t i = 0; i < kFlagCount; ++i) page.checked[i] = settings.*kFlags[i].member;
    page.log_file = settings.log_path;
    page.comment_file = settings.comment_path;
    return page;
}

void capture_page_2(const Page2State& page, EditorSettings& settings) {
    // With no button selected (0) the model keeps the archiver it has.
    if (is_archiver_code(page.selected)) settings.archiver = page.selected;
    settings.convert = page.checked;
}

}  // namespace editor
