// What a won normal level hands to the player record: the rules of the features' grants, the
// registry of the grants, and the puzzle core's own grants (the forced popups it knows, the events
// it joins). Each grant guards its own switches and record and does nothing when one is missing;
// none of them stops the win.
#include "gameplay/level/LevelWinFeatureGrants.h"

#include <algorithm>
#include <string>

#include "ads/RuzIRE.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinGrants.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

// ---------------------------------------------------------------- the rules

int32_t LevelWinFeatureGrants::ModeFactor(LevelModeType mode) {
    switch (mode) {
        case LevelModeType::Hard:
            return 2;
        case LevelModeType::VeryHard:
            return 3;
        default:
            return 1;
    }
}

LevelWinFeatureGrants::PassSplit LevelWinFeatureGrants::SplitPassTokens(int32_t previous, int32_t amount,
                                                                        int32_t previousStage, int32_t lastStage,
                                                                        int32_t lastThreshold) {
    PassSplit split;
    split.tokens = previous;
    if (previousStage >= lastStage) {
        split.rest = amount;
        return split;
    }
    // 64 bits: a corrupted count near the int limit must clamp, not wrap.
    const int64_t wanted = static_cast<int64_t>(previous) + amount;
    const int64_t clamped = std::clamp<int64_t>(wanted, 0, std::max(lastThreshold, 0));
    split.tokens = static_cast<int32_t>(clamped);
    split.added = split.tokens - previous;
    split.rest = amount - split.added;
    return split;
}

int32_t LevelWinFeatureGrants::BankAfter(int32_t previousBank, int32_t rest, int32_t maxBankCoin) {
    const int64_t wanted = static_cast<int64_t>(previousBank) + rest;
    return static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, BankLimit(maxBankCoin)));
}

int32_t LevelWinFeatureGrants::BankCoin(int32_t bankTokens, int32_t maxBankCoin) {
    return std::min(bankTokens / BankTokensPerStep * CoinsPerBankStep, maxBankCoin);
}

bool LevelWinFeatureGrants::IsStageMilestone(int32_t stage) {
    return std::find(std::begin(StageMilestones), std::end(StageMilestones), stage) != std::end(StageMilestones);
}

bool LevelWinFeatureGrants::IsBankCoinMilestone(int32_t coins) {
    return std::find(std::begin(BankCoinMilestones), std::end(BankCoinMilestones), coins) !=
           std::end(BankCoinMilestones);
}

// ---------------------------------------------------------------- the registry

LevelWinGrants::Entries& LevelWinGrants::All() {
    static Entries entries("LevelWinGrants");
    return entries;
}

int32_t LevelWinGrants::NextLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->level : 0;
}

LevelModeType LevelWinGrants::WonMode(const GameManager& gm) {
    const GeneralConfig* config = GeneralConfig::Current();
    return config ? static_cast<LevelModeType>(config->GetLevelModeType(gm.realCurrentLevel)) : LevelModeType::Normal;
}

bool LevelWinGrants::HasJoinedSnapshot(const char* eventId) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return false;
    UserEventCycleSnapshot snapshot;
    return cycles->TryGetJoinedSnapshot(eventId, snapshot);
}

// ---------------------------------------------------------------- the puzzle core's grants

void GameManager::GrantLevelWinFeatures() {
    // Each grant guards its own feature; one that fails must not keep the others (or the win) back.
    LevelWinGrants::All().ForEach([this](const std::string& name, const LevelWinGrants::Grant& grant) {
        try {
            grant(*this);
        } catch (const std::exception& e) {
            platform::Debug::LogError("[GameManager] " + name + " failed: " + e.what());
        }
    });
}

namespace {

void CheckForcedPopup(GameManager&) {
    GameData* data = GameData::Instance();
    if (!data) return;
    if (LevelWinGrants::NextLevel() == 5) data->MarkForced(Feature::Ratings);
}

// The forced popups after the notification prompt's: the special deal's and the milestone levels'.
void CheckForcedPopupMilestones(GameManager&) {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t next = LevelWinGrants::NextLevel();
    if (next == CV_Data::GetIntData("specialdeal_lv_show") + 1 && !RuzIRE::IsBuySpecialDeal() &&
        !data->IsSpecialLastChance())
        data->MarkForced(Feature::SpecialDeal);

    switch (next) {
        case 5:
            if (EventService::IsStarterPackIapEnabled()) data->MarkForced(Feature::SpecialDeal);
            break;
        case 10:
            if (Configs::ENABLE_DAILY_REWARD()) data->MarkForced(Feature::DailyReward);
            break;
        case 15:
            data->MarkForced(Feature::KeyCollection);
            break;
        case 20:
            data->MarkForced(Feature::MasterPass);
            break;
        case 25:
            data->MarkForced(Feature::ChainOffer);
            break;
        default:
            break;
    }
}

void CheckJoinEvent(GameManager&) {
    const int32_t next = LevelWinGrants::NextLevel();
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return;
    if (next >= 15 && EventService::IsTokenCollectionEnabled()) cycles->EnsureJoined("token_collection");
    if (next >= 25) cycles->EnsureJoined("chain_offer");
}

}  // namespace

void LevelWinGrants::RegisterGameplayGrants() {
    All().Add("CheckForcedPopup", CheckForcedPopup, RatingsPopup);
    All().Add("CheckForcedPopupMilestones", CheckForcedPopupMilestones, MilestonePopups);
    All().Add("CheckJoinEvent", CheckJoinEvent, JoinEvents);
}

void LevelWinGrants::UnregisterGameplayGrants() {
    All().Remove("CheckForcedPopup");
    All().Remove("CheckForcedPopupMilestones");
    All().Remove("CheckJoinEvent");
}
