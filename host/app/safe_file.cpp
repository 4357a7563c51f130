#include "host/app/safe_file.hpp"

#include <glib.h>

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <fstream>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/utf8_path.hpp"

namespace drelko::host {

namespace {

#ifndef _WIN32

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }

  private:
    int fd_;
};

// The platform seam. O_NOFOLLOW refuses a link at the last step; O_NONBLOCK makes opening a pipe
// with no writer return at once instead of waiting forever (it changes nothing for a regular file).
std::optional<std::vector<std::byte>> readRegular(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return std::nullopt;
    }
    // The file may grow between the size check and the read: one byte of room tells.
    std::vector<std::byte> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

#else

// Windows has no pipes at plain file names; links are refused by looking before opening.
std::optional<std::vector<std::byte>> readRegular(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::byte> bytes(maxBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::nullopt;
    const auto filled = static_cast<std::size_t>(in.gcount());
    if (filled > maxBytes) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

#endif

}  // namespace

std::optional<std::vector<std::byte>> readRegularFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) {
    try {
        return readRegular(path, maxBytes);
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory for the buffer
    }
}

bool replaceFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    // GLib creates the new file with O_EXCL under a random name beside `path` and renames it
    // over; on failure it removes that file.
    GError* error = nullptr;
    const bool written = g_file_set_contents_full(
        platform::utf8Text(path).c_str(), reinterpret_cast<const gchar*>(bytes.data()),
        static_cast<gssize>(bytes.size()), G_FILE_SET_CONTENTS_CONSISTENT, 0644, &error);
    if (error != nullptr) g_error_free(error);
    return written;
}

}  // namespace drelko::host
