#include "gameplay/TempData.h"

#include "gameplay/level_data/GeneralConfig.h"

namespace {

// Order positions are counted from 1; below that nothing is stored.
int32_t AtLeastOne(int32_t position) {
    return position < 1 ? 1 : position;
}

int32_t RealLevelAt(int32_t position) {
    GeneralConfig* config = GeneralConfig::Current();
    return config ? config->GetRealLevelByOrder(position) : 0;
}

}  // namespace

void TempData::InitForSyncCloud() {
    TotalRevive = 0;
    PurchasedMasterPassTicket = false;
    PurchasedPiggyBank = false;
}

int32_t TempData::GetIndexLevel(int32_t currentLevel, int32_t maxLevel) {
    if (currentLevel <= maxLevel) return AtLeastOne(currentLevel);
    if (maxLevel <= 50) return AtLeastOne(maxLevel);
    // 64-bit: a level number near the top of the range must not overflow the subtraction.
    const int64_t loop = static_cast<int64_t>(maxLevel) - 50;
    return static_cast<int32_t>(50 + (static_cast<int64_t>(currentLevel) - 51) % loop);
}

int32_t TempData::GetIndexLevel(int32_t currentLevel) {
    GeneralConfig* config = GeneralConfig::Current();
    return GetIndexLevel(currentLevel, config ? config->TotalLevel() : 0);
}

int32_t TempData::GetRealLevelByOrder(int32_t currentLevel, bool newLevelLoop) {
    // The versioned loop comes with the level loop; see the header.
    (void)newLevelLoop;
    return RealLevelAt(GetIndexLevel(currentLevel));
}

int32_t TempData::GetRealLevelByOrder(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop) {
    (void)newLevelLoop;
    return RealLevelAt(GetIndexLevel(currentLevel, maxLevel));
}
