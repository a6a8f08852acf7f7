#pragma once
// Writing a whole file where one may stand already, as an editor saves: the file keeps what
// makes it that file, and a failure leaves the old content or nothing, never a part.
#include <string>
#include <string_view>

#include "files/failure.h"

namespace files {

// Makes `bytes` the content of the file at `path`; false, with `failure` saying why, when it
// cannot (kNoName for an empty name). Through symbolic links the file they name is written; a
// link that leads nowhere, and anything but a regular file, is refused.
//
// A new file is made as new_file_open makes it. An existing one must be one the process may open
// for writing (its own protection holds, not only the directory's). It is replaced in one step by
// a new file that takes over its permissions and its owner and group; where the process may not
// give the new file that owner or group, or the file has other names (hard links), it is written
// in place instead: the old content is kept aside until the new one is on disk, and put back on
// a failure.
bool replace_file(const std::string& path, std::string_view bytes, Failure* failure);

}  // namespace files
