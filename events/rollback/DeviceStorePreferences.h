#pragma once
// The journal's preferences over the engine's device key-value store.
#include <string>

#include "events/rollback/IEventCycleRollbackPreferences.h"

class DeviceStorePreferences : public IEventCycleRollbackPreferences {
  public:
    // Absent key (or no device store) answers defaultValue. A row under the key that is no text
    // is moved aside first (with a warning), so the next write does not destroy it.
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    // Throws InvalidOperationException when there is no device store.
    void SetString(const std::string& key, const std::string& value) override;
    // LocalSaveClock::TouchUtcNow.
    void TouchLocalSaveClock() override;
    // Flushes; a flush that fails throws IOException, so no caller takes an unsaved journal for saved.
    void Save() override;
    // The store's keep-aside (which flushes); throws InvalidOperationException without a store.
    std::string KeepAside(const std::string& prefix, const std::string& text) override;
};
