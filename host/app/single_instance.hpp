#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace drelko::host {

// One copy of the game per data folder. Each copy holds the player's whole profile in memory
// and writes it whole, so a second copy on the same folder would overwrite the first one's
// counts with its own. Two guards keep it at one: the desktop's application uniqueness (a second
// launch raises the running window and leaves), and, where that cannot work (no session bus),
// an exclusive lock on a file in the folder.

// The application id for a copy of the game on `dataFolder`: `baseId` on the player's
// `usualFolder`, else `baseId` with a short hash of the folder, so that copies on different
// folders run side by side while two on the same folder, however it is spelt, meet.
std::string applicationIdFor(std::string_view baseId, const std::filesystem::path& dataFolder,
                             const std::filesystem::path& usualFolder);

// An exclusive hold on a data folder, given up when the object ends or the process does.
class DataFolderLock {
  public:
    static constexpr std::string_view kFileName = "running.lock";

    enum class State {
        kHeld,         // this copy is the folder's one writer
        kHeldByOther,  // another copy runs on the folder
        kUnavailable,  // no lock could be made (a read-only folder): nobody can write there
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }

  private:
    State state_ = State::kUnavailable;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace drelko::host
