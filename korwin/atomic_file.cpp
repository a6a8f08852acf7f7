#include "korwin/atomic_file.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "config/new_file.h"

namespace korwin {

WriteResult write_file_atomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) return {false, "no file name given"};
    std::string target = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) target = resolved.string();
    }
    // Renaming over a device, a pipe or a directory would put a plain file in its place.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode))
        return {false, "cannot write " + path + ": not a plain file"};

    config::NewFile file;
    if (config::new_file_save(file, target, bytes, config::new_file_replace) != config::NewFileStatus::ok)
        return {false, "cannot write " + path + ": " + std::strerror(file.error)};
    return {};
}

}  // namespace korwin
