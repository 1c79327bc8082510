#include "gameplay/level_data/RecordLevelCatalogue.h"

#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Object.h"
#include "player_data/record/LevelCatalogue.h"

namespace {

// Taken on first use and kept for the process, so a catalogue the record started with stays the
// one it reads.
LevelCatalogue* KeptCatalogue() {
    static platform::Ref<GeneralConfig> kept;
    if (!kept) kept = GeneralConfig::Current();
    return kept.Get();
}

}  // namespace

void RegisterRecordLevelCatalogue() {
    LevelCatalogue::Kept = &KeptCatalogue;
    LevelCatalogue::RealLevelDisplayByOrder = [](int32_t currentLevel, int32_t offset) {
        return TempData::GetRealLevelDisplayByOrder(currentLevel, offset);
    };
    LevelCatalogue::FindMaxLevel = [](int32_t startLoop, int32_t currentLevel, int32_t orderIndex) {
        return TempData::FindMaxLevel(startLoop, currentLevel, orderIndex);
    };
    LevelCatalogue::RealLevelByOrder = [](int32_t currentLevel, int32_t maxLevel, bool newLevelLoop) {
        return TempData::GetRealLevelByOrder(currentLevel, maxLevel, newLevelLoop);
    };
}

void UnregisterRecordLevelCatalogue() {
    LevelCatalogue::Clear();
}
