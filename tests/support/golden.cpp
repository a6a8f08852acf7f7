/*
 * Builds the path from the compiled-in source directory, so callers name only library and file.
 */
#include "tests/support/golden.h"

#include "tests/support/temp_dir.h"

namespace testsupport {

std::string golden_file(const std::string& library, const std::string& name) {
    return read_file(std::string(KORVANT_SOURCE_DIR) + "/" + library + "/tests/golden/" + name);
}

}  // namespace testsupport
