#include "tests/support/fifo_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace testsupport {

FifoGuard::FifoGuard(std::string path, std::chrono::milliseconds patience) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed for " << path_;
    watch_ = std::thread([this, patience] {
        std::unique_lock lock(mutex_);
        if (done_.wait_for(lock, patience, [this] { return finished_; })) return;
        released_ = true;
        // A writer that comes and goes: a reader waiting in open() gets in, then reads the end.
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
    });
}

bool FifoGuard::reader_was_stuck() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    if (watch_.joinable()) watch_.join();
    return released_;
}

FifoGuard::~FifoGuard() { reader_was_stuck(); }

}  // namespace testsupport
