#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_value_store.hpp"

namespace drelko::host {

struct SqliteStoreOptions {
    // How long a write waits for another copy of the game that holds the database.
    std::chrono::milliseconds busyTimeout{1000};
    // Where the store reports what the player never sees (a damaged file moved aside, the
    // store becoming unavailable). Empty: standard error.
    std::function<void(std::string_view line)> log;
};

// The per-user store: one SQLite database "store.db" in `folder`, table
// kv(key TEXT PRIMARY KEY, value TEXT NOT NULL), WAL journal, synchronous=FULL.
//
// The database is opened at the first operation and opened again after a failure, so a folder
// that could not be created or a file that could not be written is tried again at the next
// save. Failures are swallowed: a read that fails gives none, a write that fails gives false.
// A file that SQLite reports as damaged is renamed with a timestamp, a fresh store takes its
// place with every record that can still be read from the damaged one, and the operation runs
// once more; that is logged once per damaged file. A store that can be read but not written is
// opened read-only (see `writable`).
//
// A record whose read failed is not overwritten while it exists unread: a caller that got none
// from a failing read carries defaults, and writing those once the store works again (a lock
// released, permissions fixed) would wipe the player's progress. Such a write is refused until
// the record has been read, or turns out not to exist.
// A file-size limit (ulimit -f) kills a process at its first write past the limit unless SIGXFSZ
// is ignored; ignored, such a write fails as it would on a full disk, which the store handles.
// The signal's disposition belongs to the whole process: call this once at start.
void letWritesPastFileSizeLimitFail();

class SqliteStore final : public platform::KeyValueStore {
  public:
    static constexpr std::string_view kFileName = "store.db";

    explicit SqliteStore(std::filesystem::path folder, SqliteStoreOptions options = {});
    ~SqliteStore() override;
    SqliteStore(SqliteStore&&) noexcept;
    SqliteStore& operator=(SqliteStore&&) noexcept;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;
    std::vector<std::string> keys() override;

    // What the last operation failed with; empty after one that succeeded. Lets a caller tell
    // an absent key from a store that could not be read.
    const std::string& lastError() const { return lastError_; }

    std::filesystem::path file() const { return folder_ / kFileName; }

    // Whether saves can go through, as found when the store was last opened: false before the
    // first operation, for a store that could not be opened, and for one that could only be
    // read (read-only media, a folder or file without write permission). Such a store still
    // gives what it holds; its writes fail as on a full disk.
    bool writable() const { return writable_; }

    struct Connection;

  private:
    template <class Op>
    bool run(Op&& op);
    int open();
    bool read(std::string_view key, std::optional<std::string>& value);
    bool mayOverwrite(std::string_view key);
    // Renames the damaged file and its journal and starts a fresh store with the records that
    // could still be read from it; says what went wrong when the file cannot be moved.
    std::optional<std::string> moveAside();
    // Writes salvaged records into the fresh store; returns how many were kept.
    std::size_t restore(const std::vector<std::pair<std::string, std::string>>& records);
    void fail(std::string message);
    void log(const std::string& line) const;

    std::filesystem::path folder_;
    SqliteStoreOptions options_;
    std::unique_ptr<Connection> connection_;
    std::string lastError_;
    std::set<std::string, std::less<>> unread_;  // keys whose last read failed
    bool loggedUnavailable_ = false;
    bool writable_ = false;
};

}  // namespace drelko::host
