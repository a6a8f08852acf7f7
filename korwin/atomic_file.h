#pragma once
// Saving a configuration file so that a failure leaves the old file or nothing, never a part.
#include <string>
#include <string_view>

namespace korwin {

struct WriteResult {
    bool ok = true;
    std::string error;  // why nothing was written, with the name and the system's reason
};

// The whole of `bytes` under `path`, replacing a file there and keeping its permissions. Through
// a symbolic link the file it names is replaced and the link stays. A name that is empty or
// that holds anything but a plain file is refused.
WriteResult write_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace korwin
