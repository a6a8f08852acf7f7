#pragma once
// Saving a configuration file so that a failure leaves the old file or nothing, never a part.
#include <string>
#include <string_view>

namespace editor {

struct WriteResult {
    bool ok = true;
    std::string error;  // why nothing was written, with the name and the reason
};

// The whole of `bytes` under `path`, replacing a file there as files::replace_file does: the
// file keeps its permissions, owner and group and its other names; through a symbolic link the
// file it names is written. An empty name, a link that leads nowhere and anything but a regular
// file are refused, as is a file the process may not open for writing.
WriteResult save_file(const std::string& path, std::string_view bytes);

}  // namespace editor
