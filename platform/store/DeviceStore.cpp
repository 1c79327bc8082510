#include "platform/store/DeviceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"

namespace platform {
namespace {

constexpr const char* kFileName = "device.db";
// Only another process (say, the sqlite3 tool left in a transaction) can hold the
// lock; waiting longer would stall the game.
constexpr int kBusyTimeoutMs = 1000;
// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

using Value = std::variant<int32_t, float, std::string>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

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
    KeySet dirty;  // keys written or deleted since the last flush
    bool clearAll = false;
    // The statements come after the connection, so they are finalized before it
    // closes.
    Db db;
    Statement upsert;
    Statement remove;
    Statement removeAll;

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
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open " + Quote(path.string()));
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        // Closing a connection checkpoints the WAL into the file and deletes it.
        // Until the file has proved sound that must not happen: it would write into
        // a bad file or throw away its journal, both of which we keep for a look.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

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
        if (mode != "wal") {
            Debug::LogWarning("DeviceStore: " + Quote(path.string()) + " stays in journal mode " +
                              Quote(mode) + "; flushes are still atomic");
        }
        // FULL: in WAL mode NORMAL keeps a crash of the game safe but may lose the
        // last committed flushes on a power cut, and a flush promises durability.
        // Flushes are rare (save points), so the extra fsync is cheap.
        rc = QueryText("PRAGMA synchronous=FULL", nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot configure " + Quote(path.string()));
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

    // Takes one row into memory. A row that makes no sense (edited by hand) is
    // left out with a warning, and left in the file as it is.
    void LoadRow(sqlite3_stmt* row) {
        auto skip = [&](std::string_view key, std::string_view why) {
            Debug::LogWarning("DeviceStore: skipping key " + Quote(key) + " in " + Quote(path.string()) +
                              ": " + std::string(why));
        };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return skip("?", "its key is not text");
        std::string key = ColumnText(row, 0);
        std::string type = ColumnText(row, 1);
        const int storage = sqlite3_column_type(row, 2);

        if (type == "int") {
            if (storage != SQLITE_INTEGER) return skip(key, "an int row without an integer value");
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                return skip(key, "its int value is out of range");
            }
            values.insert_or_assign(std::move(key), static_cast<int32_t>(value));
        } else if (type == "float") {
            double value;
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                value = sqlite3_column_double(row, 2);
            } else if (storage == SQLITE_NULL) {
                // SQLite stores a NaN as NULL.
                value = std::numeric_limits<double>::quiet_NaN();
            } else {
                return skip(key, "a float row without a number");
            }
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
                return skip(key, "its float value is out of range");
            }
            values.insert_or_assign(std::move(key), static_cast<float>(value));
        } else if (type == "string") {
            if (storage != SQLITE_TEXT) return skip(key, "a string row without a text value");
            values.insert_or_assign(std::move(key), ColumnText(row, 2));
        } else {
            return skip(key, "unknown type " + Quote(type));
        }
    }

    void Set(std::string_view key, Value&& value) {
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

    bool WriteRow(const std::string& key, const Value& value) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(s, 2, TypeText(value), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        return Run(s);
    }

    bool DeleteRow(const std::string& key) {
        sqlite3_bind_text64(remove.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Run(remove.get());
    }

    void FlushLocked() {
        if (!clearAll && dirty.empty()) return;
        bool ok = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok && clearAll) ok = Run(removeAll.get());
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            const Value* value = Find(*it);
            ok = value ? WriteRow(*it, *value) : DeleteRow(*it);
        }
        if (ok) ok = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            Debug::LogError("DeviceStore: " +
                            Error("flush to " + Quote(path.string()) + " failed; the changes stay pending"));
            if (!sqlite3_get_autocommit(db.get())) {
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return;
        }
        dirty.clear();
        clearAll = false;
    }
};

DeviceStore::DeviceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DeviceStore::~DeviceStore() {
    std::lock_guard lock(impl_->mutex);
    impl_->FlushLocked();
}

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Moves a bad database file and its companions aside under a name no earlier
// bad copy uses, so the next open starts fresh and nothing is overwritten.
// Answers the new name, or empty when the file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::filesystem::path base = WithSuffix(path, ".corrupt-" + std::to_string(seconds));
    std::filesystem::path aside = base;
    auto taken = [](const std::filesystem::path& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kCompanionSuffixes) {
            if (Exists(WithSuffix(candidate, suffix))) return true;
        }
        return false;
    };
    for (int n = 2; taken(aside); ++n) {
        aside = WithSuffix(base, std::string(1, '.').append(std::to_string(n)));
    }

    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        *error = "cannot move " + Quote(path.string()) + " aside to " + Quote(aside.string()) + ": " +
                 ec.message();
        return {};
    }
    // A leftover journal next to a fresh database would be replayed into it.
    for (const char* suffix : kCompanionSuffixes) {
        const auto companion = WithSuffix(path, suffix);
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            *error = "cannot move " + Quote(companion.string()) + " aside: " + ec.message();
            return {};
        }
    }
    return aside;
}

}  // namespace

std::unique_ptr<DeviceStore> DeviceStore::Open(const std::filesystem::path& dataDir, std::string* error) {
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
    OpenResult result = impl->Connect();
    if (result.status == OpenStatus::Unusable) {
        impl = std::make_unique<Impl>();  // closes the bad file before it moves
        impl->path = dataDir / kFileName;
        std::string moveError;
        const auto aside = MoveAside(impl->path, &moveError);
        if (aside.empty()) return fail(result.message + "; " + moveError);
        const std::string note =
            result.message + "; moved it aside as " + Quote(aside.string()) + " and started an empty store";
        Debug::LogError("DeviceStore: " + note);
        if (error) *error = note;
        result = impl->Connect();
    }
    if (result.status != OpenStatus::Ok) return fail(result.message);
    return std::unique_ptr<DeviceStore>(new DeviceStore(std::move(impl)));
}

int32_t DeviceStore::GetInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(impl_->mutex);
    const Value* value = impl_->Find(key);
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : def;
}

float DeviceStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(impl_->mutex);
    const Value* value = impl_->Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string DeviceStore::GetString(std::string_view key, std::string def) const {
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
    impl_->Set(key, Value(std::in_place_type<std::string>, value));
}

bool DeviceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->Find(key) != nullptr;
}

void DeviceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->MarkDirty(it->first);
    impl_->values.erase(it);
}

void DeviceStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearAll = true;  // also clears rows that were skipped at load
}

std::string DeviceStore::KeepAside(std::string_view prefix, std::string_view text) {
    std::string base = std::string(prefix) + std::to_string(DeviceClock::UtcNow().ToUnixTimeSeconds());
    std::string key = base;
    for (int n = 1; HasKey(key); ++n) key = base + "_" + std::to_string(n);
    SetString(key, std::string(text));
    Flush();
    return key;
}

void DeviceStore::Flush() {
    std::lock_guard lock(impl_->mutex);
    impl_->FlushLocked();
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
