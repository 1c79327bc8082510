#pragma once
// The balance entry used when a level number was first loaded, so retries of that level (also
// after a restart) play the same balance whatever the remote value says meanwhile. One JSON text
// under its own device key; it belongs to this device only (the cloud save does not carry it).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Record.h"

struct LevelBalanceOverrideSnapshot {
    static constexpr const char* Key = "LevelBalanceOverrideSnapshot";

    int32_t orderLevel = 0;  // the player's level number
    std::string prefabName;
    bool hasEntry = false;
    std::string entryJson;  // the entry's RawJson; empty without an entry
    std::string version;

    // The stored snapshot; none when nothing is stored or the text cannot be read (a warning).
    static std::optional<LevelBalanceOverrideSnapshot> Load();
    // Writes it and flushes the store.
    static void Save(const LevelBalanceOverrideSnapshot& snapshot);

    bool Matches(int32_t level, const std::string& templateName) const {
        return orderLevel == level && !prefabName.empty() && prefabName == templateName;
    }
    // "level={0} prefab={1} hasEntry={2} version={3}".
    std::string ToString() const;
};
PLATFORM_RECORD(LevelBalanceOverrideSnapshot, orderLevel, prefabName, hasEntry, entryJson, version)
