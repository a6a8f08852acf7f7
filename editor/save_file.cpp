/*
 * Refuses an empty name itself, leaves the writing to files::replace_file and turns its error
 * number into a text naming the path.
 */
#include "editor/save_file.h"

#include "files/file_io.h"
#include "files/replace_file.h"

namespace editor {

WriteResult save_file(const std::string& path, std::string_view bytes) {
    if (path.empty()) return {false, "no file name given"};
    const int error = files::replace_file(path, bytes);
    if (error != 0) return {false, "cannot write " + path + ": " + files::error_text(error)};
    return {};
}

}  // namespace editor
