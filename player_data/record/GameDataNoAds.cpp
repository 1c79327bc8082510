// The player record's freedom from advertisements and its prompts: permanent removal, timed
// no-ads, the daily interstitial progress toward the no-ads offer, the first no-ads prompt and the
// player survey. The arithmetic of timed no-ads is NoAdsTimeRules'.
#include <string>

#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "player_data/record/GameData.h"
#include "player_data/record/NoAdsTimeRules.h"
#include "player_data/record/RecordHooks.h"

// ---- permanent removal ----

void GameData::RemoveAds() {
    isRemoveAds = true;
    if (RecordHooks::OnAdsRemoved) RecordHooks::OnAdsRemoved();
    Save(true);
    // At once, not as a reward effect: whatever else the purchase grants, the banner and the ad
    // paths stop now.
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
}

// ---- timed no-ads ----

void GameData::AddNoAdTime(int32_t minutes, int64_t nowUnixSeconds) {
    if (minutes <= 0) return;
    // Computed before anything changes: an overflow leaves the record as it was.
    const int64_t expiry = NoAdsTimeRules::Extend(noAdTimeExpiryUtc, nowUnixSeconds, minutes);
    noAdTimeExpiryUtc = expiry;
    noAdTimeLastGrantSeconds = SaturatingSub(expiry, nowUnixSeconds);
    Save(true);
    DispatchRewardEffect([] { GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{}); });
}

bool GameData::ClampNoAdTime(int64_t trustedNow) {
    if (!NoAdsTimeRules::TryClamp(noAdTimeExpiryUtc, noAdTimeLastGrantSeconds, trustedNow)) return false;
    Save(true);
    DispatchRewardEffect([] { GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{}); });
    return true;
}

void GameData::DebugClearNoAdTime() {
    noAdTimeExpiryUtc = 0;
    noAdTimeLastGrantSeconds = 0;
    Save(true);
    GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{});
}

// ---- daily interstitial progress ----

bool GameData::RefreshDailyNoAdsState(const platform::DateTime& deviceNow,
                                      const DailyNoAdsSchedule& schedule) {
    const bool changed = dailyNoAdsProgress.EnsureDate(deviceNow, schedule);
    if (changed) Save(true);
    return changed;
}

bool GameData::RecordDailyNoAdsInterstitial(const platform::DateTime& deviceNow,
                                            const DailyNoAdsSchedule& schedule) {
    const bool changed = dailyNoAdsProgress.RecordSuccessfulInterstitial(deviceNow, schedule);
    if (changed) Save(true);
    return changed;
}

bool GameData::ConsumePendingDailyNoAdsOffer(const DailyNoAdsSchedule& schedule) {
    const bool changed = dailyNoAdsProgress.ConsumePending(schedule);
    if (changed) Save(true);
    return changed;
}

bool GameData::ClearPendingDailyNoAdsOffer() {
    const bool changed = dailyNoAdsProgress.ClearPending();
    if (changed) Save(true);
    return changed;
}

bool GameData::ResetDailyNoAdsProgress(const platform::DateTime& deviceNow,
                                       const DailyNoAdsSchedule& schedule) {
    const bool changed = dailyNoAdsProgress.Reset(deviceNow, schedule);
    if (changed) Save(true);
    return changed;
}

// ---- first no-ads prompt ----

bool GameData::TryMarkFirstNoAdsPromptTriggered() {
    if (hasTriggeredFirstNoAdsPrompt) return false;
    hasTriggeredFirstNoAdsPrompt = true;
    Save(true);
    return true;
}

void GameData::MigrateFirstNoAdsPromptFlag() {
    bool changed = false;
    if (HasForced(Feature::AdChoice) || HasForced(Feature::NoAdsBundle)) {
        std::erase(_forcedPopupFlags, std::string(FeatureName(Feature::AdChoice)));
        std::erase(_forcedPopupFlags, std::string(FeatureName(Feature::NoAdsBundle)));
        if (!HasForced(Feature::FirstNoAdsPrompt))
            _forcedPopupFlags.emplace_back(FeatureName(Feature::FirstNoAdsPrompt));
        hasTriggeredFirstNoAdsPrompt = true;
        changed = true;
    } else if (!hasTriggeredFirstNoAdsPrompt && countInterAdsShowed >= 1) {
        hasTriggeredFirstNoAdsPrompt = true;
        changed = true;
    }
    if (changed) Save(true);
}

// ---- survey ----

void GameData::MarkSurveyShown(const platform::DateTime& localNow, const std::string& surveyId) {
    if (surveyProgress.MarkShown(localNow, surveyId)) Save(true);
}

void GameData::MarkSurveyLinkClicked(const std::string& surveyId) {
    if (surveyProgress.MarkLinkClicked(surveyId)) Save(true);
}

void GameData::MarkSurveyRewardClaimed() {
    if (surveyProgress.MarkRewardClaimed()) Save(true);
}
