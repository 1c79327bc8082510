#include "ads/rules/NoAdsPromptService.h"

#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "player_data/record/GameData.h"
#include "player_data/record/SaturatingMath.h"

void NoAdsPromptService::MigrateLegacyFlags() {
    GameData* record = GameData::Instance();
    if (!record) return;
    record->MigrateFirstNoAdsPromptFlag();
}

void NoAdsPromptService::RecordNormalInterstitialDisplayed() {
    GameData* record = GameData::Instance();
    if (!record) return;
    if (RuzIRE::IsNoAds()) {
        record->ClearPendingDailyNoAdsOffer();
        return;
    }
    record->SetCountInterAdsShowed(SaturatingAdd(record->CountInterAdsShowed(), 1));
    if (record->TryMarkFirstNoAdsPromptTriggered()) record->MarkForced(Feature::FirstNoAdsPrompt);
    DailyNoAdsService::RecordInterstitial();
}
