#pragma once
// korcfg check, line by line: the editor's findings, which its list window shows too.
#include "editor/line_check.h"

namespace korcfg {

using editor::check_line;
using editor::FileCheck;
using editor::Finding;
using editor::Severity;

}  // namespace korcfg
