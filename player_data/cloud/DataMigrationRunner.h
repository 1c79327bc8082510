#pragma once
// One-time, versioned conversions of stored feature state.
//
// A step runs only when the version recorded for its id is below the step's version; the new
// version is recorded after the step succeeded, so a failing step runs again at the next call.
// Versions only gate: a step whose version is above the recorded one runs again even when an
// older version of it was applied.
//
// The record of applied versions lives in the device store under "data_migration_versions" as
// the JSON text of DataMigrationVersionData, e.g.
//   {"entries":[{"id":"win_streak_u87_progress","version":1}]}
// It travels with the cloud copy, so a restored save knows which conversions it already had.
// Entries keep the order in which their ids were first recorded; an id occurs at most once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player_data/cloud/IDataMigrationStep.h"

namespace platform {
class DeviceStore;
}

// Where applied versions are kept.
class IDataMigrationStore {
  public:
    virtual ~IDataMigrationStore() = default;
    // 0 when the id was never recorded.
    virtual int32_t GetAppliedVersion(const std::string& migrationId) = 0;
    virtual void SetAppliedVersion(const std::string& migrationId, int32_t version) = 0;
};

struct DataMigrationVersionEntry {
    std::string id;
    int32_t version = 0;
};
PLATFORM_RECORD(DataMigrationVersionEntry, id, version)

struct DataMigrationVersionData {
    std::vector<DataMigrationVersionEntry> entries;
};
PLATFORM_RECORD(DataMigrationVersionData, entries)

// The applied versions in the device store, read once and then served from memory.
class DeviceStoreDataMigrationStore final : public IDataMigrationStore {
  public:
    static constexpr const char* Key = "data_migration_versions";

    // The one store used for the whole run.
    static DeviceStoreDataMigrationStore* Instance();

    // The version of the first entry with exactly this id (case counts); 0 when there is none.
    int32_t GetAppliedVersion(const std::string& migrationId) override;
    // Sets the first entry with this id (a lower version replaces a higher one) or appends one;
    // writes the record, stamps the local save clock and flushes the store.
    void SetAppliedVersion(const std::string& migrationId, int32_t version) override;
    // Forgets what was read, so the next call reads the device store again. Needed whenever the
    // key is changed or deleted behind the store's back (a cloud copy applied, a local wipe).
    void InvalidateCache();

  private:
    DataMigrationVersionData& Load();

    std::optional<DataMigrationVersionData> _cache;
    // The device store the cache was read from: a cache never answers for another store.
    const platform::DeviceStore* cacheSource_ = nullptr;
};

class DataMigrationRunner {
  public:
    // Run(step, DeviceStoreDataMigrationStore::Instance()).
    static bool Run(IDataMigrationStep* step);
    // True when the step was applied by this call. A missing step or store, an empty id or a
    // version of 0 or below never runs. Errors (of the step or of the store) are logged and
    // answer false; nothing is recorded for a step that failed.
    static bool Run(IDataMigrationStep* step, IDataMigrationStore* store);
    // The number of steps applied now, in the order given (missing entries are skipped); 0
    // without a store. The game itself runs its steps one by one with Run.
    static int RunAll(const std::vector<IDataMigrationStep*>& steps);
    static int RunAll(const std::vector<IDataMigrationStep*>& steps, IDataMigrationStore* store);
};
