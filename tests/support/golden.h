#pragma once
// Golden files: the exact bytes a writer must produce, kept beside the tests of the library that
// writes them, in <library>/tests/golden/.
#include <string>

namespace testsupport {

// The golden file `name` of the library in folder `library` ("format", "editor"), read whole.
std::string golden_file(const std::string& library, const std::string& name);

}  // namespace testsupport
