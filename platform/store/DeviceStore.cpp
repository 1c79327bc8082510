#include "platform/store/DeviceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/engine/Debug.h"
#include "platform/store/DeviceStoreSync.h"
#include "platform/store/WalWriteVfs.h"
#include "platform/time/DeviceClock.h"

namespace platform {

namespace {
std::atomic<bool> storesDurable{true};
}  // namespace

void SetDeviceStoresDurable(bool durable) { storesDurable.store(durable, std::memory_order_relaxed); }
bool DeviceStoresDurable() { return storesDurable.load(std::memory_order_relaxed); }

namespace {

constexpr const char* kFileName = "device.db";
// Only another process (say, the sqlite3 tool left in a transaction) can hold the
// lock; waiting longer would stall the game.
constexpr int kBusyTimeoutMs = 1000;
// The most rows a flush writes with one statement (see WriteInOneStatement); a save writes
// the record and the save clock.
constexpr size_t kMaxRowsPerStatement = 4;
// About 15.6 MB of 4 KB pages with their frame headers, and the journal's size bound.
constexpr const char* kWalPragmas[] = {"PRAGMA wal_autocheckpoint=3800", "PRAGMA journal_size_limit=16777216"};
// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Change stamps come from one counter for every store of the process, so no two stores (nor a
// store and its successor at the same address) ever answer the same one.
uint64_t NextChangeStamp() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

using Value = std::variant<int32_t, float, std::string>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

struct RawValueDeleter {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using RawValue = std::unique_ptr<sqlite3_value, RawValueDeleter>;

// A row the store cannot read, kept exactly as the file holds it (storage class and
// bytes of its type and value), so it can be written back under another key.
struct UnreadableRow {
    RawValue type;
    RawValue value;
    std::string reason;
};
using UnreadableMap = std::unordered_map<std::string, UnreadableRow, StringHash, std::equal_to<>>;

// Where a row that cannot be read goes when its key is written without the loader
// having moved it first; the name records use for their unreadable texts.
std::string DefaultAsidePrefix(std::string_view key) {
    return std::string(key) + "_corrupt_";
}

// Same type and same bits: -0 differs from 0, and a NaN from nothing but itself.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

const char* TypeText(const Value& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;

bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void BindRaw(sqlite3_stmt* statement, int index, sqlite3_value* value) {
    if (value) {
        sqlite3_bind_value(statement, index, value);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// A file by its device and inode, to tell it from another one at the same path.
struct FileId {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;

    static FileId Of(const std::filesystem::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return {};
        return {true, info.st_dev, info.st_ino};
    }
    bool operator==(const FileId& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// A descriptor of our own on the store's file, to ask the kernel about the open file without
// resolving its path. It must outlive the connection: closing any descriptor of a file drops
// every POSIX lock the process holds on it, SQLite's included.
struct OwnFd {
    int fd = -1;
    OwnFd() = default;
    OwnFd(const OwnFd&) = delete;
    OwnFd& operator=(const OwnFd&) = delete;
    ~OwnFd() { Reset(); }
    void Reset(int next = -1) {
        if (fd >= 0) ::close(fd);
        fd = next;
    }
};

// How long a flush trusts the open file's link count alone before it resolves the path again.
// A deleted or replaced file is seen at once (its link count drops to 0); only a file moved to
// another name keeps its link, and it is found at the first flush after this.
constexpr std::chrono::milliseconds kPathCheckInterval{1000};

// What became of the file the store opened.
enum class FileFate { Same, Gone, Replaced, Unknown };

enum class OpenStatus { Ok, Unusable, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string message;
};

}  // namespace

struct DeviceStore::Impl {
    std::filesystem::path path;
    mutable std::mutex mutex;
    ValueMap values;
    UnreadableMap unreadable;  // rows that cannot be read, by key; never in values
    KeySet dirty;              // keys written or deleted since the last flush
    // ChangeStamp: moved by every change of the contents (all of them mark a key dirty or clear
    // the whole store). Read without the lock by callers that remember what they read.
    std::atomic<uint64_t> changeStamp{NextChangeStamp()};
    // Reads answered (ReadCount).
    mutable std::atomic<uint64_t> reads{0};
    // The change stamp every change up to which is in the file (FlushedThrough); the contents as
    // opened are.
    std::atomic<uint64_t> flushedStamp{changeStamp.load()};
    // Serial: a stamp of its own, so it names this store and no other.
    const uint64_t serial = NextChangeStamp();
    bool clearAll = false;
    // The file was lost while open: the next flush writes the whole state.
    bool rewriteAll = false;
    bool lastFlushFailed = false;
    std::string lastError;
    std::string injectedFlushFailure;  // FailFlushesForTesting
    int flushHolds = 0;                // HoldFlushes
    bool flushAskedWhileHeld = false;
    FlushObserver observer;
    // The opened file and its journals, to notice when the file is deleted or
    // replaced, and to tell the store's own journals from a replacement's.
    FileId file;
    FileId journals[std::size(kCompanionSuffixes)];
    // Declared before the connection, so it closes after it (see OwnFd).
    OwnFd fileFd;
    mutable std::chrono::steady_clock::time_point lastPathCheck{};
    // The statements come after the connection, so they are finalized before it
    // closes.
    Db db;
    Statement upsert;
    // upsertRows[n - 2]: the upsert of n rows in one statement (see WriteInOneStatement),
    // prepared at the first flush that needs it.
    Statement upsertRows[kMaxRowsPerStatement - 1];
    Statement remove;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;
    // Whether the connection journals in WAL mode (no rollback journal is ever made).
    bool walMode = false;
    // Options::exclusive.
    bool exclusive = false;
    // DeviceStoresDurable() when the store opened.
    bool durable = DeviceStoresDurable();

    std::string Error(std::string_view what) const {
        return std::string(what) + " (" + (db ? sqlite3_errmsg(db.get()) : "no connection") + ")";
    }

    OpenResult Fail(int code, std::string_view what) const {
        return {IsCorruption(code) ? OpenStatus::Unusable : OpenStatus::Failed, Error(what)};
    }

    // Runs a statement that returns at most one row of interest; answers its
    // first column as text, or the error code.
    int QueryText(const char* sql, std::string* answer) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            if (answer) *answer = ColumnText(statement.get(), 0);
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Prepare(const char* sql, Statement* out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out->reset(raw);
        return rc;
    }

    OpenResult Connect() {
        sqlite3* raw = nullptr;
        // Through the layer that writes each journal frame in one call (see WalWriteVfs.h).
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 store_detail::WalWriteVfsName());
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open " + Quote(path.string()));
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        // Closing a connection checkpoints the WAL into the file and deletes it.
        // Until the file has proved sound that must not happen: it would write into
        // a bad file or throw away its journal, both of which we keep for a look.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Before the first read, which is what opens the journal and its index.
        if (exclusive) {
            rc = QueryText("PRAGMA locking_mode=EXCLUSIVE", nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "cannot configure " + Quote(path.string()));
        }
        // A store that never waits for the disk says so before its first write: the load's
        // writes, in the rollback journal, would wait otherwise.
        if (!durable) {
            rc = QueryText("PRAGMA synchronous=OFF", nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "cannot configure " + Quote(path.string()));
        }

        // Everything up to the load only reads (unless the table is missing), so a
        // file found bad is moved aside exactly as it was. The check is the first
        // read of the header: a file that is no database shows itself here.
        std::string check;
        rc = QueryText("PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) return Fail(rc, "cannot check " + Quote(path.string()));
        if (check != "ok") {
            return {OpenStatus::Unusable, Quote(path.string()) + " is damaged (" + check + ")"};
        }

        rc = sqlite3_exec(db.get(),
                          "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot create the table in " + Quote(path.string()));

        // The upsert names the key conflict, so it only prepares when key is the
        // table's unique key: a kv table of another shape fails here with a plain
        // SQLITE_ERROR. Any other failure (a lock, say) says nothing about the file.
        rc = Prepare(
            "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &upsert);
        if (rc == SQLITE_OK) rc = Prepare("DELETE FROM kv WHERE key = ?1", &remove);
        if (rc == SQLITE_OK) rc = Prepare("DELETE FROM kv", &removeAll);
        // Prepared once: a save is a transaction, and parsing these each time cost as much as
        // the write itself.
        if (rc == SQLITE_OK) rc = Prepare("BEGIN IMMEDIATE", &begin);
        if (rc == SQLITE_OK) rc = Prepare("COMMIT", &commit);
        if (rc == SQLITE_OK) rc = Prepare("ROLLBACK", &rollback);
        if (rc == SQLITE_ERROR) {
            return {OpenStatus::Unusable,
                    Error(Quote(path.string()) + " has a kv table this store cannot use")};
        }
        if (rc != SQLITE_OK) return Fail(rc, "cannot prepare the statements for " + Quote(path.string()));
        OpenResult loaded = Load();
        if (loaded.status != OpenStatus::Ok) return loaded;

        std::string mode;
        rc = QueryText("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return Fail(rc, "cannot switch " + Quote(path.string()) + " to WAL");
        walMode = mode == "wal";
        if (!walMode) {
            Debug::LogWarning("DeviceStore: " + Quote(path.string()) + " stays in journal mode " +
                              Quote(mode) + "; flushes are still atomic");
        }
        // NORMAL: in WAL mode a commit is appended to the journal without an fsync;
        // the journal is synced at checkpoints. A killed game (the usual way a phone
        // ends one) loses nothing a finished flush wrote, since the kernel holds those
        // writes, and a flush is still all or nothing. Only an operating-system crash
        // or a power cut can lose the last flushes, never corrupt the file: the trade
        // SQLite documents for WAL, and the one phone games make; FULL would wait
        // for the disk at every save point.
        rc = QueryText(durable ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF", nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot configure " + Quote(path.string()));
        // A save rewrites the same few pages of the record, so a checkpoint copies little but
        // waits for two fsyncs: it runs every kWalCheckpointPages pages instead of SQLite's
        // 1,000, and a journal grown past kWalSizeLimit (by a checkpoint a reader held back) is
        // cut back to it afterwards, so the WAL stays under 16 MB.
        if (walMode) {
            rc = QueryText(kWalPragmas[0], nullptr);
            if (rc == SQLITE_OK) rc = QueryText(kWalPragmas[1], nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "cannot configure the journal of " + Quote(path.string()));
        }
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    OpenResult Load() {
        Statement select;
        int rc = Prepare("SELECT key, type, value FROM kv", &select);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the table in " + Quote(path.string()));
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) LoadRow(select.get());
        if (rc != SQLITE_DONE) {
            values.clear();
            return Fail(rc, "cannot read the rows of " + Quote(path.string()));
        }
        return {};
    }

    // Takes one row into memory. A row that makes no sense (edited by hand, or
    // written by another program) is kept as it is, in the file and in memory,
    // with a warning: it reads as absent but nothing overwrites it.
    void LoadRow(sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            Debug::LogWarning("DeviceStore: a row of " + Quote(path.string()) +
                              " has a key that is not text; it is left in the file as it is");
            return;
        }
        std::string key = ColumnText(row, 0);
        std::string why;
        if (std::optional<Value> value = ReadValue(row, &why)) {
            values.insert_or_assign(std::move(key), std::move(*value));
            return;
        }
        Debug::LogWarning("DeviceStore: key " + Quote(key) + " in " + Quote(path.string()) +
                          " cannot be read (" + why +
                          "); it reads as absent and is kept aside before its key is written");
        UnreadableRow kept{RawValue(sqlite3_value_dup(sqlite3_column_value(row, 1))),
                           RawValue(sqlite3_value_dup(sqlite3_column_value(row, 2))), std::move(why)};
        unreadable.insert_or_assign(std::move(key), std::move(kept));
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* row, std::string* why) {
        auto fail = [why](std::string reason) -> std::optional<Value> {
            *why = std::move(reason);
            return std::nullopt;
        };
        const std::string type = ColumnText(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (type == "int") {
            if (storage != SQLITE_INTEGER) return fail("an int row without an integer value");
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                return fail("its int value is out of range");
            }
            return Value(std::in_place_type<int32_t>, static_cast<int32_t>(value));
        }
        if (type == "float") {
            double value;
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                value = sqlite3_column_double(row, 2);
            } else if (storage == SQLITE_NULL) {
                // SQLite stores a NaN as NULL.
                value = std::numeric_limits<double>::quiet_NaN();
            } else {
                return fail("a float row without a number");
            }
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
                return fail("its float value is out of range");
            }
            return Value(std::in_place_type<float>, static_cast<float>(value));
        }
        if (type == "string") {
            if (storage == SQLITE_TEXT) return Value(std::in_place_type<std::string>, ColumnText(row, 2));
            const char* held = storage == SQLITE_INTEGER ? "an integer"
                               : storage == SQLITE_FLOAT ? "a real"
                               : storage == SQLITE_BLOB  ? "a blob"
                                                         : "null";
            return fail(std::string("a string row holding ") + held);
        }
        return fail("unknown type " + Quote(type));
    }

    bool Taken(std::string_view key) const {
        return values.find(key) != values.end() || unreadable.find(key) != unreadable.end();
    }

    // prefix + Unix seconds, with "_1", "_2" ... when taken.
    std::string AsideName(std::string_view prefix) const {
        std::string base = std::string(prefix) + std::to_string(DeviceClock::UtcNow().ToUnixTimeSeconds());
        std::string key = base;
        for (int n = 1; Taken(key); ++n) key = base + "_" + std::to_string(n);
        return key;
    }

    // Moves an unreadable row to a key of its own; the next flush writes it there
    // and removes the old row in the same transaction.
    std::string MoveUnreadable(UnreadableMap::iterator it, std::string_view prefix) {
        const std::string key = it->first;
        const std::string aside = AsideName(prefix);
        UnreadableRow row = std::move(it->second);
        unreadable.erase(it);
        unreadable.emplace(aside, std::move(row));
        MarkDirty(key);
        MarkDirty(aside);
        return aside;
    }

    // A key about to be written or deleted first gives up the unreadable row it holds.
    void KeepUnreadableBeforeWrite(std::string_view key) {
        if (unreadable.empty()) return;
        auto it = unreadable.find(key);
        if (it == unreadable.end()) return;
        const std::string reason = it->second.reason;
        const std::string aside = MoveUnreadable(it, DefaultAsidePrefix(key));
        Debug::LogError("DeviceStore: key " + Quote(key) + " held a row that cannot be read (" + reason +
                        "); moved it to " + Quote(aside) + " before writing the key");
    }

    void Set(std::string_view key, Value&& value) {
        KeepUnreadableBeforeWrite(key);
        auto it = values.find(key);
        if (it == values.end()) {
            values.emplace(std::string(key), std::move(value));
        } else if (SameValue(it->second, value)) {
            return;  // already stored or already pending
        } else {
            it->second = std::move(value);
        }
        MarkDirty(key);
    }

    void MarkDirty(std::string_view key) {
        changeStamp.store(NextChangeStamp(), std::memory_order_release);
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }

    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    bool Run(sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    // Binds one row to the upsert's parameters first + 1 .. first + 3.
    static void BindRow(sqlite3_stmt* s, int first, const std::string& key, const Value& value) {
        sqlite3_bind_text64(s, first + 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(s, first + 2, TypeText(value), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(s, first + 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, first + 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(s, first + 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }

    bool WriteRow(const std::string& key, const Value& value) {
        BindRow(upsert.get(), 0, key, value);
        return Run(upsert.get());
    }

    // The upsert of n rows as one statement, prepared once; null when it cannot be prepared.
    sqlite3_stmt* UpsertOf(size_t n) {
        if (n == 1) return upsert.get();
        Statement& statement = upsertRows[n - 2];
        if (!statement) {
            std::string sql = "INSERT INTO kv(key, type, value) VALUES";
            for (size_t row = 0; row < n; ++row) {
                const size_t first = 3 * row;
                sql += (row ? ",(?" : "(?") + std::to_string(first + 1) + ",?" + std::to_string(first + 2) +
                       ",?" + std::to_string(first + 3) + ")";
            }
            sql += " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
            if (Prepare(sql.c_str(), &statement) != SQLITE_OK) statement.reset();
        }
        return statement.get();
    }

    // A usual save writes a few readable values and deletes nothing: one upsert statement
    // then writes them all, and as a statement outside a transaction it is its own
    // transaction (it takes the write lock at its start, as BEGIN IMMEDIATE does, and a
    // failure rolls all of it back). That spares the BEGIN and COMMIT statements, which cost
    // about as much as the write. Answers false, having written nothing, when the flush is
    // not of that kind; *ok then is untouched.
    bool WriteInOneStatement(bool* ok) {
        const size_t n = dirty.size();
        if (n == 0 || n > kMaxRowsPerStatement || !sqlite3_get_autocommit(db.get())) return false;
        std::pair<const std::string*, const Value*> rows[kMaxRowsPerStatement];
        size_t count = 0;
        for (const std::string& key : dirty) {
            const Value* value = Find(key);
            if (!value) return false;  // a delete, or a row kept exactly as it was read
            rows[count++] = {&key, value};
        }
        sqlite3_stmt* s = UpsertOf(n);
        if (!s) return false;
        for (size_t row = 0; row < n; ++row)
            BindRow(s, static_cast<int>(3 * row), *rows[row].first, *rows[row].second);
        *ok = Run(s);
        return true;
    }

    bool WriteRaw(const std::string& key, const UnreadableRow& row) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        BindRaw(s, 2, row.type.get());
        BindRaw(s, 3, row.value.get());
        return Run(s);
    }

    bool WriteKey(const std::string& key) {
        if (const Value* value = Find(key)) return WriteRow(key, *value);
        auto it = unreadable.find(key);
        return it != unreadable.end() ? WriteRaw(key, it->second) : DeleteRow(key);
    }

    bool DeleteRow(const std::string& key) {
        sqlite3_bind_text64(remove.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Run(remove.get());
    }

    void RememberFile() {
        file = FileId::Of(path);
        fileFd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        lastPathCheck = std::chrono::steady_clock::now();
    }

    // SQLite makes the journals when it first needs them, so they are looked at after each
    // flush until found. A journal once found stays the same file while the connection is
    // open (a WAL is rewound in place, not made anew), and a WAL-mode connection never makes
    // a rollback journal: after the first flush nothing is looked at, which keeps stat calls
    // off the save path. An exclusive connection keeps the WAL index in memory and makes no -shm.
    bool Sought(size_t index) const {
        const std::string_view suffix = kCompanionSuffixes[index];
        return !journals[index].known && !(walMode && suffix == "-journal") && !(exclusive && suffix == "-shm");
    }
    void RememberJournals() {
        bool any = false;
        for (size_t i = 0; i < std::size(kCompanionSuffixes); ++i) any = any || Sought(i);
        if (!any || !db || Fate() != FileFate::Same) return;
        for (size_t i = 0; i < std::size(kCompanionSuffixes); ++i) {
            if (!Sought(i)) continue;
            FileId id = FileId::Of(WithSuffix(path, kCompanionSuffixes[i]));
            if (id.known) journals[i] = id;
        }
    }

    bool IsOwnJournal(size_t index) const {
        return FileId::Of(WithSuffix(path, kCompanionSuffixes[index])) == journals[index];
    }

    // Resolving the path each flush cost a fifth of a save; the open file's link count is asked
    // instead, and the path only now and then or once the count says the file left its name.
    FileFate Fate() const {
        if (!file.known) return FileFate::Unknown;
        const auto now = std::chrono::steady_clock::now();
        struct stat own {};
        if (fileFd.fd >= 0 && ::fstat(fileFd.fd, &own) == 0 && own.st_nlink > 0 &&
            now - lastPathCheck < kPathCheckInterval) {
            return FileFate::Same;
        }
        lastPathCheck = now;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return errno == ENOENT || errno == ENOTDIR ? FileFate::Gone : FileFate::Unknown;
        }
        return FileId{true, info.st_dev, info.st_ino} == file ? FileFate::Same : FileFate::Replaced;
    }

    void Disconnect() {
        upsert.reset();
        for (Statement& statement : upsertRows) statement.reset();
        remove.reset();
        removeAll.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        db.reset();
        fileFd.Reset();
        walMode = false;
    }

    // Makes sure the store writes to the file at its path. A store whose file was
    // deleted would go on writing to the unlinked file, and one whose file was
    // replaced to a file nobody reads any more: both lose everything at the next
    // start. Such a store closes its old file and writes its whole state to a new one.
    bool EnsureFile(std::string* failure) {
        if (db) {
            const FileFate fate = Fate();
            if (fate == FileFate::Same || fate == FileFate::Unknown) return true;
            // SQLite leaves the journals of a moved file where they are when it
            // closes; they are set aside below, so none is replayed into the new file.
            Disconnect();
            Debug::LogWarning("DeviceStore: " + Quote(path.string()) +
                              (fate == FileFate::Gone ? " was deleted" : " was replaced by another file") +
                              " while the store was open; writing the whole state to a new file");
        }
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            *failure = "cannot create " + Quote(path.parent_path().string()) + ": " + ec.message();
            return false;
        }
        if (!SetAsideWhatIsAtPath(failure)) return false;
        // The new file is made here, exclusively, so the store never loads or
        // overwrites a file that appeared in between.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            *failure = "cannot create " + Quote(path.string()) + ": " + std::strerror(errno);
            return false;
        }
        ::close(fd);
        OpenResult result = Connect();
        if (result.status != OpenStatus::Ok) {
            Disconnect();
            *failure = result.message;
            return false;
        }
        RememberFile();
        for (FileId& journal : journals) journal = {};
        RememberJournals();
        rewriteAll = true;
        return true;
    }

    bool SetAsideWhatIsAtPath(std::string* failure);

    bool FlushLocked() {
        std::string failure;
        bool ok = EnsureFile(&failure);
        if (ok && !injectedFlushFailure.empty()) {
            failure = injectedFlushFailure;
            ok = false;
        }
        if (ok && !rewriteAll && !clearAll && dirty.empty()) return Flushed();
        if (ok && (rewriteAll || clearAll || !WriteInOneStatement(&ok))) ok = WriteInTransaction();
        RememberJournals();
        if (!ok) {
            if (failure.empty()) failure = Error("flush to " + Quote(path.string()) + " failed");
            Debug::LogError("DeviceStore: " + failure + "; the changes stay pending");
            if (db && !sqlite3_get_autocommit(db.get())) Run(rollback.get());
            lastFlushFailed = true;
            lastError = failure;
            return false;
        }
        dirty.clear();
        clearAll = false;
        rewriteAll = false;
        return Flushed();
    }

    // Every change since the last flush, in one transaction.
    bool WriteInTransaction() {
        bool ok = Run(begin.get());
        if (ok && (clearAll || rewriteAll)) ok = Run(removeAll.get());
        if (rewriteAll) {
            for (auto it = values.begin(); ok && it != values.end(); ++it)
                ok = WriteRow(it->first, it->second);
            for (auto it = unreadable.begin(); ok && it != unreadable.end(); ++it) {
                ok = WriteRaw(it->first, it->second);
            }
        } else {
            for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) ok = WriteKey(*it);
        }
        return ok && Run(commit.get());
    }

    bool Flushed() {
        flushedStamp.store(changeStamp.load(std::memory_order_relaxed), std::memory_order_release);
        lastFlushFailed = false;
        lastError.clear();
        return true;
    }
};

DeviceStore::DeviceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {

void Notify(const DeviceStore::FlushObserver& observer, bool saved, const std::string& error) {
    if (!observer) return;
    try {
        observer(saved, error);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("DeviceStore: the flush observer threw");
    }
}

}  // namespace

DeviceStore::~DeviceStore() {
    std::unique_lock lock(impl_->mutex);
    const bool saved = impl_->FlushLocked();
    FlushObserver observer = std::move(impl_->observer);
    const std::string error = impl_->lastError;
    lock.unlock();
    Notify(observer, saved, error);
}

namespace {

// Moves a database file and its companions (those of them that exist) aside under
// path + tag + Unix seconds, a name no earlier copy uses, so the next open starts
// fresh and nothing is overwritten. Answers false, with *error, when something could
// not be moved; *aside is the new name, empty when there was nothing to move.
bool MoveAside(const std::filesystem::path& path, std::string_view tag, std::filesystem::path* aside,
               std::string* error, const std::function<bool(size_t companion)>& takes = {}) {
    aside->clear();
    auto moves = [&](size_t i) {
        return Exists(WithSuffix(path, kCompanionSuffixes[i])) && (!takes || takes(i));
    };
    bool any = Exists(path);
    for (size_t i = 0; i < std::size(kCompanionSuffixes); ++i) any |= moves(i);
    if (!any) return true;

    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::filesystem::path base = WithSuffix(path, std::string(tag) + std::to_string(seconds));
    std::filesystem::path name = base;
    auto taken = [](const std::filesystem::path& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kCompanionSuffixes) {
            if (Exists(WithSuffix(candidate, suffix))) return true;
        }
        return false;
    };
    for (int n = 2; taken(name); ++n) {
        name = WithSuffix(base, std::string(1, '.').append(std::to_string(n)));
    }

    std::error_code ec;
    if (Exists(path)) {
        std::filesystem::rename(path, name, ec);
        if (ec) {
            *error = "cannot move " + Quote(path.string()) + " aside to " + Quote(name.string()) + ": " +
                     ec.message();
            return false;
        }
    }
    *aside = name;
    // A leftover journal next to a fresh database would be replayed into it.
    for (size_t i = 0; i < std::size(kCompanionSuffixes); ++i) {
        if (!moves(i)) continue;
        const auto companion = WithSuffix(path, kCompanionSuffixes[i]);
        std::filesystem::rename(companion, WithSuffix(name, kCompanionSuffixes[i]), ec);
        if (ec) {
            *error = "cannot move " + Quote(companion.string()) + " aside: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<DeviceStore> DeviceStore::Open(const std::filesystem::path& dataDir, std::string* error,
                                               Options options) {
    auto fail = [&](const std::string& message) -> std::unique_ptr<DeviceStore> {
        Debug::LogError("DeviceStore: " + message);
        if (error) *error = message;
        return nullptr;
    };
    if (error) error->clear();

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        return fail("cannot create the data directory " + Quote(dataDir.string()) + ": " +
                    (ec ? ec.message() : "not a directory"));
    }

    auto impl = std::make_unique<Impl>();
    impl->path = dataDir / kFileName;
    impl->exclusive = options.exclusive;
    OpenResult result = impl->Connect();
    if (result.status == OpenStatus::Unusable) {
        impl = std::make_unique<Impl>();  // closes the bad file before it moves
        impl->path = dataDir / kFileName;
        impl->exclusive = options.exclusive;
        std::string moveError;
        std::filesystem::path aside;
        if (!MoveAside(impl->path, ".corrupt-", &aside, &moveError))
            return fail(result.message + "; " + moveError);
        const std::string note =
            result.message + "; moved it aside as " + Quote(aside.string()) + " and started an empty store";
        Debug::LogError("DeviceStore: " + note);
        if (error) *error = note;
        result = impl->Connect();
    }
    if (result.status != OpenStatus::Ok) return fail(result.message);
    impl->RememberFile();
    impl->RememberJournals();
    return std::unique_ptr<DeviceStore>(new DeviceStore(std::move(impl)));
}

// What is found at the path when the store's own file was lost: a replacement (with
// the journals that came with it) is somebody's data and is kept; the store's own
// journals of the lost file are stale and go aside on their own, so neither is
// replayed into the other file.
bool DeviceStore::Impl::SetAsideWhatIsAtPath(std::string* failure) {
    std::filesystem::path aside;
    if (Exists(path)) {
        if (!MoveAside(path, ".replaced-", &aside, failure, [this](size_t i) { return !IsOwnJournal(i); })) {
            return false;
        }
        Debug::LogWarning("DeviceStore: moved the file that replaced " + Quote(path.string()) + " aside as " +
                          Quote(aside.string()));
    }
    return MoveAside(path, ".stale-", &aside, failure);
}

int32_t DeviceStore::GetInt(std::string_view key, int32_t def) const {
    impl_->reads.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(impl_->mutex);
    const Value* value = impl_->Find(key);
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : def;
}

float DeviceStore::GetFloat(std::string_view key, float def) const {
    impl_->reads.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(impl_->mutex);
    const Value* value = impl_->Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string DeviceStore::GetString(std::string_view key, std::string def) const {
    impl_->reads.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(impl_->mutex);
    const Value* value = impl_->Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : def;
}

void DeviceStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Set(key, Value(std::in_place_type<int32_t>, value));
}

void DeviceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Set(key, Value(std::in_place_type<float>, value));
}

void DeviceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    // A record is saved by rewriting its text under the same key after almost every change:
    // the text is compared and copied into the string already held, with no new value made.
    impl_->KeepUnreadableBeforeWrite(key);
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) {
        if (auto* held = std::get_if<std::string>(&it->second)) {
            if (*held == value) return;  // already stored or already pending
            held->assign(value);
            impl_->MarkDirty(key);
            return;
        }
    }
    impl_->Set(key, Value(std::in_place_type<std::string>, value));
}

bool DeviceStore::HasKey(std::string_view key) const {
    impl_->reads.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(impl_->mutex);
    return impl_->Find(key) != nullptr;
}

uint64_t DeviceStore::ReadCount() const { return impl_->reads.load(std::memory_order_relaxed); }

uint64_t DeviceStore::ChangeStamp() const { return impl_->changeStamp.load(std::memory_order_acquire); }

bool DeviceStore::FlushedThrough(uint64_t changeStamp) const {
    return changeStamp <= impl_->flushedStamp.load(std::memory_order_acquire);
}

uint64_t DeviceStore::Serial() const { return impl_->serial; }

bool DeviceStore::IsUnreadable(std::string_view key, std::string* reason) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->unreadable.find(key);
    if (it == impl_->unreadable.end()) return false;
    if (reason) *reason = it->second.reason;
    return true;
}

void DeviceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    impl_->KeepUnreadableBeforeWrite(key);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->MarkDirty(it->first);
    impl_->values.erase(it);
}

void DeviceStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->values.clear();
    impl_->unreadable.clear();  // asked for: everything goes, unreadable rows too
    impl_->dirty.clear();
    impl_->clearAll = true;
    impl_->changeStamp.store(NextChangeStamp(), std::memory_order_release);
}

std::string DeviceStore::KeepAside(std::string_view prefix, std::string_view text) {
    std::unique_lock lock(impl_->mutex);
    std::string key = impl_->AsideName(prefix);
    impl_->Set(key, Value(std::in_place_type<std::string>, text));
    const bool saved = impl_->FlushLocked();
    FlushObserver observer = impl_->observer;
    const std::string error = impl_->lastError;
    lock.unlock();
    Notify(observer, saved, error);
    return key;
}

std::string DeviceStore::KeepAsideIfNotText(std::string_view key, std::string_view prefix,
                                            std::string* reason) {
    std::unique_lock lock(impl_->mutex);
    std::string aside;
    if (auto row = impl_->unreadable.find(key); row != impl_->unreadable.end()) {
        if (reason) *reason = row->second.reason;
        aside = impl_->MoveUnreadable(row, prefix);
    } else if (auto found = impl_->values.find(key);
               found != impl_->values.end() && !std::holds_alternative<std::string>(found->second)) {
        if (reason)
            *reason = std::string("it holds ") + (found->second.index() == 0 ? "an int" : "a float") +
                      ", not a text";
        const std::string old = found->first;
        aside = impl_->AsideName(prefix);
        Value value = std::move(found->second);
        impl_->values.erase(found);
        impl_->values.emplace(aside, std::move(value));
        impl_->MarkDirty(old);
        impl_->MarkDirty(aside);
    } else {
        return "";
    }
    const bool saved = impl_->FlushLocked();
    FlushObserver observer = impl_->observer;
    const std::string error = impl_->lastError;
    lock.unlock();
    Notify(observer, saved, error);
    return aside;
}

bool DeviceStore::Flush() {
    std::unique_lock lock(impl_->mutex);
    if (impl_->flushHolds > 0) {
        impl_->flushAskedWhileHeld = true;
        return true;
    }
    const bool saved = impl_->FlushLocked();
    FlushObserver observer = impl_->observer;
    const std::string error = impl_->lastError;
    lock.unlock();
    Notify(observer, saved, error);
    return saved;
}

void DeviceStore::HoldFlushes() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->flushHolds;
}

bool DeviceStore::ReleaseFlushes(bool flush) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->flushHolds == 0) return true;
        if (--impl_->flushHolds > 0) return true;
        const bool asked = impl_->flushAskedWhileHeld;
        impl_->flushAskedWhileHeld = false;
        if (!asked || !flush) return true;
    }
    return Flush();
}

bool DeviceStore::LastFlushFailed() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastFlushFailed;
}

std::string DeviceStore::LastFlushError() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastError;
}

void DeviceStore::FailFlushesForTesting(std::string reason) {
    std::lock_guard lock(impl_->mutex);
    impl_->injectedFlushFailure = std::move(reason);
}

void DeviceStore::SetFlushObserver(FlushObserver observer) {
    std::lock_guard lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

std::vector<std::string> DeviceStore::Keys() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> keys;
    keys.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

const std::filesystem::path& DeviceStore::Path() const {
    return impl_->path;
}

}  // namespace platform
