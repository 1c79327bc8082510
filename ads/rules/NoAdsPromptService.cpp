/*
 * Turns each reported interstitial into a lifetime count, a one-time first prompt and a daily
 * count, all kept in the player record. The remaining methods answer or clear what the home flow
 * asks about.
 */
#include "ads/rules/NoAdsPromptService.h"

#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "framework/util/SaturatingMath.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

void NoAdsPromptService::MigrateLegacyFlags() {
    GameData* record = GameData::Instance();
    if (!record) return;
    record->MigrateFirstNoAdsPromptFlag();
}

void NoAdsPromptService::RecordNormalInterstitialDisplayed() {
    GameData* record = GameData::Instance();
    if (!record) return;
    // Owning no-ads ends the call before either count rises.
    if (RuzIRE::IsNoAds()) {
        record->ClearPendingDailyNoAdsOffer();
        return;
    }
    record->SetCountInterAdsShowed(SaturatingAdd(record->CountInterAdsShowed(), 1));
    // The forced flag raised here is what HasPendingFirstPrompt reads until
    // ClearPendingFirstPrompt lowers it.
    if (record->TryMarkFirstNoAdsPromptTriggered()) record->MarkForced(Feature::FirstNoAdsPrompt);
    // The daily switch is checked inside this call, so the lifetime count and first prompt work
    // even with the daily rule off.
    DailyNoAdsService::RecordInterstitial();
}

bool NoAdsPromptService::IsEligibleLevel() {
    const GameData* record = GameData::Instance();
    return record && record->Level() >= CV_Data::GetIntData(EligibleLevelKey);
}

bool NoAdsPromptService::IsAdChoiceEnabled() { return CV_Data::GetBoolData(AdChoiceOptionKey); }

bool NoAdsPromptService::HasPendingFirstPrompt() {
    const GameData* record = GameData::Instance();
    return record && record->HasForced(Feature::FirstNoAdsPrompt);
}

void NoAdsPromptService::ClearPendingFirstPrompt() {
    if (GameData* record = GameData::Instance()) record->ClearForced(Feature::FirstNoAdsPrompt);
}
