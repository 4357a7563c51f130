#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/store/sqlite_store.hpp"
#include "tests/host/child_process.hpp"
#include "tests/host/immutable_flag.hpp"
#include "tests/support/temp_folder.hpp"

namespace drelko::host {
namespace {

using drelko::testing::dropRoot;
using drelko::testing::ImmutableFlag;
using drelko::testing::kCannotDropRoot;
using drelko::testing::runInChild;
using drelko::testing::TempFolder;
namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const auto name = e.path().filename().string();
        if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            out.push_back(e.path());
        }
    }
    return out;
}

std::string integrity(const fs::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    std::string result = "no answer";
    sqlite3_exec(
        db.get(), "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "null";
            return 0;
        },
        &result, nullptr);
    return result;
}

// A store whose log lines are kept for the test to read.
struct LoggedStore {
    explicit LoggedStore(const fs::path& folder,
                         std::chrono::milliseconds busy = std::chrono::milliseconds(1000))
        : store(folder, {.busyTimeout = busy,
                         .log = [this](std::string_view line) { lines.emplace_back(line); }}) {}
    std::vector<std::string> lines;
    SqliteStore store;
};

void fillStore(const fs::path& folder) {
    SqliteStore store(folder);
    ASSERT_TRUE(store.set("drelko.save.v1", R"({"v":1,"level":7})"));
    ASSERT_TRUE(store.set("drelko.run.v1", std::string(9000, 'r')));
}

TEST(StoreFaults, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    struct Damage {
        const char* name;
        void (*apply)(const fs::path& file);
    };
    const Damage damages[] = {
        {"not a database at all",
         [](const fs::path& file) { writeBytes(file, "this is no database\n"); }},
        {"header overwritten",
         [](const fs::path& file) { writeBytes(file, std::string(100, '\x5a')); }},
        // Page 1 holds the schema; the table and its key index live on the pages after it.
        {"table pages overwritten",
         [](const fs::path& file) { writeBytes(file, std::string(3 * 4096, '\xab'), 4096); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder tmp;
        fillStore(tmp.path());
        const auto file = tmp / "store.db";
        damage.apply(file);
        const std::string damagedBytes = readBytes(file);

        LoggedStore logged(tmp.path());
        auto& store = logged.store;
        EXPECT_EQ(store.get("drelko.save.v1"), std::nullopt);  // the fresh store is empty
        EXPECT_TRUE(store.lastError().empty()) << store.lastError();
        const auto aside = movedAside(tmp.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), damagedBytes);  // kept for a repair by hand
        ASSERT_EQ(logged.lines.size(), 1u);
        EXPECT_NE(logged.lines[0].find(aside[0].filename().string()), std::string::npos)
            << logged.lines[0];

        EXPECT_TRUE(store.set("drelko.save.v1", "fresh"));
        EXPECT_EQ(store.get("drelko.save.v1"), "fresh");
        EXPECT_EQ(store.keys(), std::vector<std::string>{"drelko.save.v1"});
        EXPECT_EQ(logged.lines.size(), 1u);  // logged once
        EXPECT_EQ(integrity(file), "ok");
    }
}

// One query's rows as text, on a read-only connection of its own.
std::vector<std::vector<std::string>> query(const fs::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    std::vector<std::vector<std::string>> rows;
    sqlite3_exec(
        db.get(), sql.c_str(),
        [](void* out, int n, char** values, char**) {
            auto& row = static_cast<std::vector<std::vector<std::string>>*>(out)->emplace_back();
            for (int i = 0; i < n; ++i) row.emplace_back(values[i] ? values[i] : "");
            return 0;
        },
        &rows, nullptr);
    return rows;
}

// Where a store's records sit in its file, from SQLite's own page statistics: the table's leaf
// pages in key order, the pages of the key index, and for each record the leaf holding its row
// and the overflow pages holding the rest of a long value.
struct Layout {
    std::int64_t pageSize = 0;
    std::vector<std::int64_t> leaves;
    std::set<std::int64_t> indexPages;
    std::map<std::string, std::set<std::int64_t>> recordPages;
};

Layout layoutOf(const fs::path& file) {
    Layout layout;
    layout.pageSize = std::stoll(query(file, "PRAGMA page_size").at(0).at(0));
    for (const auto& row : query(file,
                                 "SELECT pageno FROM dbstat WHERE name = "
                                 "(SELECT name FROM sqlite_master WHERE type = 'index' "
                                 "AND tbl_name = 'kv')")) {
        layout.indexPages.insert(std::stoll(row[0]));
    }
    // Rows go into the leaves in rowid order, each leaf taking as many as it has cells; a
    // leaf's path ends in "/", an overflow page's path is its leaf's path, the cell's number in
    // three hex digits and "+".
    const auto keys = query(file, "SELECT key FROM kv NOT INDEXED ORDER BY rowid");
    const auto pages = query(file,
                             "SELECT path, pageno, pagetype, ncell FROM dbstat WHERE name = 'kv' "
                             "ORDER BY path");
    std::size_t next = 0;
    for (const auto& leaf : pages) {
        if (leaf[2] != "leaf") continue;
        layout.leaves.push_back(std::stoll(leaf[1]));
        for (int cell = 0; cell < std::stoi(leaf[3]); ++cell) {
            const std::string& key = keys.at(next++).at(0);
            auto& held = layout.recordPages[key];
            held.insert(std::stoll(leaf[1]));
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%03x+", cell);
            for (const auto& overflow : pages) {
                if (overflow[2] == "overflow" && overflow[0].starts_with(leaf[0] + prefix)) {
                    held.insert(std::stoll(overflow[1]));
                }
            }
        }
    }
    return layout;
}

// The profile, forty records of about 3 KB (one to a table page) and a run record long enough
// to spill onto overflow pages, written in that order.
std::vector<std::pair<std::string, std::string>> manyRecords() {
    std::vector<std::pair<std::string, std::string>> records{
        {"drelko.save.v1", R"({"v":1,"level":7})"}};
    for (int i = 0; i < 40; ++i) {
        const std::string key = (i < 10 ? "k0" : "k") + std::to_string(i);
        records.emplace_back(key, key + std::string(3000, static_cast<char>('a' + i % 26)));
    }
    records.emplace_back("drelko.run.v1", std::string(20000, 'r'));
    return records;
}

TEST(StoreFaults, DamagedStoreKeepsEveryRecordThatCanStillBeRead) {
    struct Damage {
        const char* name;
        std::set<std::int64_t> (*pages)(const Layout&);
        bool cut;  // the file ends before the first of the pages, rather than them overwritten
        std::size_t lost;
    };
    const Damage damages[] = {
        {"every page of the key index overwritten", [](const Layout& l) { return l.indexPages; },
         false, 0},
        {"a table page in the middle overwritten",
         [](const Layout& l) { return std::set{l.leaves.at(20)}; }, false, 1},
        {"two table pages apart overwritten",
         [](const Layout& l) {
             return std::set{l.leaves.at(10), l.leaves.at(30)};
         },
         false, 2},
        {"an overflow page of the long record overwritten",
         [](const Layout& l) {
             for (const std::int64_t page : l.recordPages.at("drelko.run.v1")) {
                 if (std::find(l.leaves.begin(), l.leaves.end(), page) == l.leaves.end()) {
                     return std::set{page};
                 }
             }
             return std::set<std::int64_t>{};
         },
         false, 1},
        {"the file cut short in the middle of the table",
         [](const Layout& l) {
             std::set<std::int64_t> gone;
             for (const auto& [key, pages] : l.recordPages) gone.insert(pages.begin(), pages.end());
             std::erase_if(gone, [&](std::int64_t page) { return page < l.leaves.at(20); });
             return gone;
         },
         true, 21},
    };
    const auto records = manyRecords();
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder tmp;
        {
            SqliteStore store(tmp.path());
            for (const auto& [key, value] : records) ASSERT_TRUE(store.set(key, value));
        }
        const auto file = tmp / "store.db";
        const Layout layout = layoutOf(file);
        ASSERT_EQ(layout.recordPages.size(), records.size());
        const auto pages = damage.pages(layout);
        ASSERT_FALSE(pages.empty());
        if (damage.cut) {
            fs::resize_file(file,
                            static_cast<std::uintmax_t>((*pages.begin() - 1) * layout.pageSize));
        } else {
            for (const std::int64_t page : pages) {
                writeBytes(file, std::string(static_cast<std::size_t>(layout.pageSize), '\xab'),
                           (page - 1) * layout.pageSize);
            }
        }
        std::set<std::string> lost;
        for (const auto& [key, held] : layout.recordPages) {
            if (std::any_of(held.begin(), held.end(), [&](auto p) { return pages.contains(p); })) {
                lost.insert(key);
            }
        }
        ASSERT_EQ(lost.size(), damage.lost);
        const std::string damagedBytes = readBytes(file);

        LoggedStore logged(tmp.path());
        auto& store = logged.store;
        std::vector<std::string> kept;
        for (const auto& [key, value] : records) {
            SCOPED_TRACE(key);
            if (lost.contains(key)) {
                EXPECT_EQ(store.get(key), std::nullopt);
            } else {
                EXPECT_EQ(store.get(key), value);
                kept.push_back(key);
            }
            EXPECT_TRUE(store.lastError().empty()) << store.lastError();
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(store.keys(), kept);
        const auto aside = movedAside(tmp.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), damagedBytes);  // kept for a repair by hand
        ASSERT_EQ(logged.lines.size(), 1u);
        const std::string count = std::to_string(kept.size());
        EXPECT_NE(logged.lines[0].find("with " + count + " of the " + count + " records"),
                  std::string::npos)
            << logged.lines[0];
        EXPECT_EQ(integrity(file), "ok");
        EXPECT_TRUE(store.set("drelko.save.v1", "after"));
        EXPECT_EQ(SqliteStore(tmp.path()).get("drelko.save.v1"), "after");
    }
}

TEST(StoreFaults, SecondCopyDoesNotMoveAsideTheFreshStoreOfTheFirst) {
    TempFolder tmp;
    fillStore(tmp.path());
    LoggedStore second(tmp.path());
    ASSERT_TRUE(second.store.get("drelko.save.v1"));  // open, with the small record cached
    // Damage the pages after the schema, the table and its index: the long run record's.
    writeBytes(tmp / "store.db", std::string(3 * 4096, '\xab'), 3 * 4096);

    LoggedStore first(tmp.path());
    EXPECT_EQ(first.store.get("drelko.run.v1"), std::nullopt);
    ASSERT_EQ(first.lines.size(), 1u);  // moved aside, fresh store
    ASSERT_TRUE(first.store.set("drelko.save.v1", "fresh"));

    // The second copy still holds the damaged file; it finds the fresh one and leaves it be.
    EXPECT_EQ(second.store.get("drelko.run.v1"), std::nullopt);
    EXPECT_TRUE(second.store.lastError().empty()) << second.store.lastError();
    EXPECT_EQ(second.store.get("drelko.save.v1"), "fresh");
    EXPECT_EQ(movedAside(tmp.path()).size(), 1u);
    EXPECT_TRUE(second.lines.empty()) << second.lines[0];
}

TEST(StoreFaults, FolderThatCannotBeCreatedDropsWritesUntilItCan) {
    TempFolder tmp;
    const auto blocker = tmp / "blocker";
    writeBytes(blocker, "a file where the folder's parent should be");
    const auto folder = blocker / "drelko";

    LoggedStore logged(folder);
    auto& store = logged.store;
    EXPECT_EQ(store.get("drelko.save.v1"), std::nullopt);
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_FALSE(store.set("drelko.save.v1", "x"));
    EXPECT_FALSE(store.remove("drelko.save.v1"));
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(logged.lines.size(), 1u);  // the store going away is logged once, not per save

    // Once the obstacle is gone the next save goes through.
    fs::remove(blocker);
    EXPECT_TRUE(store.set("drelko.save.v1", "x"));
    EXPECT_EQ(store.get("drelko.save.v1"), "x");
    EXPECT_TRUE(store.lastError().empty());
}

TEST(StoreFaults, LockedDatabaseDropsTheWriteKeepsReadingAndRetries) {
    TempFolder tmp;
    fillStore(tmp.path());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((tmp / "store.db").c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(raw, sqlite3_close);
    ASSERT_EQ(
        sqlite3_exec(other.get(), "BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 'pending');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);

    LoggedStore logged(tmp.path(), std::chrono::milliseconds(20));
    auto& store = logged.store;
    EXPECT_FALSE(store.set("drelko.save.v1", "new"));
    EXPECT_NE(store.lastError().find("locked"), std::string::npos) << store.lastError();
    EXPECT_EQ(store.get("drelko.save.v1"), R"({"v":1,"level":7})");  // readers are not blocked
    EXPECT_EQ(store.get("other"), std::nullopt);                     // nor see the pending write

    ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store.set("drelko.save.v1", "new"));
    EXPECT_EQ(store.get("drelko.save.v1"), "new");
    EXPECT_EQ(store.get("other"), "pending");
}

// Bits of a child's report on a store it could not write.
enum Report : int {
    kReadOld = 1,       // the stored record was read back
    kReadNone = 2,      // the read fell back to none
    kWriteDropped = 4,  // the write reported failure
    kNoError = 8,       // a failed write left lastError empty
    kWritable = 16,     // the store said it takes writes
};

int probeReadOnly(const fs::path& folder) {
    SqliteStore store(folder, {.log = [](std::string_view) {}});
    int report = 0;
    const auto old = store.get("drelko.save.v1");
    if (old == R"({"v":1,"level":7})") report |= kReadOld;
    if (!old) report |= kReadNone;
    if (store.writable()) report |= kWritable;
    if (!store.set("drelko.save.v1", "overwritten") && !store.set("new", "value")) {
        report |= kWriteDropped;
        if (store.lastError().empty()) report |= kNoError;
    }
    return report;
}

TEST(StoreFaults, ReadOnlyFolderOrFileNeverLosesWhatIsStored) {
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
        int expected;
    };
    const fs::perms ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms rx =
        ro | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const fs::perms rw = ro | fs::perms::owner_write;
    // The progress is shown though it cannot be saved.
    const Case cases[] = {
        {"read-only file in a writable folder", rx | fs::perms::owner_write, ro,
         kReadOld | kWriteDropped},
        {"read-only folder", rx, rw, kReadOld | kWriteDropped},
        {"read-only folder and file", rx, ro, kReadOld | kWriteDropped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        fs::permissions(tmp.path(), rx);  // let an unprivileged child reach the folder
        const auto folder = tmp / "drelko";
        fillStore(folder);
        const auto before = readBytes(folder / "store.db");
        fs::permissions(folder / "store.db", c.file);
        fs::permissions(folder, c.folder);

        const int report = runInChild([&] {
            if (!dropRoot()) return kCannotDropRoot;
            return probeReadOnly(folder);
        });
        if (report == kCannotDropRoot) {
            GTEST_SKIP() << "running as root and cannot become an unprivileged user, so a "
                            "read-only folder cannot be made here";
        }
        EXPECT_EQ(report, c.expected);

        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(folder / "store.db", rw);
        EXPECT_EQ(readBytes(folder / "store.db"), before);
        SqliteStore store(folder);
        EXPECT_EQ(store.get("drelko.save.v1"), R"({"v":1,"level":7})");
        EXPECT_EQ(store.get("new"), std::nullopt);
        EXPECT_TRUE(store.set("new", "value"));  // writable again: saves work
    }
}

TEST(StoreFaults, ReadOnlyMediaShowWhatIsStoredAndRefuseWrites) {
    // Root is not stopped by permissions; the immutable flag stops root too, as read-only media
    // do: no file can be changed and no name created, so neither SQLite's journal nor its index
    // of the journal can be made beside the database.
    struct Case {
        const char* name;
        bool folder;
        bool file;
        bool unsavedJournal;  // the last save is still in the journal (the writer was killed)
        const char* folderName = "drelko";
    };
    const Case cases[] = {
        {"read-only folder and file", true, true, false},
        {"read-only folder", true, false, false},
        {"read-only file in a writable folder", false, true, false},
        {"read-only folder holding the journal of a killed writer", true, true, true},
        // The store is then opened through a file: address, where these have meanings.
        {"read-only folder named with ? # % and a space", true, true, false, "a ?b#c%20d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const auto folder = root / c.folderName;
        fillStore(folder);
        std::string expected = R"({"v":1,"level":7})";
        if (c.unsavedJournal) {
            expected = R"({"v":1,"level":9})";
            const int status = runInChild([&] {
                SqliteStore store(folder);
                // Dies without closing, so the save stays in the journal.
                _exit(store.set("drelko.save.v1", expected) ? 0 : 1);
                return 1;
            });
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(fs::exists(folder / "store.db-wal"));
        }
        const auto before = readBytes(folder / "store.db");
        std::optional<ImmutableFlag> fileFlag;
        std::optional<ImmutableFlag> folderFlag;
        if (c.file) {
            fileFlag.emplace(folder / "store.db");
            if (!fileFlag->ok()) GTEST_SKIP() << "the file system refuses the immutable flag";
        }
        if (c.folder) {
            folderFlag.emplace(folder);
            if (!folderFlag->ok()) GTEST_SKIP() << "the file system refuses the immutable flag";
        }

        LoggedStore logged(folder);
        auto& store = logged.store;
        EXPECT_EQ(store.get("drelko.save.v1"), expected) << store.lastError();
        EXPECT_EQ(store.get("drelko.run.v1"), std::string(9000, 'r'));
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"drelko.run.v1", "drelko.save.v1"}));
        EXPECT_FALSE(store.writable());
        EXPECT_FALSE(store.set("drelko.save.v1", "overwritten"));
        EXPECT_FALSE(store.lastError().empty());
        EXPECT_FALSE(store.remove("drelko.run.v1"));
        EXPECT_EQ(store.get("drelko.save.v1"), expected);  // still readable after failed writes
        EXPECT_TRUE(movedAside(folder).empty());
        EXPECT_EQ(readBytes(folder / "store.db"), before);

        folderFlag.reset();
        fileFlag.reset();
        SqliteStore writable(folder);
        EXPECT_EQ(writable.get("drelko.save.v1"), expected);
        EXPECT_TRUE(writable.writable());
        EXPECT_TRUE(writable.set("drelko.save.v1", "saved again"));
        EXPECT_EQ(integrity(folder / "store.db"), "ok");
    }
}

TEST(StoreFaults, WritableIsFalseUntilTheStoreOpensAndForAFolderThatCannotBe) {
    TempFolder tmp;
    SqliteStore store(tmp / "drelko");
    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.get("drelko.save.v1"), std::nullopt);
    EXPECT_TRUE(store.writable());

    writeBytes(tmp / "blocker", "a file where the folder should be");
    SqliteStore blocked(tmp / "blocker" / "drelko", {.log = [](std::string_view) {}});
    EXPECT_EQ(blocked.get("drelko.save.v1"), std::nullopt);
    EXPECT_FALSE(blocked.writable());
}

TEST(StoreFaults, RecordThatCouldNotBeReadIsNotOverwrittenWithDefaults) {
    TempFolder tmp;
    fillStore(tmp.path());
    // Another connection in exclusive locking mode keeps every reader out until it closes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((tmp / "store.db").c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(),
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO kv VALUES('other', 'x'); COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    LoggedStore logged(tmp.path(), std::chrono::milliseconds(20));
    auto& store = logged.store;
    EXPECT_EQ(store.get("drelko.save.v1"), std::nullopt);  // the game would start from defaults
    EXPECT_EQ(store.get("kavoru.player"), std::nullopt);   // absent or not: unknown
    ASSERT_FALSE(store.lastError().empty());
    other.reset();  // the lock goes away

    EXPECT_FALSE(store.set("drelko.save.v1", R"({"v":1,"level":1})"));
    EXPECT_NE(store.lastError().find("not overwriting"), std::string::npos) << store.lastError();
    EXPECT_TRUE(store.set("kavoru.player", "new"));  // nothing was stored there to lose
    EXPECT_TRUE(store.set("drelko.debug", "1"));     // keys never read are written as ever

    // Once the record has been read, the caller knows it and may replace it.
    EXPECT_EQ(store.get("drelko.save.v1"), R"({"v":1,"level":7})");
    EXPECT_TRUE(store.set("drelko.save.v1", R"({"v":1,"level":8})"));
    EXPECT_EQ(SqliteStore(tmp.path()).get("drelko.save.v1"), R"({"v":1,"level":8})");
}

TEST(StoreFaults, FullDiskDropsTheWriteAndKeepsTheStore) {
    TempFolder tmp;
    fillStore(tmp.path());
    const int status = runInChild([&] {
        // A file size limit makes every write beyond it fail as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        SqliteStore store(tmp.path(), {.log = [](std::string_view) {}});
        if (store.get("drelko.save.v1") != R"({"v":1,"level":7})") return 11;
        if (store.set("drelko.save.v1", std::string(1 << 20, 'f'))) return 12;
        if (store.lastError().empty()) return 13;
        if (store.get("drelko.save.v1") != R"({"v":1,"level":7})") return 14;
        return 0;
    });
    EXPECT_EQ(status, 0);
    SqliteStore store(tmp.path());
    EXPECT_EQ(store.get("drelko.save.v1"), R"({"v":1,"level":7})");
    EXPECT_EQ(store.get("drelko.run.v1"), std::string(9000, 'r'));
    EXPECT_TRUE(store.set("drelko.save.v1", std::string(1 << 20, 'f')));  // room again
    EXPECT_EQ(integrity(tmp / "store.db"), "ok");
}

TEST(StoreFaults, TwoProcessesWritingAtOnceLoseNothing) {
    TempFolder tmp;
    constexpr int kWrites = 150;
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SqliteStore store(tmp.path(), {.busyTimeout = std::chrono::seconds(30), .log = {}});
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                const auto key = "p" + std::to_string(child) + "." + std::to_string(i);
                if (!store.set(key, key + std::string(2000, 'v'))) ++failures;
                if (!store.set("shared", key)) ++failures;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SqliteStore store(tmp.path());
    EXPECT_EQ(store.keys().size(), 2u * kWrites + 1);
    for (int child = 0; child < 2; ++child) {
        for (int i = 0; i < kWrites; ++i) {
            const auto key = "p" + std::to_string(child) + "." + std::to_string(i);
            EXPECT_EQ(store.get(key), key + std::string(2000, 'v'));
        }
    }
    const auto shared = store.get("shared");
    EXPECT_TRUE(shared == "p0." + std::to_string(kWrites - 1) ||
                shared == "p1." + std::to_string(kWrites - 1))
        << shared.value_or("(none)");
    EXPECT_EQ(integrity(tmp / "store.db"), "ok");
}

// A record of the burst below: its number, then filler that depends on it, long enough to
// span several database pages, so a torn write would show.
std::string burstRecord(std::uint32_t n) {
    return std::to_string(n) + ":" + std::string(20000, static_cast<char>('a' + n % 26));
}

std::optional<std::uint32_t> burstNumber(const std::string& record) {
    const auto colon = record.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto n = static_cast<std::uint32_t>(std::stoul(record.substr(0, colon)));
    if (record != burstRecord(n)) return std::nullopt;
    return n;
}

TEST(StoreFaults, ProcessKilledDuringABurstOfSavesLeavesOldOrNewRecord) {
    TempFolder tmp;
    {
        SqliteStore store(tmp.path());
        ASSERT_TRUE(store.set("drelko.save.v1", burstRecord(0)));
    }
    std::uint32_t next = 1;
    // Each round kills the writer after a different number of confirmed saves.
    for (const std::uint32_t confirmedBeforeKill : {1u, 7u, 25u, 60u, 3u, 41u}) {
        SCOPED_TRACE(confirmedBeforeKill);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::uint32_t first = next;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqliteStore store(tmp.path());
            for (std::uint32_t n = first;; ++n) {
                if (!store.set("drelko.save.v1", burstRecord(n))) _exit(1);
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
            }
        }
        close(fds[1]);
        std::uint32_t confirmed = first - 1;
        std::uint32_t n = 0;
        std::uint32_t count = 0;
        while (count < confirmedBeforeKill && read(fds[0], &n, sizeof n) == sizeof n) {
            confirmed = n;
            ++count;
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (read(fds[0], &n, sizeof n) == sizeof n) confirmed = n;  // saves confirmed late
        close(fds[0]);
        ASSERT_EQ(count, confirmedBeforeKill);

        LoggedStore logged(tmp.path());
        const auto stored = logged.store.get("drelko.save.v1");
        ASSERT_TRUE(stored.has_value()) << logged.store.lastError();
        const auto number = burstNumber(*stored);
        ASSERT_TRUE(number.has_value()) << "torn record: " << stored->substr(0, 40);
        // The last confirmed save, or the one in flight when the process died.
        EXPECT_TRUE(*number == confirmed || *number == confirmed + 1)
            << *number << " after " << confirmed;
        EXPECT_TRUE(logged.lines.empty());  // nothing was moved aside
        EXPECT_EQ(integrity(tmp / "store.db"), "ok");
        next = *number + 1;
    }
}

}  // namespace
}  // namespace drelko::host
