/*
 * Puts a failed read into one line of text: the path, what went wrong, and the system's reason in
 * brackets.
 */
#include "korcfg/read_failure.h"

#include "editor/editor.h"

namespace korcfg {

std::string read_failure(const std::string& path, editor::ReadStatus status, const files::Failure& failure) {
    // Any status but failed gets the not-found text, so an empty or locked file is worded that way
    // too.
    const std::string what =
        status == editor::ReadStatus::failed ? std::string("read error") : std::string(editor::kNotFoundMessage);
    return path + ": " + what + " (" + files::error_text(failure.error) + ")";
}

}  // namespace korcfg
