/*
 * Applies a conversion step when the version recorded for its id is behind, then records the new
 * version in the device store. The runner asks the store for the recorded version, runs the
 * conversion and only then writes the version back. The store answers from one in-memory record
 * that Load fills on first use; a change goes into that record first and is then written out whole
 * as JSON.
 */
#include "player_data/cloud/DataMigrationRunner.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

}  // namespace

// ---------------------------------------------------------------- device-store record

DeviceStoreDataMigrationStore* DeviceStoreDataMigrationStore::Instance() {
    static DeviceStoreDataMigrationStore instance;
    return &instance;
}

// Returns a reference into the cache, so it must not be held across InvalidateCache or a change of
// the current store. An absent key gives an empty record, in which every id reads as version 0.
DataMigrationVersionData& DeviceStoreDataMigrationStore::Load() {
    platform::DeviceStore* store = Store();
    // Having no store is cached too, with a null source, so versions set without a store stay
    // readable. Once a store appears the pointers differ, and its own record replaces them.
    if (_cache && cacheSource_ == store) return *_cache;
    DataMigrationVersionData data;
    std::string why;
    const std::string kept =
        store ? store->KeepAsideIfNotText(Key, std::string(Key) + "_corrupt_", &why) : "";
    if (!kept.empty()) {
        platform::Debug::LogError(std::string("[DataMigration] The stored \"") + Key + "\" cannot be read (" +
                                  why + "); kept it under \"" + kept + "\"; every migration will run again.");
    }
    if (store && store->HasKey(Key)) {
        std::string text = store->GetString(Key);
        try {
            platform::JsonUtility::FromJsonOverwrite(text, data);
        } catch (const std::exception& e) {
            // Nothing counts as applied, so every step runs again; the next recorded version
            // replaces the unreadable text.
            data = DataMigrationVersionData{};
            platform::Debug::LogError(std::string("[DataMigration] The stored \"") + Key +
                                      "\" cannot be read (" + e.what() +
                                      "); every migration will run again.");
        }
    }
    _cache = std::move(data);
    cacheSource_ = store;
    return *_cache;
}

int32_t DeviceStoreDataMigrationStore::GetAppliedVersion(const std::string& migrationId) {
    for (const auto& entry : Load().entries)
        if (entry.id == migrationId) return entry.version;
    return 0;
}

void DeviceStoreDataMigrationStore::SetAppliedVersion(const std::string& migrationId, int32_t version) {
    DataMigrationVersionData& data = Load();
    bool found = false;
    for (auto& entry : data.entries) {
        if (entry.id == migrationId) {
            entry.version = version;
            found = true;
            break;
        }
    }
    if (!found) data.entries.push_back(DataMigrationVersionEntry{migrationId, version});
    platform::DeviceStore* store = Store();
    if (!store) {
        platform::Debug::LogError("[DataMigration] No device store: the applied version of \"" + migrationId +
                                  "\" is kept for this run only.");
        return;
    }
    store->SetString(Key, platform::JsonUtility::ToJson(data));
    // Stamped before the flush, so the record and the clock that marks it as progress go out
    // together.
    LocalSaveClock::TouchUtcNow();
    store->Flush();
}

// The next SetAppliedVersion writes the whole cached record, so without this call an old copy
// would overwrite a record that was just restored.
void DeviceStoreDataMigrationStore::InvalidateCache() {
    _cache.reset();
    cacheSource_ = nullptr;
}

// ---------------------------------------------------------------- runner

bool DataMigrationRunner::Run(IDataMigrationStep* step) {
    return Run(step, DeviceStoreDataMigrationStore::Instance());
}

bool DataMigrationRunner::Run(IDataMigrationStep* step, IDataMigrationStore* store) {
    if (!step || !store) return false;
    // The runner never stops its caller: whatever throws is logged and counts as not applied.
    try {
        const std::string id = step->Id();
        const int32_t version = step->Version();
        if (id.empty() || version <= 0) return false;
        // With version 1 recorded, a step of version 2 runs and records 2; at the next call 2 >= 2
        // ends here. False therefore means either already applied or failed.
        if (store->GetAppliedVersion(id) >= version) return false;
        // Must cope with state it has already converted: an unreadable record makes every step run
        // again.
        step->Migrate();
        store->SetAppliedVersion(id, version);
        return true;
    } catch (...) {
        platform::Debug::LogException(std::current_exception());
        return false;
    }
}

int DataMigrationRunner::RunAll(const std::vector<IDataMigrationStep*>& steps) {
    return RunAll(steps, DeviceStoreDataMigrationStore::Instance());
}

int DataMigrationRunner::RunAll(const std::vector<IDataMigrationStep*>& steps, IDataMigrationStore* store) {
    if (!store) return 0;
    int applied = 0;
    // A failed step does not stop the later ones, so a step must not count on an earlier one
    // having succeeded.
    for (IDataMigrationStep* step : steps)
        if (Run(step, store)) ++applied;
    return applied;
}
