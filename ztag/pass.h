#pragma once
// The comment pass over the ZIP archives of the current directory.
#include <cstddef>
#include <string>

#include "ztag/output.h"

namespace ztag {

enum ExitCode : int {
    kExitDone = 0,         // also after the usage text
    kExitCannotUse = 1,    // the comment file, an archive or ZTAG_JOBS cannot be used; the pass stops
    kExitProblems = 2,     // some archive could not be commented (the others were done), or the pass
                           // could not start: the archiver cannot run, another pass works here
    kExitCannotWrite = 3,  // ztag's own output could not be written; the pass stopped
};

struct PassSettings {
    std::string comment_file;  // used as given
    std::string archiver;      // program run as `archiver -z ARCHIVE`; empty: ztag writes the comments
    std::size_t jobs = 1;      // archivers run at once
};

struct PassEnd {
    ExitCode exit = kExitDone;
    int signal = 0;  // the stop signal that ended the pass early, when one came
};

// Lists each archive on `out` and comments those that do not already end with the comment:
// itself, in place, or running up to `settings.jobs` archivers at once. Each " --> Added" line
// is out before its archive is written; problems go to `err` when they are known, and a pass that
// found archives ends with a summary there. The pass stops early (the archives under way
// finished first) at an archive that cannot be opened, at a stop signal, and when its output
// cannot be written (see `out.error`).
PassEnd run_pass(const PassSettings& settings, Output& out, Output& err);

}  // namespace ztag
