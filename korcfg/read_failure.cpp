#include "korcfg/read_failure.h"

#include "korwin/editor.h"

namespace korcfg {

std::string read_failure(const std::string& path, korwin::ReadStatus status, const std::string& why_not) {
    const std::string what =
        status == korwin::ReadStatus::failed ? std::string("read error") : std::string(korwin::kNotFoundMessage);
    return path + ": " + what + " (" + why_not + ")";
}

}  // namespace korcfg
