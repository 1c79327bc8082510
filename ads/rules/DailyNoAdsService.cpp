#include "ads/rules/DailyNoAdsService.h"

#include <optional>
#include <string>

#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

DailyNoAdsSchedule DailyNoAdsService::GetSchedule() {
    const std::optional<std::string> text = CV_Data::GetStringData(ScheduleKey);
    if (!text) return DailyNoAdsSchedule::Default();
    return DailyNoAdsSchedule::ParseOrDefault(std::string_view(*text));
}

void DailyNoAdsService::SynchronizeDeviceDate() {
    GameData* record = GameData::Instance();
    if (!record) return;
    // The device's own clock on purpose: the offer follows the day the player sees.
    if (record->dailyNoAdsProgress.EnsureDate(platform::DateTime::Now(), GetSchedule())) GameData::Save(true);
}
