#pragma once
// The difficulty mode a level had when the player entered it, so a retry of the same level plays
// the same mode whatever the remote progression override says meanwhile. One JSON text under its
// own device key; it belongs to this device only (the cloud save does not carry it: a restored
// save starts its current level afresh).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Record.h"

struct LevelDifficultySnapshot {
    static constexpr const char* Key = "LevelDifficultySnapshot";

    int32_t orderLevel = 0;  // the player's level number
    int32_t levelId = 0;
    int32_t mode = 0;  // a LevelModeType value
    std::string version;

    // The stored snapshot; none when nothing is stored, or when the stored text is empty, not
    // JSON, or holds a mode outside LevelModeType (a warning says why).
    static std::optional<LevelDifficultySnapshot> Load();
    // Writes the snapshot and flushes the store; none deletes the key.
    static void Save(const std::optional<LevelDifficultySnapshot>& snapshot);
    // The snapshot when it was taken at this level number (orderLevel above 0), else none.
    static std::optional<LevelDifficultySnapshot> ForOrderLevel(const std::optional<LevelDifficultySnapshot>& snapshot,
                                                                int32_t level);
    // The snapshot a load of (level, id) must keep: the current one when it matches, else a new
    // one with the mode in force now (`changed` then true). An absent version is stored empty.
    static LevelDifficultySnapshot ResolveForLoad(const std::optional<LevelDifficultySnapshot>& current,
                                                  int32_t level, int32_t id, int32_t modeNow,
                                                  const std::optional<std::string>& version, bool& changed);

    bool Matches(int32_t level, int32_t id) const { return orderLevel > 0 && orderLevel == level && levelId == id; }
    // "level={0} levelId={1} mode={2} version={3}", the mode by name.
    std::string ToString() const;
};
PLATFORM_RECORD(LevelDifficultySnapshot, orderLevel, levelId, mode, version)
