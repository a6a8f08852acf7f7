#pragma once
// The Windows layout of the configuration file, made from the model alone.
#include <string>

#include "editor/editor_settings.h"

namespace editor {

// The complete file: code page 437 bytes, CR LF line ends and the extra lone line feeds.
std::string render_config(const EditorSettings& settings);

}  // namespace editor
