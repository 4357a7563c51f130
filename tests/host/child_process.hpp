#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace drelko::testing {

// Exit status of a child that could not give up root's rights.
inline constexpr int kCannotDropRoot = 77;

// Runs `body` in a forked copy of this process and returns its exit status, or -1 when it did
// not exit normally. The child reports through its status only and never returns into the test
// framework.
inline int runInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// File permissions do not bind root. Becomes the unprivileged user "nobody" (65534) when running
// as root, so that a read-only folder is read-only for this process. Returns false when that
// is refused.
inline bool dropRoot() {
    if (geteuid() != 0) return true;
    constexpr gid_t kNobodyGroup = 65534;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobodyGroup) == 0 && setuid(kNobody) == 0 &&
           geteuid() == kNobody;
}

}  // namespace drelko::testing
