#pragma once
// korcfg check and the list window, line by line: what the editor's reader makes of each line of a file, and where
// that may not be what the line seems to say.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config_reader.h"
#include "editor/editor_settings.h"

namespace editor {

enum class Severity { note, warning };

struct Finding {
    Severity severity;
    std::string setting;  // the member of korcfg show that it is about; empty for none
    std::string text;     // UTF-8
};

// One file's lines, taken one after another.
struct FileCheck {
    EditorSettings settings;                         // as the editor holds them after the lines so far
    std::map<std::string_view, std::size_t> set_on;  // by member: the last line that set it
    std::size_t line = 0;                            // the number of the last line taken
    std::vector<StepReport> steps;                   // kept between lines to spare allocations
};

// What the next line of the file does, and its traps, in the order they arise.
std::vector<Finding> check_line(FileCheck& file, std::string_view line);

// The next line taken as check_line takes it, without telling anything: the state it leaves is the same.
void take_line(FileCheck& file, std::string_view line);

}  // namespace editor
