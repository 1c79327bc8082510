#include "platform/services/docstore/EmbeddedDocumentStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/services/Services.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/docstore/EmbeddedCloud.h"

namespace platform {

namespace {

constexpr const char* kTag = "[EmbeddedDocumentStore] ";
constexpr std::size_t kMaxSegmentBytes = 200;

// The schema: constant text, never built from input. "fields" of the aside table has no type,
// so a row is kept exactly as it was stored (a blob or a null too).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS documents(path TEXT PRIMARY KEY NOT NULL, fields TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS corrupt_documents(id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "path TEXT NOT NULL, fields, reason TEXT NOT NULL);";
constexpr const char* kSelect = "SELECT fields FROM documents WHERE path = ?1";
constexpr const char* kUpsert =
    "INSERT INTO documents(path, fields) VALUES(?1, ?2) ON CONFLICT(path) DO UPDATE SET fields = excluded.fields";
constexpr const char* kDelete = "DELETE FROM documents WHERE path = ?1";
constexpr const char* kCheckAside = "INSERT INTO corrupt_documents(path, fields, reason) VALUES(?1, ?2, ?3)";
constexpr const char* kKeepAside =
    "INSERT INTO corrupt_documents(path, fields, reason) SELECT path, fields, ?2 FROM documents WHERE path = ?1";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void Fail(DocumentErrorCode code, const std::string& message) {
    throw DocumentStoreException(code, message);
}

// Splits and checks a document path: an even number of non-empty segments, none "." or "..".
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            segments.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    segments.push_back(std::move(current));
    if (segments.size() < 2 || segments.size() % 2 != 0)
        Fail(DocumentErrorCode::InvalidArgument, "not a document path (collection/document pairs): \"" + path + "\"");
    for (const auto& segment : segments) {
        if (segment.empty() || segment == "." || segment == ".." || segment.size() > kMaxSegmentBytes ||
            segment.find('\0') != std::string::npos)
            Fail(DocumentErrorCode::InvalidArgument, "bad segment in document path \"" + path + "\"");
    }
    return segments;
}

OrderedJson ToJson(const DocumentValue& value, int depth) {
    using Kind = DocumentValue::Kind;
    if (depth > EmbeddedDocumentStore::kMaxDepth)
        Fail(DocumentErrorCode::InvalidArgument, "document nested deeper than " +
                                                     std::to_string(EmbeddedDocumentStore::kMaxDepth) + " levels");
    switch (value.GetKind()) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return value.AsBool();
        case Kind::Integer: return value.AsInteger();
        case Kind::Double: {
            double d = value.AsDouble();
            if (!std::isfinite(d)) Fail(DocumentErrorCode::InvalidArgument, "a document cannot hold a non-finite number");
            return d;
        }
        case Kind::Text: return value.AsText();
        case Kind::Map: {
            OrderedJson object = OrderedJson::object();
            for (const auto& [name, field] : value.AsMap()) object[name] = ToJson(field, depth + 1);
            return object;
        }
        case Kind::List: {
            OrderedJson array = OrderedJson::array();
            for (const auto& item : value.AsList()) array.push_back(ToJson(item, depth + 1));
            return array;
        }
    }
    return nullptr;
}

OrderedJson FieldsToJson(const DocumentMap& fields) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [name, field] : fields) object[name] = ToJson(field, 1);
    return object;
}

// Answers nullopt (with *why) for a JSON value that no written document could hold. `depth` counts
// as writing does (the row's fields at 1), so a row nested deeper than a write allows is refused
// too: what the store reads, it can write again.
std::optional<DocumentValue> FromJson(const OrderedJson& json, std::string* why, int depth = 0) {
    if (depth > EmbeddedDocumentStore::kMaxDepth) {
        *why = "nested deeper than " + std::to_string(EmbeddedDocumentStore::kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (json.is_null()) return DocumentValue();
    if (json.is_boolean()) return DocumentValue(json.get<bool>());
    if (json.is_number_unsigned()) {
        uint64_t n = json.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            *why = "an integer beyond the 64-bit range";
            return std::nullopt;
        }
        return DocumentValue(static_cast<int64_t>(n));
    }
    if (json.is_number_integer()) return DocumentValue(json.get<int64_t>());
    if (json.is_number_float()) return DocumentValue(json.get<double>());
    if (json.is_string()) return DocumentValue(json.get<std::string>());
    if (json.is_array()) {
        DocumentList list;
        for (const auto& item : json) {
            auto value = FromJson(item, why, depth + 1);
            if (!value) return std::nullopt;
            list.push_back(std::move(*value));
        }
        return DocumentValue(std::move(list));
    }
    if (json.is_object()) {
        DocumentMap map;
        for (const auto& [name, item] : json.items()) {
            auto value = FromJson(item, why, depth + 1);
            if (!value) return std::nullopt;
            map.Set(name, std::move(*value));
        }
        return DocumentValue(std::move(map));
    }
    *why = std::string("an unexpected JSON ") + json.type_name();
    return std::nullopt;
}

// One connection to the cloud database, for one call.
class CloudDatabase {
  public:
    // Opens the file; nullptr when it is not there and `create` is false.
    static std::unique_ptr<CloudDatabase> Open(const std::filesystem::path& file, bool create) {
        std::error_code ec;
        const bool existed = std::filesystem::exists(file, ec);
        if (!existed && !create) return nullptr;
        if (!existed) {
            std::filesystem::create_directories(file.parent_path(), ec);
            if (ec)
                Fail(DocumentErrorCode::Unavailable,
                     "cannot make the cloud directory \"" + file.parent_path().string() + "\": " + ec.message());
        }
        auto database = std::unique_ptr<CloudDatabase>(new CloudDatabase(file));
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        database->db_.reset(raw);
        if (rc != SQLITE_OK) database->FailWith(rc, "cannot open it");
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, EmbeddedDocumentStore::kBusyTimeoutMs);
        // The cloud holds every player's saves: readable by this user only (SQLite gives its
        // journal the mode of the database).
        if (!existed)
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         ec);
        // The default rollback journal, not WAL: a shared cloud directory may sit on a file
        // system without the shared memory WAL needs, and every call opens and closes anyway.
        // Tables of ours that are there must have our shape before anything is added beside
        // them: a file of another shape is reported, not changed.
        const bool hasDocuments = database->HasTable("documents");
        const bool hasAside = database->HasTable("corrupt_documents");
        if (hasDocuments) database->Prepare(kUpsert, {});
        if (hasAside) database->Prepare(kCheckAside, {});
        if (!hasDocuments || !hasAside) database->Exec(kSchema, "cannot prepare its tables");
        return database;
    }

    bool HasTable(std::string_view name) {
        Statement statement = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {name});
        int rc = sqlite3_step(statement.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailWith(rc, "cannot read its tables");
        return rc == SQLITE_ROW;
    }

    // A statement with its parameters bound as texts.
    Statement Prepare(const char* sql, std::initializer_list<std::string_view> parameters) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
        Statement statement(raw);
        // Our own statements are known to be sound: one that does not prepare meets tables of
        // another shape, a file this store cannot use.
        if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
        if (rc != SQLITE_OK) FailWith(rc, "cannot prepare a statement");
        int index = 1;
        for (std::string_view parameter : parameters) {
            // Never a null pointer: SQLite would bind that as NULL rather than "".
            const char* data = parameter.data() ? parameter.data() : "";
            rc = sqlite3_bind_text64(raw, index++, data, parameter.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            if (rc != SQLITE_OK) FailWith(rc, "cannot bind a parameter");
        }
        return statement;
    }

    // Runs a statement that returns no rows.
    void Run(const char* sql, std::initializer_list<std::string_view> parameters, const char* what) {
        Statement statement = Prepare(sql, parameters);
        int rc = sqlite3_step(statement.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) FailWith(rc, what);
    }

    void Exec(const char* sql, const char* what) {
        int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) FailWith(rc, what);
    }

    // The stored text of the document, or nullopt when there is no row. A value that is no
    // text sets *notText.
    std::optional<std::string> Select(const std::string& path, bool* notText) {
        Statement statement = Prepare(kSelect, {path});
        int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) FailWith(rc, "cannot read a row");
        *notText = sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        int size = sqlite3_column_bytes(statement.get(), 0);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }

    // Runs `work` in one write transaction (taken at once, so it never has to be upgraded
    // under another process's lock); anything that fails rolls it all back.
    template <class Work>
    void InTransaction(Work&& work) {
        Exec("BEGIN IMMEDIATE", "cannot begin a transaction");
        try {
            work();
            Exec("COMMIT", "cannot commit");
        } catch (...) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A failure as the caller sees it: an unreadable file is DataLoss (logged, and nothing
    // is written over it), a lock held too long or an I/O error is Unavailable.
    [[noreturn]] void FailWith(int rc, const std::string& what) const {
        const int primary = rc & 0xff;
        std::string detail = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
        std::string subject = "the cloud database \"" + file_.string() + "\"";
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            std::string message = subject + " is unreadable and is left as it is (" + what + ": " + detail + ")";
            Debug::LogError(std::string(kTag) + message);
            Fail(DocumentErrorCode::DataLoss, message);
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            Fail(DocumentErrorCode::Unavailable, subject + " stayed locked by another process (" + detail + ")");
        Fail(DocumentErrorCode::Unavailable, subject + ": " + what + " (" + detail + ")");
    }

  private:
    explicit CloudDatabase(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    Db db_;
};

// The fields of a stored row; nullopt with *why when the row cannot be read.
std::optional<DocumentMap> ParseRow(const std::string& text, bool notText, std::string* why) {
    if (notText) {
        *why = "not a JSON text";
        return std::nullopt;
    }
    std::string error;
    auto json = TryParseOrderedJson(text, &error);
    if (!json) {
        *why = "not valid JSON: " + error;
        return std::nullopt;
    }
    if (!json->is_object()) {
        *why = "not a JSON object";
        return std::nullopt;
    }
    auto value = FromJson(*json, why);
    if (!value) return std::nullopt;
    return value->AsMap();
}

}  // namespace

struct EmbeddedDocumentStore::Impl {
    std::filesystem::path cloudDir;
    SignedInUid signedInUid;
    ServiceScript script;
    bool offline = false;
    std::map<std::string, DocumentMap> memory;  // without a cloud directory

    std::filesystem::path DatabaseFile() const {
        if (cloudDir.empty()) return {};
        return cloudDir / kDatabaseFileName;
    }

    // The checks every call makes, in order: offline, scripted failure, path shape, access.
    std::vector<std::string> Admit(const std::string& path, const ScriptStep& step) const {
        if (offline) Fail(DocumentErrorCode::Unavailable, "the document store is offline");
        if (step.failure) Fail(DocumentErrorCode::Unavailable, *step.failure);
        auto segments = SplitPath(path);
        std::optional<std::string> uid = signedInUid ? signedInUid() : std::nullopt;
        if (!uid || uid->empty())
            Fail(DocumentErrorCode::PermissionDenied, "permission denied: nobody is signed in");
        if (segments[0] != "users" || segments[1] != *uid)
            Fail(DocumentErrorCode::PermissionDenied, "permission denied: \"" + path + "\" is not the signed-in user's");
        return segments;
    }

    // Before a write or delete replaces the row: a corrupt one is kept aside, never lost.
    // Runs inside the write's transaction.
    static void KeepCorruptAside(CloudDatabase& database, const std::string& path) {
        bool notText = false;
        auto text = database.Select(path, &notText);
        if (!text) return;
        std::string why;
        if (ParseRow(*text, notText, &why)) return;
        database.Run(kKeepAside, {path, why}, "cannot keep a corrupt row aside");
        Debug::LogError(std::string(kTag) + "document \"" + path + "\" was corrupt (" + why +
                        "); its row is kept in corrupt_documents");
    }

    DocumentSnapshot Get(const std::string& path, const ScriptStep& step) {
        Admit(path, step);
        DocumentSnapshot snapshot;
        snapshot.path = path;
        if (cloudDir.empty()) {
            auto it = memory.find(path);
            if (it != memory.end()) {
                snapshot.exists = true;
                snapshot.fields = it->second;
            }
            return snapshot;
        }
        auto database = CloudDatabase::Open(DatabaseFile(), false);
        if (!database) return snapshot;
        bool notText = false;
        auto text = database->Select(path, &notText);
        if (!text) return snapshot;
        std::string why;
        auto fields = ParseRow(*text, notText, &why);
        if (!fields) {
            std::string message = "document \"" + path + "\" is corrupt (" + why + ")";
            Debug::LogError(std::string(kTag) + message);
            Fail(DocumentErrorCode::DataLoss, message);
        }
        snapshot.exists = true;
        snapshot.fields = std::move(*fields);
        return snapshot;
    }

    void Set(const std::string& path, const DocumentMap& fields, const ScriptStep& step) {
        Admit(path, step);
        std::string text = CompactText(FieldsToJson(fields));
        if (text.size() > kMaxDocumentBytes)
            Fail(DocumentErrorCode::InvalidArgument, "document \"" + path + "\" is over 1 MiB");
        if (cloudDir.empty()) {
            memory[path] = fields;
            return;
        }
        auto database = CloudDatabase::Open(DatabaseFile(), true);
        database->InTransaction([&] {
            KeepCorruptAside(*database, path);
            database->Run(kUpsert, {path, text}, "cannot write a document");
        });
    }

    void Delete(const std::string& path, const ScriptStep& step) {
        Admit(path, step);
        if (cloudDir.empty()) {
            memory.erase(path);
            return;
        }
        auto database = CloudDatabase::Open(DatabaseFile(), false);
        if (!database) return;  // no database: no document to delete
        database->InTransaction([&] {
            KeepCorruptAside(*database, path);
            database->Run(kDelete, {path}, "cannot delete a document");
        });
    }
};

EmbeddedDocumentStore::EmbeddedDocumentStore()
    : EmbeddedDocumentStore(EmbeddedCloud::Directory(), [] { return Services::Auth().CurrentUid(); }) {}

EmbeddedDocumentStore::EmbeddedDocumentStore(std::filesystem::path cloudDir, SignedInUid signedInUid)
    : impl_(std::make_shared<Impl>()) {
    impl_->cloudDir = std::move(cloudDir);
    impl_->signedInUid = std::move(signedInUid);
}

EmbeddedDocumentStore::~EmbeddedDocumentStore() = default;

// The answer waits for its scripted time first, then acts: a document read late reflects the
// writes made while it waited, as a server round trip would.
Task<DocumentSnapshot> EmbeddedDocumentStore::GetAsync(std::string path) {
    auto self = impl_;
    ScriptStep step = self->script.Next("Get");
    co_await detail::WaitForScriptedAnswer(step);
    co_return self->Get(path, step);
}

Task<> EmbeddedDocumentStore::SetAsync(std::string path, DocumentMap fields) {
    auto self = impl_;
    ScriptStep step = self->script.Next("Set");
    co_await detail::WaitForScriptedAnswer(step);
    self->Set(path, fields, step);
}

Task<> EmbeddedDocumentStore::DeleteAsync(std::string path) {
    auto self = impl_;
    ScriptStep step = self->script.Next("Delete");
    co_await detail::WaitForScriptedAnswer(step);
    self->Delete(path, step);
}

ServiceScript& EmbeddedDocumentStore::Script() {
    return impl_->script;
}

void EmbeddedDocumentStore::SetOffline(bool offline) {
    impl_->offline = offline;
}

bool EmbeddedDocumentStore::IsOffline() const {
    return impl_->offline;
}

std::filesystem::path EmbeddedDocumentStore::DatabaseFile() const {
    return impl_->DatabaseFile();
}

const std::filesystem::path& EmbeddedDocumentStore::CloudDirectory() const {
    return impl_->cloudDir;
}

}  // namespace platform
