#pragma once
// The daily interstitial count toward the no-ads offer, stored inside the player record as
// "dailyNoAdsProgress". The counters belong to one device date ("yyyyMMdd", the device's local
// clock); a new date, also one set back by hand, starts the day over.
//
// Only the date roll is here; counting interstitials and consuming an offer come with the no-ads
// prompts.
#include <cstdint>
#include <string>

#include "ads/rules/DailyNoAdsSchedule.h"
#include "platform/json/Record.h"

namespace platform {
class DateTime;
}

struct DailyNoAdsProgress {
    static constexpr int32_t CurrentStateVersion = 1;
    static constexpr const char* DateFormat = "yyyyMMdd";

    int32_t stateVersion = CurrentStateVersion;
    std::string deviceDate;  // "yyyyMMdd"
    int32_t count = 0;
    int32_t nextThreshold = 0;
    bool pending = false;
    bool hasShownOfferToday = false;

    // The count at which the next offer becomes pending: the repeat interval once an offer was
    // shown today, else the first threshold.
    int32_t GetCurrentThreshold(const DailyNoAdsSchedule& schedule) const;
    // Brings the record to the device date: another date (or another layout version) starts a
    // fresh day; the same date only repairs inconsistent counters. Answers whether anything changed.
    bool EnsureDate(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule);
};
PLATFORM_RECORD(DailyNoAdsProgress, stateVersion, deviceDate, count, nextThreshold, pending,
                hasShownOfferToday)
