#pragma once
// The remote level-order override in force, stored inside the player record. Only the record
// and its emptiness test are here; the override logic comes with the level catalogue.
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
};
PLATFORM_RECORD(LevelProgressionSnapshot, targetSet, from, to, levelIds, version)
