// The player's cloud copy as a restore reads it: the fields text of the row users/{uid}/saves/main
// in the cloud database (a copy another device or an older build wrote, a row damaged on disk),
// read by the document store and applied to a device store holding a known good game. The input
// is the row's text.
// - A row the store cannot read answers DataLoss and stays in the database as it was; the
//   device keeps its game untouched.
// - A row it reads is a document that the store writes and reads back the same.
// - A document without a "data" map changes nothing on the device. One with it is applied; the
//   snapshot the device then builds, applied in turn, leaves the same snapshot: what a restore
//   wrote into the device store reads back as itself. Applying the same document twice leaves
//   the device store as once, but for the copies of damaged values each load keeps aside
//   (those are only ever added).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/docstore/EmbeddedDocumentStore.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"

namespace {

using platform::DocumentMap;
using platform::EmbeddedDocumentStore;

constexpr const char* kPath = "users/fuzz/saves/main";
constexpr const char* kCopyPath = "users/fuzz/saves/copy";
// The device's game before each input: a record, a synced counter and a setting that is not synced.
constexpr const char* kGoodRecord = "{\"level\":12}";

struct Harness {
    fuzz::ScratchDir scratch{"cloud_restore"};
    std::filesystem::path dir = scratch.path();
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<EmbeddedDocumentStore> cloud;

    Harness() {
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directories(dir / "cloud");
        platform::EngineOptions options;
        options.dataDir = dir / "data";
        options.clockStart = platform::DateTime(2026, 3, 14, 9, 30, 0, platform::DateTimeKind::Utc);
        engine = std::make_unique<platform::Engine>(options);
        cloud = std::make_unique<EmbeddedDocumentStore>(dir / "cloud", [] { return std::optional<std::string>("fuzz"); });
    }
    ~Harness() {
        GameData::Install(nullptr);
        cloud.reset();
        engine.reset();
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

template <class T>
platform::Task<T> Finish(platform::Task<T> task) {
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) TheHarness().engine->Tick();
    FUZZ_CHECK_MSG(task.IsCompleted(), "a document store task did not complete");
    return task;
}

// The raw row, as the database holds it.
struct RawDatabase {
    sqlite3* db = nullptr;
    RawDatabase() {
        const auto file = TheHarness().cloud->DatabaseFile();
        FUZZ_CHECK(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
        sqlite3_busy_timeout(db, 1000);
    }
    ~RawDatabase() { sqlite3_close(db); }
    void Put(std::string_view fields) {
        sqlite3_stmt* statement = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(db, "UPDATE documents SET fields = ?1 WHERE path = ?2", -1, &statement,
                                      nullptr) == SQLITE_OK);
        sqlite3_bind_text(statement, 1, fields.data(), static_cast<int>(fields.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, kPath, -1, SQLITE_STATIC);
        FUZZ_CHECK(sqlite3_step(statement) == SQLITE_DONE);
        sqlite3_finalize(statement);
        FUZZ_CHECK(sqlite3_changes(db) == 1);
    }
    std::optional<std::string> Get() {
        sqlite3_stmt* statement = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT fields FROM documents WHERE path = ?1", -1, &statement, nullptr) ==
                   SQLITE_OK);
        sqlite3_bind_text(statement, 1, kPath, -1, SQLITE_STATIC);
        std::optional<std::string> text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            text = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return text;
    }
};

// Each key with its value as every type reads it.
std::map<std::string, std::string> Contents(const platform::DeviceStore& store) {
    std::map<std::string, std::string> contents;
    for (const auto& key : store.Keys()) {
        const float number = store.GetFloat(key, -7.5f);
        uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        contents[key] = std::to_string(store.GetInt(key, -7)) + "|" + std::to_string(bits) + "|" +
                        store.GetString(key, "\x01");
    }
    return contents;
}

// The copies the store or a record's loader keeps of a value it could not read.
bool IsAside(const std::string& key) {
    return key.find("_corrupt_") != std::string::npos;
}

std::map<std::string, std::string> WithoutAside(std::map<std::string, std::string> contents) {
    std::erase_if(contents, [](const auto& entry) { return IsAside(entry.first); });
    return contents;
}

void ResetDevice(platform::DeviceStore& store) {
    store.DeleteAll();
    store.SetString(GameData::Key, kGoodRecord);
    store.SetInt("piggy_bank_iap_count", 4);
    store.SetString("settings_music", "on");
    FUZZ_CHECK(store.Flush());
    GameData::Load();
}

const platform::DocumentMap* DataOf(const DocumentMap& document) {
    return CloudSyncService::TryGetDataMap(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every unreadable row and value is logged
    auto& harness = TheHarness();
    // The row the inputs are put into, and the database's tables.
    Finish(harness.cloud->SetAsync(kPath, DocumentMap{{"schema", int64_t{1}}}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto& harness = TheHarness();
    platform::DeviceStore& store = *harness.engine->Store();
    ResetDevice(store);
    const auto good = Contents(store);
    {
        RawDatabase raw;
        raw.Put(input);
    }

    const auto read = Finish(harness.cloud->GetAsync(kPath));
    if (!read.IsCompletedSuccessfully()) {
        try {
            (void)read.Result();
        } catch (const platform::DocumentStoreException& e) {
            FUZZ_CHECK_MSG(e.Code() == platform::DocumentErrorCode::DataLoss, "an unreadable row answered %s",
                           platform::DocumentErrorCodeName(e.Code()));
        }
        RawDatabase raw;
        FUZZ_CHECK_MSG(raw.Get() == std::string(input), "an unreadable row was not kept as it was");
        FUZZ_CHECK(Contents(store) == good);
        return 0;
    }
    const platform::DocumentSnapshot& snapshot = read.Result();
    FUZZ_CHECK(snapshot.exists);
    const DocumentMap document = snapshot.fields;

    // What the store read, it writes and reads back the same.
    const auto write = Finish(harness.cloud->SetAsync(kCopyPath, document));
    FUZZ_CHECK_MSG(write.IsCompletedSuccessfully(), "a document the store read is refused on writing");
    const auto copy = Finish(harness.cloud->GetAsync(kCopyPath));
    FUZZ_CHECK(copy.IsCompletedSuccessfully() && copy.Result().exists);
    FUZZ_CHECK_MSG(copy.Result().fields == document, "a written document reads back otherwise");

    if (!DataOf(document)) {
        FUZZ_CHECK(!CloudSyncService::ApplyCloudToLocal(document));
        FUZZ_CHECK_MSG(Contents(store) == good, "a document without data changed the device");
        return 0;
    }
    CloudSyncService::ApplyCloudToLocal(document);
    const auto once = Contents(store);
    const DocumentMap built = CloudSnapshotBuilder::BuildFirestoreData();
    CloudSyncService::ApplyCloudToLocal(document);
    // A damaged record in the copy is kept aside again by each load: copies are only added.
    const auto twice = Contents(store);
    for (const auto& [key, value] : once)
        if (IsAside(key)) FUZZ_CHECK_MSG(twice.count(key) && twice.at(key) == value, "an aside copy %s was lost", key.c_str());
    FUZZ_CHECK_MSG(WithoutAside(twice) == WithoutAside(once), "applying the same cloud copy twice differs from once");

    CloudSyncService::ApplyCloudToLocal(built);
    const DocumentMap rebuilt = CloudSnapshotBuilder::BuildFirestoreData();
    FUZZ_CHECK(DataOf(built) && DataOf(rebuilt));
    FUZZ_CHECK_MSG(*DataOf(rebuilt) == *DataOf(built), "the device's snapshot, restored, builds another snapshot");
    GameData::Install(nullptr);
    return 0;
}
