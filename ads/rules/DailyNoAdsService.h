#pragma once
// The daily no-ads offer rule: every device day, after a number of ordinary interstitials a
// no-ads offer becomes pending for the next return home. Only the date roll is here; counting
// interstitials and showing the offer come with the no-ads prompts.
#include "ads/rules/DailyNoAdsSchedule.h"

class DailyNoAdsService {
  public:
    static constexpr const char* ScheduleKey = "inter_no_ads_daily_count";

    // The schedule from the remote value "inter_no_ads_daily_count", read on every call.
    static DailyNoAdsSchedule GetSchedule();
    // Rolls the player record's daily progress to the device's current date and saves the record
    // when that changed it. Nothing without a player record. Run at start-up, on every day
    // change and after a cloud reload.
    static void SynchronizeDeviceDate();
};
