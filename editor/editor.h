#pragma once
// One run of the editor without its windows: the model, what the pages show, and the events
// that move values between them. The window layer copies page states in and out of its
// controls around each event and supplies the dialogs as callbacks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/config_reader.h"
#include "editor/editor_settings.h"
#include "editor/pages.h"
#include "files/failure.h"

namespace editor {

inline constexpr std::string_view kOpenPrompt = "Enter full path + filename of Korvant.Cfg";
inline constexpr std::string_view kOpenTitle = "Open File";
inline constexpr std::string_view kNotFoundMessage = "No such file found";
inline constexpr std::string_view kNotFoundTitle = "STOP";
inline constexpr std::string_view kSavePrompt = "Save Korvant config file as:";
inline constexpr std::string_view kSaveTitle = "Save";

struct Editor {
    EditorSettings settings;
    Page1State page1;
    std::optional<Page2State> page2;  // made on the first display of page 2, then only kept
};

// Program start: page 1 is created.
Editor start_editor();

// Next Page: page 1 goes into the model; on the first display of the run page 2 is made from it.
void next_page(Editor& editor);

// What Write Config writes of the model, without windows or a name: page 1's texts go in as Next
// Page takes them (an empty name takes its default). korcfg convert writes this.
std::string converted_config(Editor& editor);

// Read Config once its prompt is answered (`entered` is empty after Cancel). When the file is
// not found, `ask_again` shows kNotFoundMessage and the prompt again and gives the answer, which
// is only stored. Whatever the outcome, page 1 then shows the model. `failure`, if given, gets
// read_config_file's reason when not all was read.
ReadStatus read_config(Editor& editor, const std::string& entered, const LineSink& on_line,
                       const std::function<std::string()>& ask_again, files::Failure* failure = nullptr);

// Write Config: page 2 goes into the model while no file has been read; `ask_name` shows the save
// prompt with the name offered and gives the answer (empty after Cancel, which writes nothing).
// The whole file is written under that name, replacing one there as files::replace_file does;
// false, with `failure` saying why, when it is not.
bool write_config(Editor& editor, const std::function<std::string(const std::string& offered)>& ask_name,
                  files::Failure* failure);

}  // namespace editor
