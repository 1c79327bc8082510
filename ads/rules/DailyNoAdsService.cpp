#include "ads/rules/DailyNoAdsService.h"

#include <optional>
#include <string>

#include "ads/RuzIRE.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

bool DailyNoAdsService::IsEnabled() {
    return CV_Data::GetBoolData(EnabledKey);
}

DailyNoAdsSchedule DailyNoAdsService::GetSchedule() {
    const std::optional<std::string> text = CV_Data::GetStringData(ScheduleKey);
    if (!text) return DailyNoAdsSchedule::Default();
    return DailyNoAdsSchedule::ParseOrDefault(std::string_view(*text));
}

void DailyNoAdsService::SynchronizeDeviceDate() {
    GameData* record = GameData::Instance();
    if (!record) return;
    record->RefreshDailyNoAdsState(platform::DateTime::Now(), GetSchedule());
}

void DailyNoAdsService::RecordInterstitial() {
    GameData* record = GameData::Instance();
    if (!record || !IsEnabled()) return;
    record->RecordDailyNoAdsInterstitial(platform::DateTime::Now(), GetSchedule());
}

bool DailyNoAdsService::CanShowPendingOffer() {
    GameData* record = GameData::Instance();
    if (!record) return false;
    record->RefreshDailyNoAdsState(platform::DateTime::Now(), GetSchedule());
    if (IsEnabled() && !RuzIRE::IsNoAds() && record->HasPendingDailyNoAdsOffer()) return true;
    record->ClearPendingDailyNoAdsOffer();
    return false;
}

void DailyNoAdsService::ConsumePendingOffer() {
    if (GameData* record = GameData::Instance()) record->ConsumePendingDailyNoAdsOffer(GetSchedule());
}
