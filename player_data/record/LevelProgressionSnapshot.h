#pragma once
// The order range of the remote progression override that the player has entered, with the level
// ids it had at its first position. Stored inside the player record (so the cloud save carries
// it), it keeps those ids in place while the player's position stays within the range, whatever
// the remote value says meanwhile (gameplay/level_data/LevelProgressionOverrideState.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct LevelProgressionSnapshot {
    std::string targetSet;
    int32_t from = 0;
    int32_t to = 0;
    std::vector<int32_t> levelIds;
    std::string version;

    // True when the range is not usable: from <= 0, to < from, or not exactly to - from + 1 ids.
    bool IsEmpty() const {
        if (from <= 0 || to < from) return true;
        return static_cast<int64_t>(levelIds.size()) != static_cast<int64_t>(to) - from + 1;
    }
    bool Contains(int32_t index) const { return !IsEmpty() && from <= index && index <= to; }
    // The id for that position; the position must be contained.
    int32_t LevelIdAt(int32_t index) const { return levelIds.at(static_cast<size_t>(index - from)); }
    // "{set} [{from}, {to}] v={version}", or "(none)" when empty.
    std::string ToString() const {
        if (IsEmpty()) return "(none)";
        return targetSet + " [" + std::to_string(from) + ", " + std::to_string(to) + "] v=" + version;
    }
};
PLATFORM_RECORD(LevelProgressionSnapshot, targetSet, from, to, levelIds, version)
