#pragma once
// The comment pass over the ZIP archives of the current directory.
#include <cstddef>
#include <string>

#include "ztag/output.h"

namespace ztag {

enum ExitCode : int {
    kExitDone = 0,            // also after the usage text
    kExitCannotUse = 1,       // the comment file, an archive or ZTAG_JOBS cannot be used; the pass stops
    kExitArchiverFailed = 2,  // the archiver failed on some archive; the others were done
    kExitCannotWrite = 3,     // ztag's own output could not be written; the pass stopped
};

struct PassSettings {
    std::string comment_file;  // used as given
    std::string archiver;      // program run as `archiver -z ARCHIVE`
    std::size_t jobs = 1;      // archivers run at once
};

struct PassEnd {
    ExitCode exit = kExitDone;
    int signal = 0;  // the stop signal that ended the pass early, when one came
};

// Lists each archive and comments those that do not already end with the comment, running up
// to `settings.jobs` archivers at once. Each " --> Added" line is out before its archiver
// starts; each failure is reported when its archiver ends. The pass stops early, waiting for
// the archivers that run, at an archive that cannot be opened, at a stop signal, and when its
// output cannot be written (see `out.error`).
PassEnd run_pass(const PassSettings& settings, Output& out);

}  // namespace ztag
