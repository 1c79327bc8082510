#pragma once
// The level catalogue and the level order as the record's level loop and analytics read them:
// the number of positions and the level id at each (gameplay's GeneralConfig implements it), and
// the order's loop arithmetic over the record (gameplay's TempData). Both lie above the
// foundation, so gameplay hands them in at boot (boot/wiring/Foundation.cpp, from
// gameplay/level_data/RecordLevelCatalogue.cpp). Without them there is no catalogue
// (GameData::InstanceGC() is null) and every level id of the order reads 0.
#include <cstdint>
#include <functional>

class LevelCatalogue {
  public:
    virtual ~LevelCatalogue() = default;
    // The number of order positions.
    virtual int32_t TotalLevel() const = 0;
    // The level id at that order position.
    virtual int32_t GetRealLevelByOrder(int32_t levelIndex) const = 0;
    // The first order position that holds this level id; 1 when none does.
    virtual int32_t GetOrderByRealLevel(int32_t realLevelId) const = 0;

    // The catalogue, taken on first use and kept while it lives; null while none is loaded.
    static inline std::function<LevelCatalogue*()> Kept;
    // The level id shown `offset` levels past the level number (TempData::GetRealLevelDisplayByOrder).
    static inline std::function<int32_t(int32_t currentLevel, int32_t offset)> RealLevelDisplayByOrder;
    // The catalogue size the player's progress was made with (TempData::FindMaxLevel).
    static inline std::function<int32_t(int32_t startLoop, int32_t currentLevel, int32_t orderIndex)>
        FindMaxLevel;
    // The level id of the level number in a catalogue of maxLevel positions
    // (TempData::GetRealLevelByOrder).
    static inline std::function<int32_t(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop)>
        RealLevelByOrder;

    static void Clear() {
        Kept = nullptr;
        RealLevelDisplayByOrder = nullptr;
        FindMaxLevel = nullptr;
        RealLevelByOrder = nullptr;
    }
};
