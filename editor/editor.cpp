#include "editor/editor.h"

#include "editor/config_writer.h"
#include "files/replace_file.h"

namespace editor {

Editor start_editor() { return Editor{}; }

void next_page(Editor& editor) {
    capture_page_1(editor.page1, editor.settings);
    if (!editor.page2) editor.page2 = show_on_page_2(editor.settings);
}

std::string converted_config(Editor& editor) {
    capture_page_1(editor.page1, editor.settings);
    return render_config(editor.settings);
}

ReadStatus read_config(Editor& editor, const std::string& entered, const LineSink& on_line,
                       const std::function<std::string()>& ask_again, files::Failure* failure) {
    EditorSettings& settings = editor.settings;
    settings.config_path = entered;
    settings.fresh = false;
    const ReadStatus status = read_config_file(entered, settings, on_line, failure);
    if (status == ReadStatus::not_found && ask_again) settings.config_path = ask_again();
    editor.page1 = show_on_page_1(settings);
    return status;
}

bool write_config(Editor& editor, const std::function<std::string(const std::string& offered)>& ask_name,
                  files::Failure* failure) {
    EditorSettings& settings = editor.settings;
    if (settings.fresh && editor.page2) capture_page_2(*editor.page2, settings);
    if (settings.config_path.empty()) settings.config_path = kDefaultConfigPath;
    return files::replace_file(ask_name(settings.config_path), render_config(settings), failure);
}

}  // namespace editor
