#pragma once
// Where korcfg reads a configuration file from: a file named, or standard input for "-".
#include <string>
#include <string_view>

#include "editor/config_reader.h"
#include "editor/editor.h"
#include "files/failure.h"

namespace korcfg {

// The operand that names standard input or standard output.
inline constexpr std::string_view kStandardStream = "-";

// read_config_file, but "-" reads standard input to its end, whatever it is (a file, a pipe, a
// terminal): the user chose it, so it is not held to a regular file as a name is.
editor::ReadStatus read_input(const std::string& path, editor::EditorSettings& settings,
                              const editor::LineSink& on_line, files::Failure& failure);

// The editor's Read Config of `path` through read_input.
editor::ReadStatus read_into_editor(editor::Editor& editor, const std::string& path, files::Failure& failure);

}  // namespace korcfg
