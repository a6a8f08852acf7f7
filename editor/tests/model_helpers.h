#pragma once
// Small helpers shared by the editor's tests, with or without windows.
#include <array>
#include <initializer_list>
#include <string>

#include "editor/archivers.h"

namespace editor {

// The archivers of `codes` set, every other one clear: by archiver_index, as the model and
// page 2 hold them.
inline std::array<bool, kArchiverCount> archiver_set(std::initializer_list<int> codes) {
    std::array<bool, kArchiverCount> set{};
    for (int code : codes) set[archiver_index(code)] = true;
    return set;
}

// Whether the written file holds the line, ending with CR LF or with the extra line feed.
inline bool has_line(const std::string& file, const std::string& line) {
    return file.find("\n" + line + "\r\n") != std::string::npos ||
           file.find("\n" + line + "\n\r\n") != std::string::npos;
}

}  // namespace editor
