#pragma once
// The ztag program run on real archives in a scratch directory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace ztagtest {

class Ztag : public ::testing::Test {
protected:
    using Wrapper = std::vector<std::string> (*)(const std::vector<std::string>&);

    // `wrap`, when given, turns ztag's argv into the one to run (testsupport::without_root_override).
    testsupport::ProcessResult run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                                   Wrapper wrap = nullptr) const;

    // Every file of the directory with its bytes, to show that nothing changed.
    std::map<std::string, std::string> snapshot() const;

    // A shell script as the archiver; it gets the same arguments and standard input as zip.
    std::string fake_archiver(const std::string& body) const;

    testsupport::TempDir dir;
    testsupport::TempDir tools;  // outside the archives' directory
};

// The lines of a text (a log, ztag's output), without their LFs.
std::vector<std::string> lines_of(const std::string& text);

// The archive's line with " --> Added COMMENTFILE" in ztag's output.
bool added(const std::string& out, const std::string& archive, const std::string& comment_file);

// The archive's line without it.
bool listed_only(const std::string& out, const std::string& archive);

}  // namespace ztagtest
