/*
 * Credits a won level to the Halloween pass and the master pass through two grants registered with
 * LevelWinGrants. Each grant first checks whether its pass can earn now, then notes the old count,
 * credits the win and leaves the gain in TempData for the screens that show it. The master pass
 * fills its stage tokens up to the last stage and hands the rest to BankMasterPassTokens, which
 * keeps it only for premium players. Analytics are built from the counts before and after, so the
 * old values must be read before the record changes.
 */
#include "events/streaks/season_pass/SeasonPassLevelWinGrants.h"

#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinFeatureGrants.h"
#include "gameplay/level/LevelWinGrants.h"
#include "platform/text/Format.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// The pass's feature analytics for each stage from `fromStage` + 1 to `toStage`.
void PushStages(FeatureType feature, int32_t fromStage, int32_t toStage) {
    FeatureData* data = Metricove::Data().GetFeatureData(feature);
    // Without an analytics record the events are still sent, only Stage is not set. When no stage
    // was crossed the range is empty and nothing is sent.
    for (int32_t stage = fromStage + 1; stage <= toStage; ++stage) {
        if (data) data->Stage = stage;
        Metricove::PushFeatureStage(feature, std::nullopt);
    }
}

void PushSteps(FeatureType feature, const std::vector<MasterPassService::FeatureStepProgress>& steps) {
    for (const auto& step : steps)
        Metricove::PushFeatureStep(feature, std::to_string(step.Stage), step.Step, FeatureStepOverride{0});
}

void CheckAddHalloween(GameManager& gm) {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return;
    // The time cheat state is refreshed first, and the earning check is asked only when that
    // refresh returned false.
    if (HalloweenService::RefreshTimeCheatState(payload) || !HalloweenService::CanEarnCandiesNow(payload))
        return;
    const HalloweenConfig* config = HalloweenConfig::Instance();
    // A pass at its last stage earns no more candies. Without a configuration this limit is not
    // applied.
    if (config && HalloweenService::CurrentStage() >= config->GetMaxStage()) return;

    TempData::UseUpdateHalloweenTokenCollectHomeScene = true;
    TempData::UseUpdateHalloweenTokenCollectPopup = true;
    const int32_t before = payload->candies;
    // The count from before the win must be taken before CreditCandies below runs.
    TempData::PreHalloweenToken = before;
    const int32_t amount =
        LevelWinFeatureGrants::Amount(LevelWinGrants::WonMode(gm), TempData::MultipleHalloweenToken);
    // This value is replaced by each win while the popup's value next to it adds up: wins of 5 and
    // then 7 leave 7 here and 12 more there.
    TempData::PreHalloweenTokenCollected = amount;
    TempData::PreHalloweenTokenCollectedForPopup += amount;
    if (before == 0) RuzIRE::AddTrackingEventFirebase("pumpkin_smash_start");

    HalloweenService::CreditCandies(payload, amount, "level_win");
}

// The grant's bank part; `rest` is what did not fit into the stage tokens.
void BankMasterPassTokens(MasterPassPayload& payload, int32_t rest, int32_t /*lastStage*/) {
    // Only the premium pass has a bank; without it the rest is lost.
    if (!payload.purchasePremiumPass || rest <= 0) return;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    // Without a configuration the cap handed to the bank calculations is 0.
    const int32_t maxBankCoin = config ? config->MaxBankCoin(&payload) : 0;
    const int32_t previousBank = payload.bankTokens;
    payload.bankTokens = LevelWinFeatureGrants::BankAfter(previousBank, rest, maxBankCoin);
    MasterPassService::SavePayload(&payload);

    const FeatureType feature = MasterPassService::GetMetricoveFeatureType(&payload);
    PushSteps(feature, MasterPassService::BuildBankFeatureSteps(previousBank, payload.bankTokens,
                                                                LevelWinFeatureGrants::BankTokensPerStep,
                                                                LevelWinFeatureGrants::BankStageOffset));
    FeatureData* data = Metricove::Data().GetFeatureData(feature);
    // Whole bank steps are counted by integer division, and each newly completed one sends an
    // event. With N tokens per step, going from 2N - 1 to 3N runs i over 1 and 2, sent as stages
    // offset + 2 and offset + 3.
    for (int32_t i = previousBank / LevelWinFeatureGrants::BankTokensPerStep;
         i < payload.bankTokens / LevelWinFeatureGrants::BankTokensPerStep; ++i) {
        if (data) data->Stage = i + LevelWinFeatureGrants::BankStageOffset + 1;
        Metricove::PushFeatureStage(feature, std::nullopt);
    }

    // Taken from the stored counts and not from rest, so the screens are told what the bank really
    // gained.
    const int32_t added = payload.bankTokens - previousBank;
    TempData::UseUpdateMasterPassBankTokenCollectPopup = true;
    TempData::PreMasterPassBankTokenCollected += added;
    TempData::PreMasterPassBankTokenCollectedForPopup += added;
    // Sent when the bank goes from empty to filled, not by later deposits into a bank that already
    // holds tokens.
    if (previousBank == 0 && payload.bankTokens > 0)
        RuzIRE::AddTrackingEventFirebase("master_pass_start_bank");

    const int32_t coins = LevelWinFeatureGrants::BankCoin(payload.bankTokens, maxBankCoin);
    // The division comes first and drops the unfinished step: with N tokens per step, 2N - 1
    // tokens count as one step's coins.
    const int32_t previousCoins =
        previousBank / LevelWinFeatureGrants::BankTokensPerStep * LevelWinFeatureGrants::CoinsPerBankStep;
    // The comparison with the earlier coins keeps a milestone from being sent again by a win that
    // leaves the coin amount unchanged.
    if (coins != previousCoins && LevelWinFeatureGrants::IsBankCoinMilestone(coins))
        RuzIRE::AddTrackingEventFirebase(platform::Format("master_pass_complete_bank_{0}", coins));
}

void CheckAddMasterPass(GameManager& gm) {
    if (MasterPassService::_isTimeSkipper) return;
    MasterPassPayload* payload = MasterPassService::FindPayload();
    // The refresh comes before the null test, so it runs even when no record was found.
    if (MasterPassService::RefreshTimeCheatState(payload) || !payload) return;
    if (!payload->startedSession || payload->endedSession || !EventService::IsMasterPassEnabled()) return;
    if (gm.currentLevel < LevelWinFeatureGrants::FirstPassLevel) return;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    if (!config) return;

    // A skin without a stage table (its lookups have logged why) has nothing to fill, not even
    // the bank behind its last stage.
    const int32_t lastStage = config->MaxStage(payload);
    if (lastStage <= 0) return;

    const int32_t amount =
        LevelWinFeatureGrants::Amount(LevelWinGrants::WonMode(gm), TempData::MultipleMasterPassToken);
    const int32_t previous = payload->tokens;
    // The stage is derived from the token count, so it has to be computed before payload->tokens
    // is overwritten.
    const int32_t previousStage = MasterPassService::ConvertToStage(payload, previous);
    const LevelWinFeatureGrants::PassSplit split = LevelWinFeatureGrants::SplitPassTokens(
        previous, amount, previousStage, lastStage, MasterPassService::ThresholdAt(payload, lastStage));
    // At the last stage the tokens stay as they are, and no earn event or save happens here; the
    // win can then only feed the bank. Below it, the earn event carries the full amount while the
    // popup counters take only the part that fitted.
    if (previousStage < lastStage) {
        payload->tokens = split.tokens;
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "token_pass", amount, "reward",
                                              "level_win");
        MasterPassService::SavePayload(payload);
        TempData::UseUpdateMasterPassTokenCollectPopup = true;
        TempData::PreMasterPassTokenCollected += split.added;
        TempData::PreMasterPassTokenCollectedForPopup += split.added;
    }

    // Computed from the record after the update, so it equals previousStage when the win crossed
    // no threshold or the tokens were left alone.
    const int32_t newStage = MasterPassService::ConvertToStage(payload, payload->tokens);
    // Needs both a change of stage and the last stage, so later wins of a completed pass don't
    // send it again.
    if (previousStage != newStage && newStage == lastStage)
        RuzIRE::AddTrackingEventFirebase("master_pass_complete");
    const FeatureType feature = MasterPassService::GetMetricoveFeatureType(payload);
    PushSteps(feature, MasterPassService::BuildTokenFeatureSteps(config->Thresholds(payload), previous,
                                                                 payload->tokens));
    PushStages(feature, previousStage, newStage);
    // A win that jumps over several stages sends this for the stage it ends on only, unlike
    // PushStages above, which covers each one.
    if (previousStage != newStage && LevelWinFeatureGrants::IsStageMilestone(newStage))
        RuzIRE::AddTrackingEventFirebase(platform::Format("master_pass_stage_{0}", newStage));

    // Tests the new stage, so the win that reaches the last stage already banks what went over it.
    if (newStage >= lastStage) BankMasterPassTokens(*payload, split.rest, lastStage);
}

}  // namespace

void RegisterSeasonPassLevelWinGrants() {
    LevelWinGrants::All().Add("CheckAddHalloween", CheckAddHalloween, LevelWinGrants::HalloweenCandies);
    LevelWinGrants::All().Add("CheckAddMasterPass", CheckAddMasterPass, LevelWinGrants::MasterPassTokens);
}

// Removal goes by name, so these strings must stay equal to the ones used for adding.
void UnregisterSeasonPassLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckAddHalloween");
    LevelWinGrants::All().Remove("CheckAddMasterPass");
}
