/*
 * Runs ztag as a child process in a scratch directory and reads back its listing. The archives lie
 * in dir while a fake archiver is written to tools, so snapshot() does not pick up the script;
 * added() and listed_only() then look for an archive's line in the captured output.
 */
#include "ztag/tests/program_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

namespace ztagtest {

testsupport::ProcessResult Ztag::run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                     Wrapper wrap) const {
    std::vector<std::string> argv = {testsupport::bin_path("ztag")};
    argv.insert(argv.end(), args.begin(), args.end());
    if (wrap != nullptr) argv = wrap(argv);
    // Both variables are dropped from the inherited environment, so a developer's own settings
    // cannot change a result; a test that needs them passes them in env.
    return testsupport::run_process(
        argv, {.cwd = dir.path(), .env = env, .unset = {"ZTAG_ARCHIVER", "ZTAG_JOBS"}, .timeout_ms = 20000});
}

std::map<std::string, std::string> Ztag::snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files[entry.path().filename()] =
            entry.is_regular_file() ? testsupport::read_file(entry.path()) : "<not a file>";
    return files;
}

std::string Ztag::fake_archiver(const std::string& body) const {
    // The name is fixed, so a second script in the same test replaces the first.
    std::string path = tools.file("archiver");
    testsupport::write_file(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without LF still counts, and a final LF adds no empty line: "a\n\nb\n" gives
    // "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool added(const std::string& out, const std::string& archive, const std::string& comment_file) {
    // The LF and two blanks in front keep b.zip from matching inside ab.zip.
    return out.find("\n  " + archive + " --> Added " + comment_file) != std::string::npos;
}

bool listed_only(const std::string& out, const std::string& archive) {
    const std::string line = "\n  " + archive;
    const auto at = out.find(line);
    // 11 is the length of " --> Added "; a line that ends the output passes too, as nothing is
    // left to compare.
    return at != std::string::npos && out.compare(at + line.size(), 11, " --> Added ") != 0;
}

}  // namespace ztagtest
