#pragma once
// The daily interstitial count toward the no-ads offer, stored inside the player record as
// "dailyNoAdsProgress". The counters belong to one device date ("yyyyMMdd", the device's local
// clock); a new date, also one set back by hand, starts the day over. Each operation answers
// whether it changed the record, so the player record saves only then.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"
#include "player_data/record/DailyNoAdsSchedule.h"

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
    // One ordinary interstitial of the device day: after EnsureDate, the count goes up by one
    // (never past the largest count, where the answer is EnsureDate's) and an offer becomes
    // pending when none is and the count reached the current threshold.
    bool RecordSuccessfulInterstitial(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule);
    // A pending offer was shown: no longer pending, the day is in repeat mode, the count starts
    // over. Answers whether one was pending; the date is not looked at.
    bool ConsumePending(const DailyNoAdsSchedule& schedule);
    // The fresh-day state for the device date, whatever is stored; answers whether any field changed.
    bool Reset(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule);
    // Drops a pending offer; answers whether one was pending.
    bool ClearPending();

    const std::string& DeviceDate() const { return deviceDate; }
    int32_t Count() const { return count; }
    int32_t NextThreshold() const { return nextThreshold; }
    bool Pending() const { return pending; }

  private:
    void StartDay(std::string today, const DailyNoAdsSchedule& schedule);
};
PLATFORM_RECORD(DailyNoAdsProgress, stateVersion, deviceDate, count, nextThreshold, pending,
                hasShownOfferToday)
