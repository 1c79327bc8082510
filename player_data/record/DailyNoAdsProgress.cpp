/*
 * Counts interstitials per device day and marks an offer as pending when the count reaches a
 * threshold. RecordSuccessfulInterstitial first lets EnsureDate roll the day or repair the
 * counters, then counts; ConsumePending starts the next round. With a first threshold of 3 and a
 * repeat interval of 5, the third ad makes an offer pending, and after it is shown five more are
 * needed.
 */
#include "player_data/record/DailyNoAdsProgress.h"

#include <limits>
#include <tuple>
#include <utility>

#include "platform/time/DateTime.h"

int32_t DailyNoAdsProgress::GetCurrentThreshold(const DailyNoAdsSchedule& schedule) const {
    return hasShownOfferToday ? schedule.RepeatInterval : schedule.FirstThreshold;
}

void DailyNoAdsProgress::StartDay(std::string today, const DailyNoAdsSchedule& schedule) {
    stateVersion = CurrentStateVersion;
    deviceDate = std::move(today);
    count = 0;
    nextThreshold = schedule.FirstThreshold;
    pending = false;
    hasShownOfferToday = false;
}

bool DailyNoAdsProgress::EnsureDate(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule) {
    std::string today = deviceNow.ToString(DateFormat);
    if (deviceDate != today || stateVersion != CurrentStateVersion) {
        StartDay(std::move(today), schedule);
        return true;
    }
    bool changed = false;
    if (count < 0) {
        count = 0;
        pending = false;
        changed = true;
    }
    constexpr int32_t saturated = std::numeric_limits<int32_t>::max();
    // A full count can grow no further, so the threshold is pinned to the same maximum and pending
    // stays as it is.
    if (count == saturated) {
        if (nextThreshold != saturated) {
            nextThreshold = saturated;
            changed = true;
        }
        return changed;
    }
    const int32_t threshold = GetCurrentThreshold(schedule);
    // The schedule may have changed since the offer became pending: a count of 3 no longer
    // suffices once the threshold is 5. A lowered threshold raises nothing here; the next recorded
    // ad does.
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

bool DailyNoAdsProgress::RecordSuccessfulInterstitial(const platform::DateTime& deviceNow,
                                                      const DailyNoAdsSchedule& schedule) {
    const bool rolled = EnsureDate(deviceNow, schedule);
    // Stops before the increment, which would overflow.
    if (count == std::numeric_limits<int32_t>::max()) return rolled;
    ++count;
    if (!pending && count >= GetCurrentThreshold(schedule)) pending = true;
    return true;
}

bool DailyNoAdsProgress::ConsumePending(const DailyNoAdsSchedule& schedule) {
    if (!pending) return false;
    pending = false;
    hasShownOfferToday = true;
    count = 0;
    nextThreshold = schedule.RepeatInterval;
    return true;
}

bool DailyNoAdsProgress::Reset(const platform::DateTime& deviceNow, const DailyNoAdsSchedule& schedule) {
    const auto fields = [](const DailyNoAdsProgress& p) {
        return std::tie(p.stateVersion, p.deviceDate, p.count, p.nextThreshold, p.pending, p.hasShownOfferToday);
    };
    // The tuples hold references, so the old values must be copied before StartDay overwrites
    // them.
    const DailyNoAdsProgress before = *this;
    StartDay(deviceNow.ToString(DateFormat), schedule);
    return fields(before) != fields(*this);
}

// Leaves the count alone, so if it is still at or above the threshold, the next recorded ad makes
// an offer pending again.
bool DailyNoAdsProgress::ClearPending() {
    if (!pending) return false;
    pending = false;
    return true;
}
