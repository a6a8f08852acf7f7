#pragma once
// The editor's model as JSON, for `korcfg show`.
#include <nlohmann/json.hpp>

#include "korwin/editor_settings.h"

namespace korcfg {

// Paths decoded from code page 437 to UTF-8; flags and convert marks as 0 or 1.
nlohmann::ordered_json settings_json(const korwin::EditorSettings& settings);

}  // namespace korcfg
