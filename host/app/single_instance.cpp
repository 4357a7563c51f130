#include "host/app/single_instance.hpp"

#include <glib.h>

#include <memory>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace drelko::host {

namespace {

// Hex digits of the folder's hash in the id: a clash needs two folders of one player to agree
// on 48 bits.
constexpr std::size_t kHashDigits = 12;

// The folder as one spelling: absolute, with links and "." and ".." resolved as far as it
// exists.
std::filesystem::path sameSpelling(const std::filesystem::path& folder) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    if (error) return folder.lexically_normal();
    auto canonical = std::filesystem::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal();
    // "a/b/" and "a/b" are one folder.
    if (!canonical.has_filename() && canonical.has_parent_path())
        canonical = canonical.parent_path();
    return canonical;
}

}  // namespace

std::string applicationIdFor(std::string_view baseId, const std::filesystem::path& dataFolder,
                             const std::filesystem::path& usualFolder) {
    const auto folder = sameSpelling(dataFolder);
    if (folder == sameSpelling(usualFolder)) return std::string(baseId);
    const auto text = folder.u8string();
    const std::unique_ptr<gchar, decltype(&g_free)> digest(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()),
                                    text.size()),
        g_free);
    // An element of an application id must not start with a digit.
    return std::string(baseId) + ".data_" + std::string(digest.get(), kHashDigits);
}

#ifdef _WIN32

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A file opened with no sharing cannot be opened again until its handle closes.
    const auto path = (folder / kFileName).wstring();
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        handle_ = handle;
        state_ = State::kHeld;
    } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
        state_ = State::kHeldByOther;
    }
}

DataFolderLock::~DataFolderLock() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Close-on-exec: a program the game starts must not keep the folder locked after it ends.
    const auto path = folder / kFileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A folder that became read-only after a run still has the file, and a lock needs no
    // write access.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return;
    int locked = -1;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = State::kHeld;
        return;
    }
    if (errno == EWOULDBLOCK) state_ = State::kHeldByOther;
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace drelko::host
