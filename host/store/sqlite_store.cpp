#include "host/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/utf8_path.hpp"

namespace drelko::host {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The outcome of one step against the database: an SQLite result code and, for a failure, what
// to tell the caller.
struct Status {
    int code = SQLITE_OK;
    std::string message;

    bool ok() const { return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW; }
};

bool isDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Status failure(sqlite3* db, int code, std::string_view doing) {
    std::string message(doing);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::move(message)};
}

// Leaves a statement ready for its next use whatever happened, so no read stays open.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Binds text that outlives the statement's step (it is unbound before this object ends).
    int bind(int index, std::string_view text) {
        return sqlite3_bind_text64(s_, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
    }
    int step() { return sqlite3_step(s_); }
    std::string column(int index) {
        const auto* text = sqlite3_column_text(s_, index);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s_, index));
        if (!text) return {};
        return {reinterpret_cast<const char*>(text), size};
    }

  private:
    sqlite3_stmt* s_;
};

// Year, month, day, hour, minute and second of now in UTC, as 20250102-030405.
std::string utcStamp() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02ld%02ld%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return buf;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    auto name = p.filename().u8string();
    name.append(suffix.begin(), suffix.end());
    return p.parent_path() / name;
}

}  // namespace

void letWritesPastFileSizeLimitFail() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

struct SqliteStore::Connection {
    // The database is declared first so that it closes after its statements are finalized.
    Db db;
    Statement get;
    Statement set;
    Statement remove;
    Statement keys;
    bool readOnly = false;
};

SqliteStore::SqliteStore(std::filesystem::path folder, SqliteStoreOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

SqliteStore::~SqliteStore() = default;
SqliteStore::SqliteStore(SqliteStore&&) noexcept = default;
SqliteStore& SqliteStore::operator=(SqliteStore&&) noexcept = default;

namespace {

// A file: address for SQLite with every byte outside the unreserved set escaped, so that no "?"
// or "#" in a folder's name is taken for a parameter.
std::string fileUri(const std::filesystem::path& file, std::string_view parameters) {
    std::string uri = "file:";
    const auto path = file.generic_u8string();
    if (!path.empty() && path.front() != u8'/') uri += '/';  // C:/... on Windows
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char8_t c8 : path) {
        const auto c = static_cast<unsigned char>(c8);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == ':') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

Status exec(sqlite3* db, const char* sql) {
    const int r = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (r != SQLITE_OK) return failure(db, r, sql);
    return {};
}

Status prepareStatements(SqliteStore::Connection& c) {
    const auto prepare = [&](const char* sql, Statement& out) -> Status {
        sqlite3_stmt* s = nullptr;
        const int r =
            sqlite3_prepare_v3(c.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        out.reset(s);
        if (r != SQLITE_OK) return failure(c.db.get(), r, sql);
        return {};
    };
    for (auto [sql, stmt] : {
             std::pair{"SELECT value FROM kv WHERE key = ?1", &c.get},
             std::pair{"INSERT INTO kv(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       &c.set},
             std::pair{"DELETE FROM kv WHERE key = ?1", &c.remove},
             std::pair{"SELECT key FROM kv ORDER BY key", &c.keys},
         }) {
        if (auto s = prepare(sql, *stmt); !s.ok()) return s;
    }
    return {};
}

Status openDatabase(const std::string& name, int flags, std::chrono::milliseconds busyTimeout,
                    SqliteStore::Connection& c) {
    // Statements go before their database.
    c.get.reset();
    c.set.reset();
    c.remove.reset();
    c.keys.reset();
    c.db.reset();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return failure(raw, rc, "cannot open " + name);
    sqlite3_extended_result_codes(c.db.get(), 1);
    sqlite3_busy_timeout(c.db.get(), static_cast<int>(busyTimeout.count()));
    return {};
}

Status openForWriting(const std::filesystem::path& folder, const std::filesystem::path& file,
                      std::chrono::milliseconds busyTimeout, SqliteStore::Connection& c) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return {SQLITE_CANTOPEN,
                "cannot create " + platform::utf8Text(folder) + ": " + ec.message()};

    if (auto s = openDatabase(platform::utf8Text(file), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              busyTimeout, c);
        !s.ok()) {
        return s;
    }
    // SQLite falls back to reading a file it may not write without saying so at the open.
    if (sqlite3_db_readonly(c.db.get(), "main") == 1) {
        return {SQLITE_READONLY, "cannot open " + platform::utf8Text(file) + " for writing"};
    }
    // The journal mode is stored in the file: when another copy holds the database, the switch
    // may fail while the database is still usable.
    if (auto s = exec(c.db.get(), "PRAGMA journal_mode=WAL"); isDamaged(s.code)) return s;
    if (auto s = exec(c.db.get(), "PRAGMA synchronous=FULL"); !s.ok()) return s;
    if (auto s = exec(c.db.get(),
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        !s.ok()) {
        return s;
    }
    return prepareStatements(c);
}

// Reads the store where it cannot be written (read-only media, a folder or file without write
// permission). A WAL database is read through its -shm index, which SQLite must be able to
// open or create; where it cannot, the file is read as immutable, without the index: a writer
// would need that index too, so none can be at work on it.
Status openForReading(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                      SqliteStore::Connection& c) {
    Status status;
    for (const std::string_view parameters : {"mode=ro", "mode=ro&immutable=1"}) {
        status = openDatabase(fileUri(file, parameters), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                              busyTimeout, c);
        if (status.ok()) status = prepareStatements(c);
        if (status.ok()) {
            // Preparing reads the schema; one step of a read shows whether pages can be read.
            StatementUse probe(c.keys.get());
            const int r = probe.step();
            if (r != SQLITE_ROW && r != SQLITE_DONE) status = failure(c.db.get(), r, "read");
        }
        if (status.ok() || isDamaged(status.code)) return status;
    }
    return status;
}

using Records = std::vector<std::pair<std::string, std::string>>;

// Walks the table of a damaged store in rowid order, one row at a time, never through the key
// index, which may be the damaged part.
class RowWalk {
  public:
    explicit RowWalk(sqlite3* db) : db_(db) {
        first_ =
            prepare("SELECT rowid FROM kv NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
        row_ = prepare("SELECT key, value FROM kv NOT INDEXED WHERE rowid = ?1");
    }

    bool ready() const { return first_ && row_; }

    // The first rowid at or after `from`: a rowid, none at the end, or a failure (SQLite's
    // code).
    struct Found {
        int code = SQLITE_DONE;
        sqlite3_int64 rowid = 0;
        bool readable() const { return code == SQLITE_ROW || code == SQLITE_DONE; }
    };
    Found first(sqlite3_int64 from) {
        StatementUse use(first_.get());
        sqlite3_bind_int64(first_.get(), 1, from);
        Found out;
        out.code = use.step();
        if (out.code == SQLITE_ROW) out.rowid = sqlite3_column_int64(first_.get(), 0);
        return out;
    }

    // The record in row `rowid`, or none when it cannot be read.
    std::optional<std::pair<std::string, std::string>> row(sqlite3_int64 rowid) {
        StatementUse use(row_.get());
        sqlite3_bind_int64(row_.get(), 1, rowid);
        if (use.step() != SQLITE_ROW) return std::nullopt;
        if (sqlite3_column_type(row_.get(), 0) == SQLITE_NULL) return std::nullopt;
        return std::pair{use.column(0), use.column(1)};
    }

  private:
    Statement prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        return Statement(s);
    }

    sqlite3* db_;
    Statement first_;
    Statement row_;
};

constexpr sqlite3_int64 kLastRowid = std::numeric_limits<sqlite3_int64>::max();

// Where the walk goes on past a damaged page of the table, when seeking from `from` lands in
// it: the smallest rowid from which a seek gets past the page, or none when nothing beyond can
// be read. A seek lands in the damaged page from every rowid inside the page's range and gets
// past it from every rowid beyond, so that rowid is found by doubling steps, then halving them.
std::optional<sqlite3_int64> resumePoint(RowWalk& walk, sqlite3_int64 from) {
    sqlite3_int64 step = 1;
    while (from > kLastRowid - step || !walk.first(from + step).readable()) {
        if (step > (kLastRowid - from) / 2) return std::nullopt;
        step *= 2;
    }
    sqlite3_int64 unreadable = from;
    sqlite3_int64 readable = from + step;
    while (readable - unreadable > 1) {
        const sqlite3_int64 middle = unreadable + (readable - unreadable) / 2;
        (walk.first(middle).readable() ? readable : unreadable) = middle;
    }
    return readable;
}

// Every record of the damaged store in `file` that can still be read. Rowids start at 1 in a
// table that never sets them.
Records salvage(const std::filesystem::path& file) {
    Records records;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(platform::utf8Text(file).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Db db(raw);
    if (rc != SQLITE_OK) return records;
    // Lets SQLite read a file shorter than its header says, up to where it ends, and a schema
    // it would otherwise refuse.
    sqlite3_exec(db.get(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    RowWalk walk(db.get());
    if (!walk.ready()) return records;
    sqlite3_int64 from = 1;
    for (;;) {
        const auto found = walk.first(from);
        if (found.code == SQLITE_DONE) break;
        if (found.code == SQLITE_ROW) {
            if (auto record = walk.row(found.rowid)) records.push_back(std::move(*record));
            if (found.rowid == kLastRowid) break;
            from = found.rowid + 1;
            continue;
        }
        const auto resume = resumePoint(walk, from);
        if (!resume) break;
        from = *resume;
    }
    return records;
}

Status openConnection(const std::filesystem::path& folder, const std::filesystem::path& file,
                      std::chrono::milliseconds busyTimeout, SqliteStore::Connection& c) {
    Status writing = openForWriting(folder, file, busyTimeout, c);
    if (writing.ok() || isDamaged(writing.code) || isBusy(writing.code)) return writing;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return writing;
    Status reading = openForReading(file, busyTimeout, c);
    if (!reading.ok()) return writing;  // the reason it cannot be written says more
    c.readOnly = true;
    return reading;
}

}  // namespace

int SqliteStore::open() {
    if (connection_) return SQLITE_OK;
    auto c = std::make_unique<Connection>();
    auto status = openConnection(folder_, file(), options_.busyTimeout, *c);
    if (!status.ok()) {
        writable_ = false;
        lastError_ = std::move(status.message);
        return status.code;
    }
    writable_ = !c->readOnly;
    connection_ = std::move(c);
    return SQLITE_OK;
}

template <class Op>
bool SqliteStore::run(Op&& op) {
    try {
        bool movedAside = false;
        for (;;) {
            const bool fresh = !connection_;
            Status status;
            status.code = open();
            if (status.ok()) {
                status = op(*connection_);
            } else {
                status.message = lastError_;
            }
            if (status.ok()) {
                lastError_.clear();
                return true;
            }
            if (isDamaged(status.code)) {
                connection_.reset();
                // A connection opened earlier may still hold a file that another copy of the
                // game has already moved aside: look at the file as it is now first.
                if (!fresh) continue;
                if (!movedAside) {
                    movedAside = true;
                    if (auto problem = moveAside()) {
                        fail(std::move(*problem));
                        return false;
                    }
                    continue;
                }
            }
            // A busy database is another copy at work: the connection itself is fine. After
            // anything else start over at the next operation, which also picks up a folder or
            // file that has become writable since.
            if (!isBusy(status.code)) connection_.reset();
            fail(std::move(status.message));
            return false;
        }
    } catch (const std::exception& e) {
        connection_.reset();
        fail(e.what());
        return false;
    }
}

std::optional<std::string> SqliteStore::moveAside() {
    connection_.reset();
    const auto damaged = file();
    // Read what can still be read while the file and its journal are where SQLite expects them.
    Records records;
    try {
        records = salvage(damaged);
    } catch (const std::exception&) {
        records.clear();  // out of memory: the damaged file is kept aside all the same
    }
    const auto base = folder_ / (std::string(kFileName) + ".corrupt-" + utcStamp());
    auto target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = withSuffix(base, "-" + std::to_string(n));
    }
    std::filesystem::rename(damaged, target, ec);
    if (ec)
        return platform::utf8Text(damaged) +
               " is damaged and could not be moved aside: " + ec.message();
    // The journal and its index belong to the damaged file; a fresh database must not pick
    // them up.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const auto from = withSuffix(damaged, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(target, suffix), ec);
        if (ec) std::filesystem::remove(from, ec);
    }
    const std::size_t kept = restore(records);
    std::string line = "drelko: " + platform::utf8Text(damaged) + " was damaged; moved it to " +
                       platform::utf8Text(target.filename()) + " and started a fresh store";
    if (!records.empty()) {
        line += " with " + std::to_string(kept) + " of the " + std::to_string(records.size()) +
                " records that could still be read";
    }
    log(line);
    return std::nullopt;
}

std::size_t SqliteStore::restore(const Records& records) {
    if (records.empty() || open() != SQLITE_OK) return 0;
    Connection& c = *connection_;
    // One transaction: the fresh store holds all of them or, failing that, none.
    if (!exec(c.db.get(), "BEGIN IMMEDIATE").ok()) return 0;
    for (const auto& [key, value] : records) {
        StatementUse use(c.set.get());
        int r = use.bind(1, key);
        if (r == SQLITE_OK) r = use.bind(2, value);
        if (r == SQLITE_OK) r = use.step();
        if (r != SQLITE_DONE) {
            exec(c.db.get(), "ROLLBACK");
            return 0;
        }
    }
    if (!exec(c.db.get(), "COMMIT").ok()) {
        exec(c.db.get(), "ROLLBACK");
        return 0;
    }
    return records.size();
}

void SqliteStore::fail(std::string message) {
    lastError_ = std::move(message);
    if (!loggedUnavailable_) {
        loggedUnavailable_ = true;
        log("drelko: the store is unavailable, progress is not saved until it works again (" +
            lastError_ + ")");
    }
}

void SqliteStore::log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::cerr << line << '\n';
    }
}

bool SqliteStore::read(std::string_view key, std::optional<std::string>& value) {
    return run([&](Connection& c) -> Status {
        value.reset();
        StatementUse use(c.get.get());
        if (const int r = use.bind(1, key); r != SQLITE_OK) return failure(c.db.get(), r, "get");
        const int r = use.step();
        if (r == SQLITE_ROW) value = use.column(0);
        if (r != SQLITE_ROW && r != SQLITE_DONE) return failure(c.db.get(), r, "get");
        return {};
    });
}

std::optional<std::string> SqliteStore::get(std::string_view key) {
    std::optional<std::string> value;
    if (read(key, value)) {
        if (const auto it = unread_.find(key); it != unread_.end()) unread_.erase(it);
    } else {
        value.reset();
        try {
            unread_.emplace(key);
        } catch (const std::exception&) {
            // Out of memory: the guard below is lost for this key, nothing else.
        }
    }
    return value;
}

bool SqliteStore::mayOverwrite(std::string_view key) {
    const auto it = unread_.find(key);
    if (it == unread_.end()) return true;
    std::optional<std::string> stored;
    if (!read(key, stored)) return false;
    if (stored) {
        try {
            fail("not overwriting '" + std::string(key) +
                 "': it could not be read earlier, so the new value was not made from it");
        } catch (const std::exception&) {
            // Out of memory while saying why; the write is refused all the same.
        }
        return false;
    }
    unread_.erase(it);
    return true;
}

bool SqliteStore::set(std::string_view key, std::string_view value) {
    if (!mayOverwrite(key)) return false;
    return run([&](Connection& c) -> Status {
        StatementUse use(c.set.get());
        int r = use.bind(1, key);
        if (r == SQLITE_OK) r = use.bind(2, value);
        if (r == SQLITE_OK) r = use.step();
        if (r != SQLITE_DONE) return failure(c.db.get(), r, "set");
        return {};
    });
}

bool SqliteStore::remove(std::string_view key) {
    return run([&](Connection& c) -> Status {
        StatementUse use(c.remove.get());
        int r = use.bind(1, key);
        if (r == SQLITE_OK) r = use.step();
        if (r != SQLITE_DONE) return failure(c.db.get(), r, "remove");
        return {};
    });
}

std::vector<std::string> SqliteStore::keys() {
    std::vector<std::string> out;
    const bool ok = run([&](Connection& c) -> Status {
        out.clear();
        StatementUse use(c.keys.get());
        int r = SQLITE_ROW;
        while ((r = use.step()) == SQLITE_ROW) out.push_back(use.column(0));
        if (r != SQLITE_DONE) return failure(c.db.get(), r, "keys");
        return {};
    });
    if (!ok) out.clear();
    return out;
}

}  // namespace drelko::host
