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
#include "editor/line_file.h"
#include "editor/pages.h"
#include "files/failure.h"

namespace editor {

inline constexpr std::string_view kOpenPrompt = "Enter full path + filename of Korvant.Cfg";
inline constexpr std::string_view kOpenTitle = "Open File";
inline constexpr std::string_view kNotFoundMessage = "No such file found";
inline constexpr std::string_view kNotFoundTitle = "STOP";
inline constexpr std::string_view kSavePrompt = "Save Korvant config file as:";
inline constexpr std::string_view kSaveTitle = "Save";
inline constexpr std::string_view kSaveChangesQuestion = "Save changes?";
inline constexpr std::string_view kDefaultFileName = "KORVANT.CFG";

struct Editor {
    EditorSettings settings;
    Page1State page1;
    std::optional<Page2State> page2;  // made on the first display of page 2
    // What a file written now would hold, as of start-up or the last read or write: what the
    // pages show differs from it when there are changes to lose.
    EditorSettings kept;
};

// Program start: page 1 is created. The name offered is KORVANT.CFG in `directory`.
Editor start_editor(const std::string& directory = {});

// Next Page: page 1 goes into the model; on the first display of the run page 2 is made from it.
void next_page(Editor& editor);

enum class ReadOutcome {
    read,
    not_found,    // missing or empty
    cannot_read,  // there, but not a regular file, not readable, or failing part way
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::read;
    std::string reason;  // cannot_read: why, in the system's words
};

// Read Config of `name`. Only a file read whole changes anything: then the model holds what it
// said, both pages show the model, the name is the one offered from then on, and `lines` (if
// given) gets the file's lines. Otherwise the editor and `lines` stay as they were.
ReadResult read_config(Editor& editor, const std::string& name, LineFile* lines = nullptr);

// What Write Config writes of the model, without windows or a name: page 1's texts go in as Next
// Page takes them (an empty name takes its default). korcfg convert writes this.
std::string converted_config(Editor& editor);

// Read Config as korcfg takes it, file after file: `entered` read into the model as far as it can
// be; `ask_again`, when given and the file is not found, gives a name that is only stored. Page 1
// then shows the model. `failure`, if given, gets read_config_file's reason when not all was read.
ReadStatus read_config(Editor& editor, const std::string& entered, const LineSink& on_line,
                       const std::function<std::string()>& ask_again, files::Failure* failure = nullptr);

// Write Config: page 2 goes into the model; `ask_name` shows the save prompt with the name
// offered and gives the answer (empty after Cancel, which writes nothing). The whole file is
// written under that name, replacing one there as files::replace_file does, and that name is
// offered from then on; false, with `failure` saying why, when it is not.
bool write_config(Editor& editor, const std::function<std::string(const std::string& offered)>& ask_name,
                  files::Failure* failure);

// Whether the pages, showing `page1` and `page2` (page 2 not yet made: nothing), hold settings
// that differ from the file last read or written (or from start-up).
bool has_changes(const Editor& editor, const Page1State& page1, const std::optional<Page2State>& page2);

}  // namespace editor
