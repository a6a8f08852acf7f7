#pragma once
// What korcfg says of a file it could not read, for every command that reads one.
#include <string>

#include "editor/config_reader.h"
#include "files/failure.h"

namespace korcfg {

// "FILE: No such file found (REASON)" or "FILE: read error (REASON)"; `status` is not `read`.
std::string read_failure(const std::string& path, editor::ReadStatus status, const files::Failure& failure);

}  // namespace korcfg
