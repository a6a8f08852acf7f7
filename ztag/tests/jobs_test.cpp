// Archivers side by side: how many run at once, and fake archivers that record when they start
// and end; nothing here is timed.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "ztag/jobs.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using testsupport::read_file;
using testsupport::write_file;
using ztagtest::lines_of;
using ztagtest::Ztag;

// The archives in the order ztag listed them with " --> Added".
std::vector<std::string> added_in_order(const std::string& out) {
    std::vector<std::string> names;
    for (const std::string& line : lines_of(out)) {
        const auto at = line.find(" --> Added ");
        if (at != std::string::npos) names.push_back(line.substr(2, at - 2));
    }
    return names;
}

// A path quoted for the shell scripts below (the test's paths hold no quote).
std::string quoted(const std::string& path) {
    std::string text = "'";
    text += path;
    return text += "'";
}

std::vector<std::string> zip_names_in_directory_order(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    // cppcheck-suppress readdirCalled
    for (const dirent* entry; dir != nullptr && (entry = readdir(dir)) != nullptr;)
        if (std::string_view(entry->d_name).ends_with(".zip")) names.emplace_back(entry->d_name);
    if (dir != nullptr) closedir(dir);
    return names;
}

TEST(JobCount, WholeNumbersFromOneUpOrTheProcessors) {
    std::size_t jobs = 0;
    EXPECT_TRUE(ztag::job_count("3", jobs));
    EXPECT_EQ(jobs, 3u);
    EXPECT_TRUE(ztag::job_count("1", jobs));
    EXPECT_EQ(jobs, 1u);
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        jobs = 0;
        EXPECT_TRUE(ztag::job_count(unset, jobs));
        EXPECT_GE(jobs, 1u);
    }
    for (const char* bad : {"0", "-2", "x", "2 ", "0x2", "18446744073709551616"}) {
        jobs = 7;
        EXPECT_FALSE(ztag::job_count(bad, jobs)) << bad;
        EXPECT_EQ(jobs, 7u) << bad;
    }
}

class Jobs : public Ztag {
protected:
    // Records "start ARCHIVE ADDED" (ADDED: whether ztag's line for it was out) and "end ARCHIVE"
    // in the log. Each waits until `wanted` archivers are running, or until all `archives` have
    // started; a bounded wait, for a ztag that would never run that many.
    std::string recording_archiver(std::size_t wanted, std::size_t archives) const {
        const std::string log = quoted(tools.file("log"));
        std::string script = "count() { grep -c \"^$1\" " + log + "; }\n";
        script += "echo \"start $2 $(grep -c \"  $2 --> Added\" " + quoted(tools.file("out")) + ")\" >> " + log + "\n";
        script += "n=0\n";
        script += "while [ $(( $(count start) - $(count end) )) -lt " + std::to_string(wanted) + " ]";
        script += " && [ $(count start) -lt " + std::to_string(archives) + " ]";
        script += " && [ $n -lt 500 ]; do sleep 0.02; n=$((n + 1)); done\n";
        script += "echo \"end $2\" >> " + log;
        return fake_archiver(script);
    }

    // ztag with its output in tools/out, where the archivers can look.
    testsupport::ProcessResult run_to_file(const std::vector<std::string>& env) const {
        return testsupport::run_process(
            {"sh", "-c", "\"$0\" c.txt > " + quoted(tools.file("out")), testsupport::bin_path("ztag")},
            {.cwd = dir.path(), .env = env, .unset = {"ZTAG_JOBS"}, .timeout_ms = 60000});
    }
};

TEST_F(Jobs, UpToTheJobCountRunAtOnceAndNeverMore) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    const struct {
        const char* setting;
        std::size_t jobs;
    } cases[] = {
        {"1", 1},
        {"2", 2},
        {"3", 3},
        {"", static_cast<std::size_t>(std::max(online, 1L))},
    };
    constexpr std::size_t kArchives = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("ZTAG_JOBS=") + c.setting);
        for (const auto& entry : testsupport::names_in(dir.path())) std::remove(dir.file(entry).c_str());
        std::remove(tools.file("log").c_str());
        write_file(dir.file("c.txt"), "comment text\n");
        for (std::size_t i = 0; i < kArchives; ++i) ztagtest::put_archive(dir, std::to_string(i) + ".zip");
        const std::size_t expected = std::min(c.jobs, kArchives);
        const std::string archiver = recording_archiver(expected, kArchives);

        const auto r = run_to_file({"ZTAG_ARCHIVER=" + archiver, std::string("ZTAG_JOBS=") + c.setting});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::size_t running = 0, most = 0;
        std::vector<std::string> started;
        const std::vector<std::string> log = lines_of(read_file(tools.file("log")));
        for (const std::string& line : log) {
            std::istringstream fields(line);
            std::string what, archive, added;
            fields >> what >> archive >> added;
            if (what == "start") {
                started.push_back(archive);
                EXPECT_EQ(added, "1") << archive << ": its line was not out when its archiver started";
                most = std::max(most, ++running);
            } else {
                --running;
            }
        }
        EXPECT_EQ(most, expected) << read_file(tools.file("log"));
        EXPECT_EQ(log.size(), 2 * kArchives);
        // Listed in the directory's order; started in that order too, though each logs its start
        // a moment later and so they may log it out of order.
        const std::vector<std::string> added = added_in_order(read_file(tools.file("out")));
        EXPECT_EQ(added, zip_names_in_directory_order(dir.path()));
        std::vector<std::string> sorted = added;
        std::sort(sorted.begin(), sorted.end());
        std::sort(started.begin(), started.end());
        EXPECT_EQ(started, sorted);
    }
}

// The pass stops at an archive it cannot open; what runs is waited for, then the message.
TEST_F(Jobs, ArchiveThatCannotBeOpenedStopsTheListingAfterTheRunningEnd) {
    write_file(dir.file("c.txt"), "comment text\n");
    for (const std::string name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip", "closed.zip"})
        ztagtest::put_archive(dir, name);
    chmod(dir.file("closed.zip").c_str(), 0);
    const std::string log = quoted(tools.file("log"));
    const std::string archiver =
        fake_archiver("echo \"start $2\" >> " + log + "\nsleep 0.3\necho \"end $2\" >> " + log + "\nexit 1");
    const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=" + archiver, "ZTAG_JOBS=3"}, testsupport::without_root_override);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(r.out.ends_with("\nProblems opening closed.zip\n")) << r.out;
    const std::vector<std::string> started = added_in_order(r.out);
    std::size_t starts = 0, ends = 0;
    for (const std::string& line : lines_of(read_file(tools.file("log"))))
        (line.starts_with("start") ? starts : ends)++;
    EXPECT_EQ(starts, started.size());
    EXPECT_EQ(ends, started.size()) << "an archiver was still running when ztag ended";
    for (const std::string& archive : started)
        EXPECT_NE(r.err.find("\n  Problems running " + archiver + " on " + archive + ": exit code 1"),
                  std::string::npos)
            << r.err;
}

std::string numbered(int i) {
    std::string name = "a";
    name += std::to_string(i);
    return name += ".zip";
}

// ZTAG_JOBS above what the descriptors allow is lowered, with one line; nothing fails for want of
// a descriptor, with zip or with ztag's own writer.
TEST_F(Jobs, JobsAreBoundedByTheDescriptorsTheProcessMayOpen) {
    write_file(dir.file("c.txt"), "comment text\n");
    constexpr int kArchives = 120;
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"ZTAG_ARCHIVER=zip", "ZTAG_JOBS=1000"}, {"ZTAG_JOBS=1000"}}) {
        SCOPED_TRACE(env.front());
        for (const auto& name : testsupport::names_in(dir.path()))
            if (name != "c.txt") std::remove(dir.file(name).c_str());
        for (int i = 0; i < kArchives; ++i) ztagtest::put_archive(dir, numbered(i));
        const auto r =
            testsupport::run_process({"sh", "-c", "ulimit -n 64 && exec \"$0\" c.txt", testsupport::bin_path("ztag")},
                                     {.cwd = dir.path(), .env = env, .timeout_ms = 120000});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::string> lines = lines_of(r.err);
        const bool with_zip = env.front() == "ZTAG_ARCHIVER=zip";
        ASSERT_EQ(lines.size(), with_zip ? 2u : 1u) << r.err;
        if (with_zip) {
            EXPECT_TRUE(lines.front().starts_with("ztag: ZTAG_JOBS lowered to ")) << r.err;
            const std::size_t lowered = std::stoul(lines.front().substr(27));
            EXPECT_GE(lowered, 1u);
            EXPECT_LE(lowered, 32u);
        }
        std::string summary = "ztag: ";
        summary += std::to_string(kArchives);
        summary += " commented, 0 already carrying the comment, 0 failed";
        EXPECT_EQ(lines.back(), summary);
        for (int i = 0; i < kArchives; ++i)
            EXPECT_EQ(ztagtest::zip_comment(dir.file(numbered(i))), "comment text") << i;
    }
}

// An archiver that is a wrapper script: a stop signal reaches what it started too, so nothing
// goes on changing archives after ztag has ended; a hang-up reaches them as SIGTERM, on which zip
// cleans up. ztag ends by the signal it got.
TEST_F(Jobs, StopSignalsReachTheWholeArchiverAndHangUpGoesOnAsTerm) {
    write_file(dir.file("c.txt"), "comment text\n");
    ztagtest::put_archive(dir, "a.zip");
    const std::string log = quoted(tools.file("log"));
    const std::string inner = tools.file("inner");
    std::string inner_script = "#!/bin/sh\n";
    inner_script += "trap 'echo \"inner got TERM\" >> " + log + "; exit 1' TERM\n";
    inner_script += "trap 'echo \"inner got HUP\" >> " + log + "; exit 1' HUP\n";
    inner_script += "echo \"inner $$\" >> " + log + "\n";
    inner_script += "i=0; while [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done\n";
    inner_script += "echo 'inner finished' >> " + log + "\n";
    write_file(inner, inner_script);
    chmod(inner.c_str(), 0755);
    // The wrapper waits for the inner archiver without passing anything on, as many scripts do.
    std::string wrapper_script = "'" + inner + "' \"$@\"\n";
    wrapper_script += "echo 'wrapper finished' >> " + log;
    const std::string wrapper = fake_archiver(wrapper_script);
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::remove(tools.file("log").c_str());
        std::string script = "\"$0\" c.txt & ztag=$!\n";
        script += "i=0; while ! grep -q '^inner' " + log +
                  " 2>/dev/null && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n";
        script += "kill -" + std::to_string(signal) + " $ztag; wait $ztag; echo \"ztag ended $?\" >> " + log;
        testsupport::run_process({"sh", "-c", script, testsupport::bin_path("ztag")},
                                 {.cwd = dir.path(), .env = {"ZTAG_ARCHIVER=" + wrapper}, .timeout_ms = 60000});
        const std::string text = read_file(tools.file("log"));
        EXPECT_NE(text.find("inner got TERM"), std::string::npos) << text;
        EXPECT_EQ(text.find("inner got HUP"), std::string::npos) << text;
        EXPECT_NE(text.find("ztag ended " + std::to_string(128 + signal)), std::string::npos) << text;
        EXPECT_EQ(text.find("inner finished"), std::string::npos) << text;
        // The inner archiver is gone when ztag has ended.
        std::istringstream lines(text);
        for (std::string word, pid; lines >> word;) {
            if (word == "inner" && lines >> pid && std::isdigit(static_cast<unsigned char>(pid[0]))) {
                EXPECT_NE(kill(std::stoi(pid), 0), 0) << "inner archiver " << pid << " still runs";
            }
        }
    }
}

}  // namespace
