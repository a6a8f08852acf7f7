#pragma once
// The comment pass over the ZIP archives of the current directory.
#include <cstdio>
#include <string>

namespace ztag {

enum ExitCode : int {
    kExitDone = 0,             // also after the usage text
    kExitCannotUse = 1,      // the comment file or an archive cannot be used; the pass stops
    kExitArchiverFailed = 2,  // the archiver failed on some archive; the others were done
};

struct PassSettings {
    std::string comment_file;  // used as given
    std::string archiver;      // program run as `archiver -z ARCHIVE`
};

// Lists each archive and comments those that do not already end with the comment.
// Writes its lines to `out`, flushed before every archiver run so that the archiver's error
// messages, on our standard error, follow the line of their archive.
ExitCode run_pass(const PassSettings& settings, std::FILE* out);

}  // namespace ztag
