#pragma once
// Faults for a writer inside the test process, each for the life of one object.

#include <sys/resource.h>

namespace testsupport {

// Writes to files fail as on a disk with `room` bytes left: the file size limit is `room`. SIGXFSZ
// is left as it is: code under test that does not turn a write past the limit into an error
// (EFBIG) itself ends the test process.
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
};

// Permission bits and ownership hold for this thread even when it runs as root: the capabilities
// that override them or give files away leave its effective set, and come back afterwards.
class PermissionsHold {
public:
    PermissionsHold();
    ~PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    unsigned old_effective_ = 0;  // the first word of the effective set
    bool changed_ = false;
};

}  // namespace testsupport
