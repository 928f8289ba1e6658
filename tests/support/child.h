#pragma once

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A forked child of the test, for what the test process itself must not do: mount file systems,
// give up capabilities, become another user.
namespace Child {

// Runs body in a forked child and gives back its result: body's return value, or -1 when the child
// did not end by itself. The child shares the test's output, flushed both ways.
inline int run(const std::function<int()> &body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int result = body();
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// In the child, a mount namespace of its own whose mounts stay private: what it mounts goes with it.
inline bool ownMounts() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// For the test itself: a mount table of its own, whose mounts its children share until they make
// theirs private. A child that does not then leaves its mounts here, where the test sees them, rather
// than on the machine.
inline bool ownMountsSharedWithChildren() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_SHARED, nullptr) == 0;
}

// Whether a file system is mounted on path in the caller's mount table.
inline bool isMountPoint(const QByteArray &path) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &status) != 0)
        return false;
    return status.stx_attributes & STATX_ATTR_MOUNT_ROOT;
}

// Takes the given capabilities (CAP_CHOWN...) out of every set of the calling process: root
// without them, as in a container.
inline bool dropCapabilities(const QList<int> &capabilities) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[2] = {};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return false;
    for (const int capability : capabilities) {
        const __u32 bit = __u32(1) << (capability % 32);
        __user_cap_data_struct &set = sets[capability / 32];
        set.effective &= ~bit;
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, sets) == 0;
}

} // namespace Child
