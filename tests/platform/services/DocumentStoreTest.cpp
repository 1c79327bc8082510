/*
 * Exercises EmbeddedDocumentStore through its asynchronous calls and, beside it, looks straight
 * into its SQLite file. The fixture owns the cloud folder, the store and a log sink, and the store
 * asks the fixture's uid who is signed in, so a test changes user by assigning that member. Tests
 * write and read through helpers that finish each task first; RawDatabase opens a second
 * connection to damage, lock or inspect rows behind the store's back. ErrorLog counts the error
 * lines such damage must produce. The last two tests go through Services instead, to check which
 * cloud folder the default store uses.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/docstore/EmbeddedCloud.h"
#include "platform/services/docstore/EmbeddedDocumentStore.h"

namespace platform {
namespace {

// Document paths alternate collection and document names, so they have an even number of parts;
// the second part has to be the signed-in uid, here the fixture's "u1".
constexpr const char* kSave = "users/u1/saves/main";

// A second connection to the cloud database, as another process (or a damaged disk) would
// touch it.
class RawDatabase {
  public:
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Replaces the stored fields of the row at `path`; a blob when `asBlob`.
    void SetStored(const std::string& path, const std::string& stored, bool asBlob = false) {
        sqlite3_stmt* statement = nullptr;
        // The values are bound, not pasted into the SQL, so broken JSON and quotes arrive in the
        // row byte for byte. Binding as blob or text decides what typeof(fields) later reports.
        ASSERT_EQ(sqlite3_prepare_v2(db_, "UPDATE documents SET fields = ?1 WHERE path = ?2", -1, &statement, nullptr),
                  SQLITE_OK);
        if (asBlob) {
            sqlite3_bind_blob(statement, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(statement, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(statement, 2, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        // An UPDATE that matches no row also ends in SQLITE_DONE, so the row count is what catches
        // a wrong path.
        EXPECT_EQ(sqlite3_changes(db_), 1);
        sqlite3_finalize(statement);
    }
    // The rows of a query as texts, one line per row with columns joined by '|'.
    std::vector<std::string> Rows(const char* sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a failed prepare is
        // recorded here and the null statement skips the loop.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += '|';
                // sqlite3_column_text comes first because it may convert the value;
                // sqlite3_column_bytes then gives the length of that text. A row holding 'a' and
                // NULL becomes "a|NULL".
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row += text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, i))) : "NULL";
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

// The error lines logged while it lives.
class ErrorLog final : public ILogSink {
  public:
    static std::shared_ptr<ErrorLog> Install() {
        auto log = std::make_shared<ErrorLog>();
        Debug::AddSink(log);
        return log;
    }
    void Write(LogType type, std::string_view message) override {
        std::lock_guard lock(mutex_);
        if (type == LogType::Error) lines_.emplace_back(message);
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        // Taking the lines also empties the list, so each size check counts just those logged
        // since the previous Take.
        return std::exchange(lines_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Member order matters here: uid and cloud are set up before store, whose initializer calls Open,
// and store is destroyed before the uid its callback reads.
class DocumentStoreTest : public test::ServiceTest {
  protected:
    std::optional<std::string> uid = "u1";
    std::filesystem::path cloud = dir.path() / "cloud";
    std::unique_ptr<EmbeddedDocumentStore> store = Open();
    std::shared_ptr<ErrorLog> errors = ErrorLog::Install();

    void TearDown() override { Debug::RemoveSink(errors); }

    // The callback reads uid when the store asks, not when it is opened, so assigning uid changes
    // the user of the existing store.
    std::unique_ptr<EmbeddedDocumentStore> Open() {
        return std::make_unique<EmbeddedDocumentStore>(cloud, [this] { return uid; });
    }

    DocumentSnapshot Read(const std::string& path) {
        auto task = store->GetAsync(path);
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
    void Write(const std::string& path, DocumentMap fields) {
        auto task = store->SetAsync(path, std::move(fields));
        EXPECT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << test::FaultMessage(task);
    }
    // The error code a finished task failed with; nullopt when it did not fail so.
    template <class T>
    std::optional<DocumentErrorCode> ErrorOf(const Task<T>& task) {
        // Rethrowing gives the typed exception back so its code can be read. Success and
        // exceptions of another type both give nullopt, which matches no expected code.
        EXPECT_TRUE(Finish(task));
        try {
            if (auto error = task.Exception()) std::rethrow_exception(error);
        } catch (const DocumentStoreException& e) {
            return e.Code();
        } catch (...) {
        }
        return std::nullopt;
    }
};

// The values sit where a JSON round trip easily loses something: 1 << 40 needs more than 32 bits,
// the int64 maximum rounds to 2^63 if it passes through a double, 2.0 could come back as an
// integer, and "zeta" before "alpha" would change under sorting.
DocumentMap FullDocument() {
    return DocumentMap{
        {"schema", 1},
        {"whole", int64_t{1} << 40},
        {"wholeDouble", 2.0},
        {"float", 0.1f},
        {"max", std::numeric_limits<int64_t>::max()},
        {"min", std::numeric_limits<int64_t>::min()},
        {"text", "Tiếng Việt \"quoted\"\n"},
        {"none", nullptr},
        {"flag", false},
        {"data", DocumentMap{{"zeta", 1}, {"alpha", DocumentList{1, 2.5, "x", nullptr, DocumentMap{{"k", true}}}}}},
    };
}

TEST_F(DocumentStoreTest, ADocumentReadsBackWithItsKindsAndOrderAfterARestart) {
    Write(kSave, FullDocument());
    EXPECT_EQ(store->DatabaseFile(), cloud / EmbeddedDocumentStore::kDatabaseFileName);
    // Masked to the permission bits, the mode must be 0600: the owner may read and write the file,
    // group and others get no access.
    EXPECT_EQ(std::filesystem::status(store->DatabaseFile()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    store = Open();  // a new run over the same cloud folder
    DocumentSnapshot snapshot = Read(kSave);
    ASSERT_TRUE(snapshot.exists);
    EXPECT_EQ(snapshot.path, kSave);
    EXPECT_EQ(snapshot.fields, FullDocument());

    // Whole numbers written as integers come back as int64, doubles stay doubles even when whole.
    const DocumentMap& fields = snapshot.fields;
    EXPECT_TRUE(fields.Find("schema")->IsInteger());
    EXPECT_EQ(fields.Find("whole")->AsInteger(), int64_t{1} << 40);
    EXPECT_TRUE(fields.Find("wholeDouble")->IsDouble());
    EXPECT_EQ(fields.Find("wholeDouble")->AsDouble(), 2.0);
    // 0.1f widened to double is not 0.1, but narrowing it again gives back exactly the same float.
    EXPECT_EQ(static_cast<float>(fields.Find("float")->AsDouble()), 0.1f);
    EXPECT_EQ(fields.Find("max")->AsInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(fields.Find("min")->AsInteger(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(fields.Find("schema")->ToDouble(), 1.0);
    EXPECT_THROW(fields.Find("text")->AsInteger(), InvalidCastException);

    std::vector<std::string> order;
    for (const auto& [name, value] : fields) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"schema", "whole", "wholeDouble", "float", "max", "min", "text", "none",
                                               "flag", "data"}));
    std::vector<std::string> nested;
    for (const auto& [name, value] : fields.Find("data")->AsMap()) nested.push_back(name);
    EXPECT_EQ(nested, (std::vector<std::string>{"zeta", "alpha"}));
}

TEST_F(DocumentStoreTest, AWriteReplacesTheWholeDocumentAndDeleteRemovesIt) {
    EXPECT_FALSE(Read(kSave).exists);
    Write(kSave, DocumentMap{{"a", 1}, {"b", 2}});
    // A merge would leave a and b beside c; replacement leaves c alone.
    Write(kSave, DocumentMap{{"c", 3}});
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"c", 3}}));

    auto removed = store->DeleteAsync(kSave);
    ASSERT_TRUE(Finish(removed));
    EXPECT_TRUE(removed.IsCompletedSuccessfully());
    DocumentSnapshot gone = Read(kSave);
    EXPECT_FALSE(gone.exists);
    EXPECT_TRUE(gone.fields.Empty());

    auto again = store->DeleteAsync(kSave);  // nothing there: still a success
    ASSERT_TRUE(Finish(again));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

TEST_F(DocumentStoreTest, OnlyTheSignedInUsersDocumentsAreServed) {
    Write(kSave, DocumentMap{{"level", 7}});
    // A malformed path gives InvalidArgument; a well-formed one outside the user's own branch
    // gives PermissionDenied. "users/u1/saves" has three parts and names a collection, while
    // "../../etc/passwd" has four and fails on its ".." parts. "config/global" is well formed, but
    // lies under no user.
    struct Case {
        std::optional<std::string> signedIn;
        std::string path;
        DocumentErrorCode code;
    } cases[] = {
        {"u2", kSave, DocumentErrorCode::PermissionDenied},
        {std::nullopt, kSave, DocumentErrorCode::PermissionDenied},
        {"u1", "config/global", DocumentErrorCode::PermissionDenied},
        {"u1", "users/u2/saves/main", DocumentErrorCode::PermissionDenied},
        {"u1", "users", DocumentErrorCode::InvalidArgument},
        {"u1", "users/u1/saves", DocumentErrorCode::InvalidArgument},
        {"u1", "users//saves/main", DocumentErrorCode::InvalidArgument},
        {"u1", "users/u1/saves/..", DocumentErrorCode::InvalidArgument},
        {"u1", "../../etc/passwd", DocumentErrorCode::InvalidArgument},
        {"u1", "", DocumentErrorCode::InvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " as " + c.signedIn.value_or("nobody"));
        uid = c.signedIn;
        EXPECT_EQ(ErrorOf(store->GetAsync(c.path)), c.code);
        EXPECT_EQ(ErrorOf(store->SetAsync(c.path, DocumentMap{{"level", 1}})), c.code);
        EXPECT_EQ(ErrorOf(store->DeleteAsync(c.path)), c.code);
    }
    uid = "u1";
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"level", 7}}));  // no refused call touched it
}

TEST_F(DocumentStoreTest, PathsAreKeysNeverSqlAndStayInOneDatabaseFile) {
    Write(kSave, DocumentMap{{"level", 7}});
    // None of these contains a slash, so every path keeps its four parts, and "..\x.json:y" is a
    // name that starts with dots rather than a ".." part. Quotes and comment marks would break or
    // change a statement that pasted the path into its SQL.
    for (const std::string odd : {"x'); DROP TABLE documents; --", "..\\x.json:y", "\"q\" OR 1=1", "%2F"}) {
        SCOPED_TRACE(odd);
        // The odd string is the uid too, otherwise the path would be refused as someone else's.
        uid = odd;
        const std::string path = "users/" + odd + "/saves/" + odd;
        Write(path, DocumentMap{{"a", odd}});
        EXPECT_EQ(Read(path).fields, (DocumentMap{{"a", odd}}));
    }
    uid = "u1";
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"level", 7}}));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cloud)) names.insert(entry.path().filename().string());
    // One name in the folder also means that no journal or WAL file stays behind after the calls.
    EXPECT_EQ(names, (std::set<std::string>{EmbeddedDocumentStore::kDatabaseFileName}));
    EXPECT_TRUE(errors->Take().empty());
}

TEST_F(DocumentStoreTest, ACorruptRowIsReportedAndKeptNotOverwrittenSilently) {
    Write(kSave, DocumentMap{{"a", 1}});
    Write("users/u1/saves/other", DocumentMap{{"o", 1}});
    RawDatabase raw(store->DatabaseFile());
    // The rows fail for different reasons. "[]" is valid JSON but a list where a map is needed;
    // 18446744073709551615 is 2^64 - 1 and exceeds int64, whose maximum is 2^63 - 1; the blob
    // holds good JSON in the wrong storage type.
    struct Case {
        std::string stored;
        bool asBlob;
    } cases[] = {
        {"{\"a\": 1", false},
        {"[]", false},
        {"", false},
        {"{\"n\": 18446744073709551615}", false},
        {"{\"a\": 1}", true},  // a blob, not a JSON text
        // Nested deeper than a write allows: a row the store could not write again.
        {"{\"d\": " + std::string(EmbeddedDocumentStore::kMaxDepth, '[') + "1" +
             std::string(EmbeddedDocumentStore::kMaxDepth, ']') + "}",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        raw.SetStored(kSave, c.stored, c.asBlob);
        EXPECT_EQ(ErrorOf(store->GetAsync(kSave)), DocumentErrorCode::DataLoss);
        EXPECT_EQ(raw.Rows("SELECT fields, typeof(fields) FROM documents WHERE path = 'users/u1/saves/main'"),
                  (std::vector<std::string>{c.stored + (c.asBlob ? "|blob" : "|text")}));  // a read leaves it
        EXPECT_EQ(errors->Take().size(), 1u);
    }

    // A write over it keeps the row aside first, exactly as stored, and says so.
    raw.SetStored(kSave, "{\"a\": 1");
    Write(kSave, DocumentMap{{"b", 2}});
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"b", 2}}));
    // Exactly one row: the failed reads in the loop set nothing aside, only the write did.
    EXPECT_EQ(raw.Rows("SELECT path, fields FROM corrupt_documents"),
              (std::vector<std::string>{"users/u1/saves/main|{\"a\": 1"}));
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM corrupt_documents WHERE reason LIKE 'not valid JSON%'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(errors->Take().size(), 1u);

    // So does a delete.
    raw.SetStored(kSave, "[]");
    auto removed = store->DeleteAsync(kSave);
    ASSERT_TRUE(Finish(removed));
    EXPECT_TRUE(removed.IsCompletedSuccessfully()) << test::FaultMessage(removed);
    EXPECT_FALSE(Read(kSave).exists);
    EXPECT_EQ(raw.Rows("SELECT fields FROM corrupt_documents ORDER BY id"),
              (std::vector<std::string>{"{\"a\": 1", "[]"}));
    EXPECT_EQ(Read("users/u1/saves/other").fields, (DocumentMap{{"o", 1}}));
    EXPECT_EQ(errors->Take().size(), 1u);
}

TEST_F(DocumentStoreTest, AnUnreadableDatabaseGivesAClearErrorAndIsNeverWrittenOver) {
    Write(kSave, DocumentMap{{"a", 1}});
    const auto file = store->DatabaseFile();
    const std::string garbage(4096, 'x');
    for (bool notADatabase : {true, false}) {
        SCOPED_TRACE(notADatabase ? "not a database" : "a database of another shape");
        // The same store object stays in use while the file beneath it is exchanged, so its
        // answers have to come from the file now at that path and not from a connection to the
        // removed one.
        std::filesystem::remove(file);
        if (notADatabase) {
            std::ofstream(file, std::ios::binary) << garbage;
        } else {
            // The temporary closes its connection at the end of this statement, before the size is
            // taken.
            RawDatabase(file).Exec("CREATE TABLE documents(name TEXT, body BLOB)");
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        EXPECT_EQ(ErrorOf(store->GetAsync(kSave)), DocumentErrorCode::DataLoss);
        EXPECT_EQ(ErrorOf(store->SetAsync(kSave, DocumentMap{{"a", 2}})), DocumentErrorCode::DataLoss);
        EXPECT_EQ(ErrorOf(store->DeleteAsync(kSave)), DocumentErrorCode::DataLoss);
        EXPECT_EQ(errors->Take().size(), 3u);
        EXPECT_EQ(std::filesystem::file_size(file, ec), size);
        if (notADatabase) {
            std::string error;
            EXPECT_EQ(detail::ReadTextFile(file, &error), garbage);
        } else {
            RawDatabase check(file);
            // A second name here, such as corrupt_documents, would mean the store had added its
            // own tables to a foreign database.
            EXPECT_EQ(check.Rows("SELECT name FROM sqlite_master"), (std::vector<std::string>{"documents"}));
        }
    }
    // Once the file is gone the store starts afresh.
    std::filesystem::remove(file);
    EXPECT_FALSE(Read(kSave).exists);
    Write(kSave, DocumentMap{{"a", 3}});
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"a", 3}}));
}

TEST_F(DocumentStoreTest, AnotherProcessHoldingTheLockMakesAWriteFailNotHang) {
    Write(kSave, DocumentMap{{"a", 1}});
    RawDatabase other(store->DatabaseFile());
    // BEGIN IMMEDIATE takes the write lock at once, and the DELETE stays uncommitted: the read
    // below must therefore still find a = 1, the last committed state.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("DELETE FROM documents");
    auto blocked = store->SetAsync(kSave, DocumentMap{{"a", 2}});
    EXPECT_EQ(ErrorOf(blocked), DocumentErrorCode::Unavailable);
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"a", 1}}));  // readers are not held up by a writer
    other.Exec("ROLLBACK");
    Write(kSave, DocumentMap{{"a", 2}});
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"a", 2}}));
}

TEST_F(DocumentStoreTest, ValuesTheStoreCannotKeepAreRefusedAndNothingIsWritten) {
    Write(kSave, DocumentMap{{"a", 1}});
    DocumentValue deep = 1;
    // One wrap more than the limit: with a limit of 2 the loop would give [[[1]]].
    for (int i = 0; i < EmbeddedDocumentStore::kMaxDepth + 1; ++i) deep = DocumentList{deep};
    // JSON has no NaN or infinity, and the infinity sits in a nested map, so the check must
    // descend. The "big" text alone fills the byte limit, and the field name and punctuation take
    // it over.
    std::vector<DocumentMap> refused = {
        DocumentMap{{"nan", std::nan("")}},
        DocumentMap{{"inf", DocumentMap{{"x", std::numeric_limits<double>::infinity()}}}},
        DocumentMap{{"deep", deep}},
        DocumentMap{{"big", std::string(EmbeddedDocumentStore::kMaxDocumentBytes, 'x')}},
    };
    for (const auto& fields : refused) {
        EXPECT_EQ(ErrorOf(store->SetAsync(kSave, fields)), DocumentErrorCode::InvalidArgument);
    }
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"a", 1}}));
}

TEST_F(DocumentStoreTest, ScriptedFailuresOfflineAndDelays) {
    Write(kSave, DocumentMap{{"a", 1}});
    // Fails one Set and no more; the Read that follows is untouched. SetOffline differs: it
    // refuses calls until it is turned off.
    store->Script().FailNext("no network", "Set");
    auto failed = store->SetAsync(kSave, DocumentMap{{"a", 2}});
    EXPECT_EQ(ErrorOf(failed), DocumentErrorCode::Unavailable);
    EXPECT_EQ(test::FaultMessage(failed), "no network");
    EXPECT_EQ(Read(kSave).fields, (DocumentMap{{"a", 1}}));

    store->SetOffline(true);
    EXPECT_EQ(ErrorOf(store->GetAsync(kSave)), DocumentErrorCode::Unavailable);
    EXPECT_EQ(ErrorOf(store->DeleteAsync(kSave)), DocumentErrorCode::Unavailable);
    store->SetOffline(false);
    EXPECT_TRUE(Read(kSave).exists);

    store->Script().DelaySeconds(2, "Get");
    auto late = store->GetAsync(kSave);
    // 1 second is short of the 2 second delay; 1 + 1.5 = 2.5 is past it.
    engine->RunSeconds(1);
    EXPECT_FALSE(late.IsCompleted());
    engine->RunSeconds(1.5);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(late.Result().exists);
}

TEST_F(DocumentStoreTest, TwoDataDirectoriesShareOneSetCloudDirectory) {
    test::TempDir sharedCloud;
    test::TempDir otherData;
    struct SettingGuard {
        // Clears the folder override even when an ASSERT leaves the test early. Declared after the
        // two TempDirs, the guard is destroyed before them, so the setting is cleared while the
        // folders still exist.
        ~SettingGuard() { EmbeddedCloud::SetDirectory(std::nullopt); }
    } guard;
    EmbeddedCloud::SetDirectory(sharedCloud.path());
    std::string firstUid;
    {
        auto& auth = Services::EmbeddedAuth();
        auto user = auth.SignInWithCredentialAsync(AuthCredential::Google("token-a"));
        ASSERT_TRUE(Finish(user));
        firstUid = user.Result().uid;
        auto saved = Services::DocumentStore().SetAsync("users/" + firstUid + "/saves/main", DocumentMap{{"level", 12}});
        ASSERT_TRUE(Finish(saved));
        EXPECT_TRUE(saved.IsCompletedSuccessfully()) << test::FaultMessage(saved);
    }
    // The first engine has to be gone before the second is built; assigning straight away would
    // construct the new one while the old still lived.
    engine.reset();
    engine = std::make_unique<Engine>(test::OptionsWithDataDir(otherData.path()));
    auto user = Services::Auth().SignInWithCredentialAsync(AuthCredential::Google("token-a"));
    ASSERT_TRUE(Finish(user));
    EXPECT_EQ(user.Result().uid, firstUid);
    auto read = Services::DocumentStore().GetAsync("users/" + firstUid + "/saves/main");
    ASSERT_TRUE(Finish(read));
    EXPECT_EQ(read.Result().fields, (DocumentMap{{"level", 12}}));
    // The default store asks the authentication service who is signed in.
    EXPECT_EQ(ErrorOf(Services::DocumentStore().GetAsync("users/someone-else/saves/main")),
              DocumentErrorCode::PermissionDenied);
    Services::Auth().SignOut();
    EXPECT_EQ(ErrorOf(Services::DocumentStore().GetAsync("users/" + firstUid + "/saves/main")),
              DocumentErrorCode::PermissionDenied);
    Services::Reset();
}

TEST_F(DocumentStoreTest, TheDefaultCloudIsInsideTheDataDirectory) {
    // Holds only with no override set, which is why the test above clears its own.
    EXPECT_EQ(EmbeddedCloud::Directory(), dir.path() / EmbeddedCloud::kDefaultFolderName);
    EXPECT_EQ(Services::EmbeddedDocuments().CloudDirectory(), dir.path() / EmbeddedCloud::kDefaultFolderName);
    Services::Reset();
}

}  // namespace
}  // namespace platform
