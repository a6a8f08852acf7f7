#pragma once
// A FIFO for tests of readers that must never wait on one. Should a reader still wait on it
// after a while, the guard opens the other end, which lets the reader go on (to the end of an
// empty FIFO), and the test can tell that it had to: a regression fails instead of hanging.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    const std::string& path() const { return path_; }
    // Ends the watch; true when a reader had to be let go.
    bool reader_was_stuck();

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool released_ = false;
    std::thread watch_;
};

}  // namespace testsupport
