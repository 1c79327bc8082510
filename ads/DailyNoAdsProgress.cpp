/*
 * Picks the count the next offer waits for and brings the record to the device date, answering
 * true when a field was changed.
 */
#include "ads/DailyNoAdsProgress.h"

#include <limits>

#include "platform/time/DateTime.h"

int32_t DailyNoAdsProgress::GetCurrentThreshold(const DailyNoAdsSchedule& schedule) const {
    return hasShownOfferToday ? schedule.RepeatInterval : schedule.FirstThreshold;
}

bool DailyNoAdsProgress::EnsureDate(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule) {
    const std::string today = deviceNow.ToString(DateFormat);
    if (deviceDate != today || stateVersion != CurrentStateVersion) {
        stateVersion = CurrentStateVersion;
        deviceDate = today;
        count = 0;
        nextThreshold = schedule.FirstThreshold;
        pending = false;
        hasShownOfferToday = false;
        return true;
    }
    bool changed = false;
    if (count < 0) {
        count = 0;
        pending = false;
        changed = true;
    }
    constexpr int32_t saturated = std::numeric_limits<int32_t>::max();
    // A count at the int32 maximum cannot grow further, so the threshold is pinned to the same
    // value and pending is left as it is.
    if (count == saturated) {
        if (nextThreshold != saturated) {
            nextThreshold = saturated;
            changed = true;
        }
        return changed;
    }
    const int32_t threshold = GetCurrentThreshold(schedule);
    // With a threshold of 5 and a count of 3, a pending offer is withdrawn. A count of 5 keeps it,
    // but this check does not set pending itself.
    if (pending && count < threshold) {
        pending = false;
        changed = true;
    }
    if (nextThreshold != threshold) {
        nextThreshold = threshold;
        changed = true;
    }
    return changed;
}
