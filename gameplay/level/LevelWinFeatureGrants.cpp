// What a won normal level hands to the player record and the live-ops features that count wins.
// Each grant guards its own feature's switches and record and does nothing when one is missing;
// none of them stops the win.
#include "gameplay/level/LevelWinFeatureGrants.h"

#include <algorithm>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/seasonal/AnniversaryService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "home/profile/ProfileTypes.h"
#include "notifications/NotificationPermissionService.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"

// ---------------------------------------------------------------- the rules

int32_t LevelWinFeatureGrants::ModeFactor(LevelModeType mode) {
    // The default branch also takes a number from the level config that matches no known mode.
    // VeryHard with a multiplier of 2 makes an amount of 3 × 2 = 6.
    switch (mode) {
        case LevelModeType::Hard:
            return 2;
        case LevelModeType::VeryHard:
            return 3;
        default:
            return 1;
    }
}

// Splits one win between the pass and its bank so that added and rest together make up the amount.
// With 95 tokens, an amount of 9 and a last threshold of 100, tokens stops at 100, added is 5 and
// rest is 4. At the last stage tokens keeps the previous count and added stays 0.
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
    // std::clamp needs a lower bound no greater than the upper one, so a negative threshold is
    // raised to 0 first.
    const int64_t clamped = std::clamp<int64_t>(wanted, 0, std::max(lastThreshold, 0));
    split.tokens = static_cast<int32_t>(clamped);
    split.added = split.tokens - previous;
    split.rest = amount - split.added;
    return split;
}

// With a max bank coin of 3000 the limit is 3000 / 150 × 10 + 10 = 210, so 205 tokens plus a rest
// of 9 end at 210 and the other 4 are dropped.
int32_t LevelWinFeatureGrants::BankAfter(int32_t previousBank, int32_t rest, int32_t maxBankCoin) {
    const int64_t wanted = static_cast<int64_t>(previousBank) + rest;
    return static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, BankLimit(maxBankCoin)));
}

// The division runs first, so an unfinished step pays nothing: 29 tokens are 2 steps and 300
// coins. The cap covers the ten tokens BankLimit allows on top: 210 tokens would make 3150 coins,
// but a maximum of 3000 holds.
int32_t LevelWinFeatureGrants::BankCoin(int32_t bankTokens, int32_t maxBankCoin) {
    return std::min(bankTokens / BankTokensPerStep * CoinsPerBankStep, maxBankCoin);
}

bool LevelWinFeatureGrants::IsStageMilestone(int32_t stage) {
    return std::find(std::begin(StageMilestones), std::end(StageMilestones), stage) != std::end(StageMilestones);
}

// The values are coins, not bank tokens: at 150 coins per ten tokens, 600 coins stand for 40
// tokens.
bool LevelWinFeatureGrants::IsBankCoinMilestone(int32_t coins) {
    return std::find(std::begin(BankCoinMilestones), std::end(BankCoinMilestones), coins) !=
           std::end(BankCoinMilestones);
}

// ---------------------------------------------------------------- the grants

namespace {

// The order level after the win (the record already holds it).
int32_t NextLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->level : 0;
}

// Looks the mode up by realCurrentLevel, while the level gates of the grants below use
// currentLevel or NextLevel; swapping these fields can change the factor a win is paid with.
LevelModeType WonMode(const GameManager& gm) {
    const GeneralConfig* config = GeneralConfig::Current();
    return config ? static_cast<LevelModeType>(config->GetLevelModeType(gm.realCurrentLevel)) : LevelModeType::Normal;
}

bool HasJoinedSnapshot(const char* eventId) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return false;
    UserEventCycleSnapshot snapshot;
    return cycles->TryGetJoinedSnapshot(eventId, snapshot);
}

// The pass's feature analytics for each stage from `fromStage` + 1 to `toStage`.
void PushStages(FeatureType feature, int32_t fromStage, int32_t toStage) {
    // Going from stage 3 to 5 pushes 4 and then 5; an unchanged stage pushes nothing. Stage is
    // written first so that the feature data already holds the stage being pushed.
    FeatureData* data = Metricove::Data().GetFeatureData(feature);
    for (int32_t stage = fromStage + 1; stage <= toStage; ++stage) {
        if (data) data->Stage = stage;
        Metricove::PushFeatureStage(feature, std::nullopt);
    }
}

void PushSteps(FeatureType feature, const std::vector<MasterPassService::FeatureStepProgress>& steps) {
    for (const auto& step : steps)
        Metricove::PushFeatureStep(feature, std::to_string(step.Stage), step.Step, FeatureStepOverride{0});
}

}  // namespace

// Marks popups by the level the player goes to next, so next == 5 is the win of level 4. The tests
// for equality tie a mark to one particular win; a switch that is off at that win is not made up
// for here.
void GameManager::CheckForcedPopup() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t next = NextLevel();
    if (next == 5) data->MarkForced(Feature::Ratings);

    // The win is reported before the question is asked, so the answer can take it into account.
    // Unlike the other marks here, this one is cleared again when the answer is no.
    NotificationPermissionService::OnLevelWon();
    if (NotificationPermissionService::IsFirstShowNow())
        data->MarkForced(Feature::NotificationPrompt);
    else
        data->ClearForced(Feature::NotificationPrompt);

    // A configured value of 10 gives next == 11, the win of level 10. The starter pack case at 5
    // below can mark the same popup independently.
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

    if (const WinStreakManager* streak = WinStreakManager::Instance();
        streak && next == streak->levelStartEnableWinStreak)
        data->MarkForced(Feature::WinStreak);
}

// Uses >= where the popups use ==, so a player who passed level 15 while token collection was
// switched off still joins on a later win. EnsureJoined is therefore called again on the wins that
// follow.
void GameManager::CheckJoinEvent() {
    const int32_t next = NextLevel();
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return;
    if (next >= 15 && EventService::IsTokenCollectionEnabled()) cycles->EnsureJoined("token_collection");
    if (next >= 25) cycles->EnsureJoined("chain_offer");
}

void GameManager::CheckAddToken() {
    // Every key the level placed counts, whether or not its flight reached the counter.
    if (!EventService::IsTokenCollectionEnabled() || totalNumKey <= 0) return;
    // LevelWinGrants orders the joins before the key tokens, so the win that joins the player can
    // already count its keys here.
    if (!HasJoinedSnapshot("token_collection") || TokenCollectionService::HasEventFinished()) return;
    TokenCollectionService::GrantTokens(totalNumKey, "level_win");
}

// Pays candies by mode and multiplier: a Hard win with a multiplier of 2 takes a count of 10 to
// 14. The guards come before the method's first write, so a refused grant changes none of the
// fields set below.
void GameManager::CheckAddHalloween() {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return;
    if (HalloweenService::RefreshTimeCheatState(payload) || !HalloweenService::CanEarnCandiesNow(payload)) return;
    const HalloweenConfig* config = HalloweenConfig::Instance();
    // At the last stage the win pays no candies, as there is no bank for a surplus like the master
    // pass has. Without a config this cap is not applied.
    if (config && HalloweenService::CurrentStage() >= config->GetMaxStage()) return;

    TempData::UseUpdateHalloweenTokenCollectHomeScene = true;
    TempData::UseUpdateHalloweenTokenCollectPopup = true;
    const int32_t before = payload->candies;
    // The old count has to be kept before candies is raised below. This field and the collected
    // amount are overwritten by the next grant, while the ForPopup field adds up over several
    // wins.
    TempData::PreHalloweenToken = before;
    const int32_t amount = LevelWinFeatureGrants::Amount(WonMode(*this), TempData::MultipleHalloweenToken);
    TempData::PreHalloweenTokenCollected = amount;
    TempData::PreHalloweenTokenCollectedForPopup += amount;
    if (before == 0) RuzIRE::AddTrackingEventFirebase("pumpkin_smash_start");

    payload->candies = before + amount;
    ResourceEvents::PushEventResourceEarn(ResourceType::item, "halloween_candy", amount, "reward", "level_win");
    HalloweenService::TrackCandySteps(before, payload->candies);
    HalloweenService::SavePayload(payload);
}

void GameManager::CheckUnlockAvatar() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t next = NextLevel();
    // Two separate >= tests rather than a chain: a record at 200 asks for both avatars, so an
    // unlock missed at exactly 100 is caught up with on a later win.
    if (next >= 100) data->UnlockAvatar(static_cast<int32_t>(AvatarType::Owl), "reward", "level_win", "avatar");
    if (next >= 200) data->UnlockAvatar(static_cast<int32_t>(AvatarType::Pufferfish), "reward", "level_win", "avatar");
}

// Grants the win's tokens to the pass and hands what no longer fits to the bank. The previous
// tokens and stage are read before the payload changes, since the analytics below compare old and
// new.
void GameManager::CheckAddMasterPass() {
    if (MasterPassService::_isTimeSkipper) return;
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (MasterPassService::RefreshTimeCheatState(payload) || !payload) return;
    if (!payload->startedSession || payload->endedSession || !EventService::IsMasterPassEnabled()) return;
    if (currentLevel < LevelWinFeatureGrants::FirstPassLevel) return;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    if (!config) return;

    const int32_t amount = LevelWinFeatureGrants::Amount(WonMode(*this), TempData::MultipleMasterPassToken);
    const int32_t previous = payload->tokens;
    const int32_t lastStage = config->MaxStage(payload);
    const int32_t previousStage = MasterPassService::ConvertToStage(payload, previous);
    const LevelWinFeatureGrants::PassSplit split = LevelWinFeatureGrants::SplitPassTokens(
        previous, amount, previousStage, lastStage, MasterPassService::ThresholdAt(payload, lastStage));
    // At the last stage this block is skipped and the whole amount is left for the bank. Below it,
    // the earn event carries the full amount, the popup counters just the part that went into the
    // pass.
    if (previousStage < lastStage) {
        payload->tokens = split.tokens;
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "token_pass", amount, "reward", "level_win");
        MasterPassService::SavePayload(payload);
        TempData::UseUpdateMasterPassTokenCollectPopup = true;
        TempData::PreMasterPassTokenCollected += split.added;
        TempData::PreMasterPassTokenCollectedForPopup += split.added;
    }

    // Read back from the payload, so a skipped grant gives the old stage again and the stage
    // events below find no change.
    const int32_t newStage = MasterPassService::ConvertToStage(payload, payload->tokens);
    if (previousStage != newStage && newStage == lastStage) RuzIRE::AddTrackingEventFirebase("master_pass_complete");
    const FeatureType feature = MasterPassService::GetMetricoveFeatureType(payload);
    PushSteps(feature, MasterPassService::BuildTokenFeatureSteps(config->Thresholds(payload), previous, payload->tokens));
    PushStages(feature, previousStage, newStage);
    if (previousStage != newStage && LevelWinFeatureGrants::IsStageMilestone(newStage))
        RuzIRE::AddTrackingEventFirebase(platform::Format("master_pass_stage_{0}", newStage));

    // Tests the new stage, so the very win that reaches the last stage banks its surplus: with 95
    // + 9 against a threshold of 100, 4 tokens go on to the bank.
    if (newStage >= lastStage) BankMasterPassTokens(*payload, split.rest, lastStage);
}

void GameManager::BankMasterPassTokens(MasterPassPayload& payload, int32_t rest, int32_t /*lastStage*/) {
    // Only the premium pass has a bank; without it the rest is lost.
    if (!payload.purchasePremiumPass || rest <= 0) return;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    const int32_t maxBankCoin = config ? config->MaxBankCoin(&payload) : 0;
    const int32_t previousBank = payload.bankTokens;
    payload.bankTokens = LevelWinFeatureGrants::BankAfter(previousBank, rest, maxBankCoin);
    MasterPassService::SavePayload(&payload);

    const FeatureType feature = MasterPassService::GetMetricoveFeatureType(&payload);
    PushSteps(feature, MasterPassService::BuildBankFeatureSteps(previousBank, payload.bankTokens,
                                                                LevelWinFeatureGrants::BankTokensPerStep,
                                                                LevelWinFeatureGrants::BankStageOffset));
    FeatureData* data = Metricove::Data().GetFeatureData(feature);
    // One stage per full ten tokens crossed: going from 18 to 31 runs i = 1 and 2 and pushes
    // stages 32 and 33. The offset makes the bank's stages start at 31, above the pass's
    // milestones.
    for (int32_t i = previousBank / LevelWinFeatureGrants::BankTokensPerStep;
         i < payload.bankTokens / LevelWinFeatureGrants::BankTokensPerStep; ++i) {
        if (data) data->Stage = i + LevelWinFeatureGrants::BankStageOffset + 1;
        Metricove::PushFeatureStage(feature, std::nullopt);
    }

    // The growth after clamping, not rest: near the limit it is smaller, down to 0 for a full
    // bank.
    const int32_t added = payload.bankTokens - previousBank;
    TempData::UseUpdateMasterPassBankTokenCollectPopup = true;
    TempData::PreMasterPassBankTokenCollected += added;
    TempData::PreMasterPassBankTokenCollectedForPopup += added;
    if (previousBank == 0 && payload.bankTokens > 0) RuzIRE::AddTrackingEventFirebase("master_pass_start_bank");

    const int32_t coins = LevelWinFeatureGrants::BankCoin(payload.bankTokens, maxBankCoin);
    const int32_t previousCoins = previousBank / LevelWinFeatureGrants::BankTokensPerStep *
                                  LevelWinFeatureGrants::CoinsPerBankStep;
    if (coins != previousCoins && LevelWinFeatureGrants::IsBankCoinMilestone(coins))
        RuzIRE::AddTrackingEventFirebase(platform::Format("master_pass_complete_bank_{0}", coins));
}

void GameManager::CheckAddPickaxes() {
    // The winter-trinket mini-game's switch is off: no pickaxes; the line says why.
    const bool enabled = EventService::IsChristmasMinigame();
    const bool checkLevel = currentLevel >= 20;
    const auto* payload = ChristmasIapService::FindMinigamePayload();
    const bool joined = payload && payload->startedSession && !payload->endedSession && !payload->finishSession;
    platform::Debug::Log(platform::Format("winter_trinkets: stop add winter trinkets. enable:{0}, checkLevel:{1}, join:{2}",
                                          enabled, checkLevel, joined));
}

void GameManager::CheckAddAnniversaryPickaxes() {
    const int32_t granted = AnniversaryService::GrantPickaxesFromLevelWin(WonMode(*this), currentLevel);
    // Assigned, not added, and just for a positive grant, so a win without pickaxes leaves the
    // earlier figure standing.
    if (granted > 0) TempData::PreAnniversaryPickaxesCollected = granted;
}

void GameManager::CheckAddLevelWinReqirePiggyBank() {
    if (!EventService::IsPiggyBankEnabled() || PiggyBankService::EndSesion() || PiggyBankService::IsClaimAllStage())
        return;
    if (!HasJoinedSnapshot("piggy_bank")) return;
    // The piggy bank counts wins, so the step is 1 whatever the level's mode or multiplier.
    PiggyBankService::IncrementLevelWinCount(1);
    platform::Debug::Log(platform::Format("Win add piggy bank = {0}", 1));
}
