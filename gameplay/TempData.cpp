#include "gameplay/TempData.h"

#include <algorithm>
#include <cmath>

#include "framework/bases/SceneChanger.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"

namespace {

// The first 49 positions never repeat; every loop starts at this position.
constexpr int32_t LoopStart = 50;

// Order positions are counted from 1; below that nothing is stored.
int32_t AtLeastOne(int32_t position) {
    return position < 1 ? 1 : position;
}

int32_t TotalLevelNow() {
    GeneralConfig* config = GeneralConfig::Current();
    return config ? config->TotalLevel() : 0;
}

int32_t RealLevelAt(int32_t position) {
    GeneralConfig* config = GeneralConfig::Current();
    return config ? config->GetRealLevelByOrder(position) : 0;
}

// The versioned position for a loop over LoopStart .. size: the stored loop steps while the
// player is still on the last version's loop, the position not looping while it is inside the
// catalogue, else one turn of the loop. size must exceed 49.
int32_t VersionedPosition(int32_t size, int32_t levelNotLoop, int32_t loopLevel, bool playingLastVer) {
    if (playingLastVer) return loopLevel + LoopStart;
    if (levelNotLoop <= size) return levelNotLoop;
    return loopLevel % (size - (LoopStart - 1)) + LoopStart;
}

}  // namespace

void TempData::ResetForTests() {
    GeneralConfigLastFlow = -1;
    IsLevelValidate = false;
    ValidateLevelFlow = 0;
    ValidateLevelFlow2 = 0;
    ValidateLevelDesignSet = 0;
    IsDoneLoading = false;
    FromGamePlay = false;
    InsideGamePlay = false;
    IsFirstSuggestShowPopup = true;
    TotalRevive = 0;
    IsGameplayClicked = false;
    CurrentTokenCollect = 0;
    IsNightmareLevel = false;
    NightmareAttemptStartUnix = 0;
    NightmareTokensEarned = 0;
    NightmareTokensCredited = false;
    NightmareRankBeforeRun = 0;
    PreHalloweenTokenCollected = 0;
    PreHalloweenTokenCollectedForPopup = 0;
    PreHalloweenToken = 0;
    UseUpdateHalloweenTokenCollectHomeScene = false;
    UseUpdateHalloweenTokenCollectPopup = false;
    MultipleHalloweenToken = 1;
    PreMasterPassTokenCollected = 0;
    PreMasterPassTokenCollectedForPopup = 0;
    PreMasterPassBankTokenCollected = 0;
    PreMasterPassBankTokenCollectedForPopup = 0;
    MultipleMasterPassToken = 1;
    UseUpdateMasterPassTokenCollectPopup = false;
    UseUpdateMasterPassBankTokenCollectPopup = false;
    PurchasedMasterPassTicket = false;
    PreAnniversaryPickaxesCollected = 0;
    PreWinterTrinketsTokenCollected = 0;
    PurchasedPiggyBank = false;
    IsAllowShowNoConnectionPopUp = false;
    DeltaSpeedUpdateCoin = 1;
    IsPauseUpdateHeartBar = false;
    IsDoneShowDaily = false;
    IsBlockAFPurchase = false;
    IsStartGame = false;
    IsBoosterFlying = false;
    IsDevMoreKeyToken = false;
    IsTimeSkipper = false;
    OpenChainOoferCount = 0;
    IsSpecialDealNewCycle = false;
    _forceOverrideIAPCardPlacementFlag = false;
    PresentationHolds::IsPauseUpdateCoinBar = false;
    PresentationHolds::IsPauseUpdateDoubleKeyUi = false;
    PresentationHolds::IsBlockRewardPopUp = false;
    PresentationHolds::ShouldStartPlayLevelSequence = true;
}

void TempData::InitForSyncCloud() {
    TotalRevive = 0;
    PurchasedMasterPassTicket = false;
    PurchasedPiggyBank = false;
}

void TempData::RiseForceOverrideIAPCardPlacementFlag() {
    _forceOverrideIAPCardPlacementFlag = true;
}

bool TempData::ConsumeForceOverrideIAPCardPlacementFlag() {
    const bool raised = _forceOverrideIAPCardPlacementFlag;
    _forceOverrideIAPCardPlacementFlag = false;
    return raised;
}

int32_t TempData::GetIndexLevel(int32_t currentLevel, int32_t maxLevel) {
    if (currentLevel <= maxLevel) return AtLeastOne(currentLevel);
    if (maxLevel <= LoopStart) return AtLeastOne(maxLevel);
    // 64-bit: a level number near the top of the range must not overflow the subtraction.
    const int64_t loop = static_cast<int64_t>(maxLevel) - LoopStart;
    return static_cast<int32_t>(LoopStart + (static_cast<int64_t>(currentLevel) - (LoopStart + 1)) % loop);
}

int32_t TempData::GetIndexLevel(int32_t currentLevel) {
    return GetIndexLevel(currentLevel, TotalLevelNow());
}

int32_t TempData::GetRealLevelByOrder(int32_t currentLevel, bool newLevelLoop) {
    if (SceneChanger::CheckedUpdateLevel && newLevelLoop) return GetNewRealLevelByOrder(currentLevel);
    return RealLevelAt(GetIndexLevel(currentLevel));
}

int32_t TempData::GetRealLevelByOrder(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop) {
    if (SceneChanger::CheckedUpdateLevel && newLevelLoop) return GetNewRealLevelByOrder(currentLevel);
    return RealLevelAt(GetIndexLevel(currentLevel, maxLevel));
}

int32_t TempData::GetNewRealLevelByOrder(int32_t currentLevel) {
    return RealLevelAt(GetNewIndexLevel(currentLevel));
}

int32_t TempData::GetNewIndexLevel(int32_t currentLevel) {
    GameData* data = GameData::Instance();
    const int32_t total = TotalLevelNow();
    // No record to read, or a catalogue with no loop region (the turn would divide by zero).
    if (!data || total < LoopStart) return GetIndexLevel(currentLevel, total);
    const int32_t loopLevel = data->LoopLevel();
    const int32_t position =
        VersionedPosition(total, data->CurrentLevelNotLoop(), loopLevel, data->IsPlayingLoopLastVer());
    // A record without loop state (the record's level-loop set-up has not run) has no versioned
    // position: the legacy mapping answers, and nothing is written.
    if (position < 1) return GetIndexLevel(currentLevel, total);
    // The stored steps fold into one turn of the loop (the remainder keeps the sign of the steps);
    // saved only when the fold moved them, as a read of a folded loop level changes nothing.
    const int32_t folded = loopLevel % (total - (LoopStart - 1));
    if (folded != loopLevel) data->SetLoopLevel(folded);
    return position;
}

int32_t TempData::GetOrderIndex(int32_t currentLevel, int32_t maxLevel) {
    const GameData* data = GameData::Instance();
    if (data && SceneChanger::CheckedUpdateLevel && maxLevel >= LoopStart) {
        const int32_t candidate = VersionedPosition(maxLevel, data->CurrentLevelNotLoop(), data->LoopLevel(),
                                                    data->IsPlayingLoopLastVer());
        if (candidate > 0) return candidate;
    }
    return GetIndexLevel(currentLevel, maxLevel);
}

int32_t TempData::GetOrderIndex(int32_t currentLevel) {
    return GetOrderIndex(currentLevel, TotalLevelNow());
}

int32_t TempData::GetRealLevelDisplayByOrder(int32_t currentLevel, int32_t offset) {
    const GameData* data = GameData::Instance();
    if (data && offset == -2) return data->PassedTwoDisplayLevelId();
    if (data && offset == -1) return data->PassedOneDisplayLevelId();
    return RealLevelAt(GetIndexLevelDisplay(currentLevel, offset));
}

int32_t TempData::GetIndexLevelDisplay(int32_t currentLevel, int32_t offset) {
    return GetNewLevelDisplay(currentLevel, offset);
}

int32_t TempData::GetNewLevelDisplay(int32_t currentLevel, int32_t offset) {
    if (offset < 0) return 1;
    const GameData* data = GameData::Instance();
    const int32_t size = data ? data->MaxLevelCurrentVer() : 0;
    // A record without loop state (never adjusted to a catalogue size, or no position yet) would
    // give position 0 or divide by zero: the classic position of that level number serves.
    if (!data || size < LoopStart || data->CurrentLevelNotLoop() == 0)
        return GetIndexLevel(currentLevel + offset);
    const LevelSimulation next = SetLevelSimulation(currentLevel, offset, size, data->CurrentLevelNotLoop(),
                                                    data->LoopLevel(), data->IsPlayingLoopLastVer());
    return VersionedPosition(size, next.levelNotLoop, next.loopLevel, next.playingLastVer);
}

TempData::LevelSimulation TempData::SetLevelSimulation(int32_t currentLevel, int32_t offset,
                                                       int32_t maxLevelCurrentVer,
                                                       int32_t currentLevelNotLoop, int32_t loopLevel,
                                                       bool isPlayingLoopLastVer) {
    LevelSimulation out{currentLevel + offset, currentLevelNotLoop, loopLevel, isPlayingLoopLastVer};
    if (offset <= 0 || currentLevelNotLoop == 0) return out;
    const int32_t size = maxLevelCurrentVer;
    out.playingLastVer = false;
    // Moving `steps` positions from p: past the end of the catalogue, the steps beyond it go into
    // the loop and the position not looping rests one past the end.
    auto advance = [&](int32_t steps) {
        if (currentLevelNotLoop + steps > size) {
            out.loopLevel = loopLevel + steps + std::min(currentLevelNotLoop, size) - size;
            out.levelNotLoop = size + 1;
        } else {
            out.levelNotLoop = currentLevelNotLoop + steps;
        }
    };
    if (isPlayingLoopLastVer) {
        // The first level out of the last version's loop lands on the position not looping.
        if (offset >= 2) advance(offset - 1);
    } else if (currentLevelNotLoop < currentLevel + offset) {
        advance(offset);
    }
    return out;
}

int32_t TempData::FindMaxLevel(int32_t startLoop, int32_t currentLevel, int32_t orderIndex) {
    const int32_t total = TotalLevelNow();
    const int32_t reach = orderIndex - startLoop;
    if (reach < 0) return total;
    const int32_t distance = currentLevel - orderIndex - 1;
    if (distance <= 0) return total;
    int32_t best = -1;
    auto check = [&](int32_t loopSize) {
        if (loopSize <= reach) return;
        const int32_t size = startLoop + loopSize;
        if (size <= best) return;
        if (std::find(_maxLevelList.begin(), _maxLevelList.end(), size) == _maxLevelList.end()) return;
        best = size;
        platform::Debug::Log(platform::Format("bestMax = {0}", best));
    };
    const auto root = static_cast<int32_t>(std::sqrt(static_cast<float>(distance)));
    for (int32_t k = 1; k <= root; ++k) {
        if (distance % k != 0) continue;
        check(k);
        if (distance / k != k) check(distance / k);
    }
    return best > 0 ? best : total;
}

int32_t TempData::GetLoopedLevel(int32_t currentLevel, int32_t start, int32_t max) {
    if (max >= currentLevel) return currentLevel;
    // No loop region between start and max: the last level again rather than a division by zero.
    if (max <= start) return max;
    return start + (currentLevel - start - 1) % (max - start);
}

int32_t TempData::GetNewLoopedLevel(int32_t currentLevel, int32_t start, int32_t max, int32_t maxLastVer,
                                    int32_t levelNotLoop, int32_t loopLevel, bool playingLastVer) {
    (void)currentLevel;
    (void)maxLastVer;
    if (playingLastVer) return start + loopLevel;
    if (max >= levelNotLoop) return levelNotLoop;
    if (max + 1 <= start) return max;  // no loop region
    return start + loopLevel % (max + 1 - start);
}
