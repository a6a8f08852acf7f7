/*
 * Simulates a full disk and enforced permissions by changing kernel state in a constructor and
 * putting it back in the destructor. The file size limit covers the whole process, the
 * capabilities just the calling thread, so a PermissionsHold must end on the thread that made it.
 */
#include "tests/support/write_faults.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

FullDisk::FullDisk(rlim_t room) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // The hard limit stays as it was, so the destructor can raise the soft limit again without
    // privilege.
    limit.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() { setrlimit(RLIMIT_FSIZE, &old_); }

namespace {

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

// No C library wrapper without libcap; the raw calls act on the calling thread.
bool get(Capabilities& caps) { return syscall(SYS_capget, &caps.header, caps.data) == 0; }
bool set(Capabilities& caps) { return syscall(SYS_capset, &caps.header, caps.data) == 0; }

constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN);

}  // namespace

PermissionsHold::PermissionsHold() {
    Capabilities caps;
    if (!get(caps) || (caps.data[0].effective & kOverrides) == 0) return;
    old_effective_ = caps.data[0].effective;
    // The permitted set keeps these bits; that is what lets the destructor make them effective
    // again.
    caps.data[0].effective &= ~kOverrides;
    changed_ = set(caps);
}

PermissionsHold::~PermissionsHold() {
    if (!changed_) return;
    Capabilities caps;
    if (!get(caps)) return;
    caps.data[0].effective = old_effective_;
    set(caps);
}

}  // namespace testsupport
