/*
 * Passes the bytes to config::replace_file and words an empty path or a nonzero error number as a
 * message in the WriteResult.
 */
#include "korwin/atomic_file.h"

#include "config/file_io.h"
#include "config/replace_file.h"

namespace korwin {

WriteResult write_file_atomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) return {false, "no file name given"};
    const int error = config::replace_file(path, bytes);
    if (error != 0) return {false, "cannot write " + path + ": " + config::error_text(error)};
    return {};
}

}  // namespace korwin
