#pragma once
// The Thanksgiving event's saved state (event "thanks_giving"), one record per player. The five
// mission counters run over the whole edition; the claimed flags belong to the current stage.
#include <cstdint>

#include "platform/json/Record.h"

// The mission kinds; each owns one counter and one claimed flag of the payload.
enum class MissionType : int32_t {
    TokenSteps = 0,
    UseBooster = 1,
    WinHardLevels = 2,
    CollectCoins = 3,
    WinLevelsFirstTry = 4,
};

struct ThanksGivingPayload {
    int32_t currentStage = 0;
    bool claimedTokenMission = false;
    int32_t tokenStepCollected = 0;
    bool claimedBoosterMission = false;
    int32_t boosterUsed = 0;
    bool claimedHardLevelMission = false;
    int32_t hardLevelsCompleted = 0;
    bool claimedCoinMission = false;
    int32_t coinsCollected = 0;
    bool claimedFinalReward = false;
    bool claimedFirstTryMission = false;
    int32_t winLevelFirstTryCount = 0;
    bool isChangeByCardSeason = false;
    int32_t cardAlbumLatchStage = 0;
    bool pendingFinalRewardPopup = false;
    bool endEventCompensationDone = false;
    // Start of the edition this record belongs to (Unix seconds); 0 in records written before
    // editions were stamped.
    int64_t editionStartUnix = 0;

    static ThanksGivingPayload CreateNew() { return {}; }

    // The counter of a kind; null for a value outside the five kinds.
    int32_t* MissionCounter(MissionType type) {
        switch (type) {
            case MissionType::TokenSteps: return &tokenStepCollected;
            case MissionType::UseBooster: return &boosterUsed;
            case MissionType::WinHardLevels: return &hardLevelsCompleted;
            case MissionType::CollectCoins: return &coinsCollected;
            case MissionType::WinLevelsFirstTry: return &winLevelFirstTryCount;
        }
        return nullptr;
    }
    // The counter of a kind; 0 for a value outside the five kinds.
    int32_t GetMissionProgress(MissionType type) const {
        const int32_t* counter = const_cast<ThanksGivingPayload*>(this)->MissionCounter(type);
        return counter ? *counter : 0;
    }
    bool IsMissionClaimedFlag(MissionType type) const {
        switch (type) {
            case MissionType::TokenSteps: return claimedTokenMission;
            case MissionType::UseBooster: return claimedBoosterMission;
            case MissionType::WinHardLevels: return claimedHardLevelMission;
            case MissionType::CollectCoins: return claimedCoinMission;
            case MissionType::WinLevelsFirstTry: return claimedFirstTryMission;
        }
        return false;
    }
    // Writing the flag of a value outside the five kinds does nothing.
    void SetMissionClaimedFlag(MissionType type, bool value) {
        switch (type) {
            case MissionType::TokenSteps: claimedTokenMission = value; return;
            case MissionType::UseBooster: claimedBoosterMission = value; return;
            case MissionType::WinHardLevels: claimedHardLevelMission = value; return;
            case MissionType::CollectCoins: claimedCoinMission = value; return;
            case MissionType::WinLevelsFirstTry: claimedFirstTryMission = value; return;
        }
    }
    void ResetStage() {
        claimedTokenMission = claimedBoosterMission = claimedHardLevelMission = false;
        claimedCoinMission = claimedFirstTryMission = false;
    }
    bool IsLegacyEdition() const { return editionStartUnix < 1; }
};
PLATFORM_RECORD(ThanksGivingPayload, currentStage, claimedTokenMission, tokenStepCollected, claimedBoosterMission,
                boosterUsed, claimedHardLevelMission, hardLevelsCompleted, claimedCoinMission, coinsCollected,
                claimedFinalReward, claimedFirstTryMission, winLevelFirstTryCount, isChangeByCardSeason,
                cardAlbumLatchStage, pendingFinalRewardPopup, endEventCompensationDone, editionStartUnix)
