/*
 * Words a Failure as one line of text, and gives functions a short way to record one and return
 * false.
 */
#include "files/failure.h"

#include <cstring>

namespace files {

// Own codes and errno values share one int, so an own code must differ from the errno values; the
// rest goes to strerror.
std::string error_text(int error) {
    switch (error) {
    case kNotRegularFile: return "not a regular file";
    case kDanglingLink: return "not writing through a dangling symbolic link";
    case kNoName: return "no file name given";
    case kEmptyFile: return "empty";
    case kBusy: return "another program is writing it";
    case kBadJournal: return "not a whole journal of this suite";
    default: return std::strerror(error);
    }
}

// Joins action, path, aside and reason, as in "cannot write a.cfg: journal a.jnl: Permission
// denied". Without a name there is no path to show, so the reason stands alone.
std::string failure_text(const Failure& failure) {
    const std::string reason = error_text(failure.error);
    if (failure.error == kNoName) return reason;
    std::string text = (failure.step == Step::read ? "cannot read " : "cannot write ") + failure.path;
    if (!failure.aside.empty()) {
        switch (failure.step) {
        case Step::journal: text += ": journal " + failure.aside; break;
        case Step::temporary: text += ": temporary file " + failure.aside; break;
        case Step::recover: text += ": putting back the old content from the journal " + failure.aside; break;
        default: text += ": " + failure.aside; break;
        }
    }
    return text + ": " + reason;
}

// A null failure means that the caller does not want the reason.
bool fail(Failure* failure, Step step, int error, const std::string& path, const std::string& aside) {
    if (failure != nullptr) *failure = Failure{error, step, path, aside};
    return false;
}

}  // namespace files
