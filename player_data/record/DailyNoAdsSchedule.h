#pragma once
// The daily no-ads offer schedule: after FirstThreshold ordinary interstitials of a device day an
// offer becomes pending, and after each consumed offer the next one of the same day needs
// RepeatInterval more. The remote value "inter_no_ads_daily_count" gives both as "first,repeat".
#include <cstdint>
#include <optional>
#include <string_view>

struct DailyNoAdsSchedule {
    static constexpr int32_t DefaultFirstThreshold = 3;
    static constexpr int32_t DefaultRepeatInterval = 2;

    int32_t FirstThreshold = DefaultFirstThreshold;
    int32_t RepeatInterval = DefaultRepeatInterval;

    DailyNoAdsSchedule() = default;
    // A value below 1 takes that field's default.
    DailyNoAdsSchedule(int32_t firstThreshold, int32_t repeatInterval)
        : FirstThreshold(firstThreshold < 1 ? DefaultFirstThreshold : firstThreshold),
          RepeatInterval(repeatInterval < 1 ? DefaultRepeatInterval : repeatInterval) {}

    static DailyNoAdsSchedule Default() { return {}; }
    // Exactly two comma-separated decimal integers above 0 (blanks around each allowed); any other
    // text, a missing one included, gives the default (3, 2).
    static DailyNoAdsSchedule ParseOrDefault(std::optional<std::string_view> text);
};
