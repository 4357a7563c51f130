#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace drelko::testing {

// Read-only media for a test that runs as root, whom file permissions do not stop: the file
// system's immutable flag (chattr +i) refuses every change to a file, and every new name in a
// folder, to root as well. Set on construction, cleared when the object ends. Setting it needs
// the CAP_LINUX_IMMUTABLE capability and a file system that keeps the flag; `ok` says whether
// it took.
class ImmutableFlag {
  public:
    explicit ImmutableFlag(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        ok_ = fd_ >= 0 && change(true);
    }
    ~ImmutableFlag() {
        if (ok_) change(false);
        if (fd_ >= 0) ::close(fd_);
    }
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    bool ok() const { return ok_; }

  private:
    bool change(bool on) {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_;
    bool ok_ = false;
};

}  // namespace drelko::testing
