/*
 * Computes the pass's end, its remaining time and the text shown for it, and decides whether
 * today's gift may be claimed. FormatRemaining takes a duration such as Remaining returns, cuts it
 * up through Split and leaves the wording to the caller's function.
 */
#include "player_data/record/NoAdsVipPassRules.h"

#include <algorithm>

#include "platform/engine/Exceptions.h"

int64_t NoAdsVipPassRules::Remaining(int64_t expiry, int64_t now) {
    int64_t left = 0;
    // A difference that does not fit is a pass far in the future: as much as can be told.
    if (__builtin_sub_overflow(expiry, now, &left)) return expiry > now ? INT64_MAX : 0;
    return std::max<int64_t>(0, left);
}

int64_t NoAdsVipPassRules::Extend(int64_t expiry, int64_t now, int32_t days) {
    if (days < 1) return expiry;
    int64_t length = 0;
    int64_t result = 0;
    // The product is checked before the sum, which relies on it having fit.
    if (__builtin_mul_overflow(static_cast<int64_t>(days), DaySeconds, &length) ||
        __builtin_add_overflow(std::max(expiry, now), length, &result))
        throw platform::OverflowException("No-ads VIP pass expiry overflows.");
    return result;
}

bool NoAdsVipPassRules::CanClaimToday(bool trusted, int32_t pack, int64_t expiry, int32_t giftsRemaining,
                                      int64_t lastClaimDay, int64_t now) {
    // Compares day numbers, not elapsed time: a claim on day 20000 opens the next at second
    // 1728086400, and a clock set back opens none.
    return giftsRemaining >= 1 && trusted && pack != NoPack && now < expiry && Day(now) > lastClaimDay;
}

NoAdsVipPassRules::Parts NoAdsVipPassRules::Split(int64_t seconds) {
    const int64_t s = std::max<int64_t>(0, seconds);
    // 93784 seconds give 1 day, 2 hours and 3 minutes; the last 4 seconds are dropped.
    return Parts{s / DaySeconds, (s % DaySeconds) / 3600, (s % 3600) / 60};
}

std::string NoAdsVipPassRules::FormatRemaining(int64_t seconds, const UnitText& unit) {
    const Parts parts = Split(seconds);
    std::string text;
    auto append = [&](std::string_view singular, std::string_view plural, int64_t value) {
        if (!text.empty()) text += ' ';
        text += unit(value == 1 ? singular : plural, value);
    };
    if (parts.days >= 1) append("NO_ADS_VIP_PASS_DAY", "NO_ADS_VIP_PASS_DAYS", parts.days);
    if (parts.days >= 1 || parts.hours >= 1) append("NO_ADS_VIP_PASS_HOUR", "NO_ADS_VIP_PASS_HOURS", parts.hours);
    // Under a minute, or below zero, the text is this part alone with value 0 and the plural term.
    append("NO_ADS_VIP_PASS_MINUTE", "NO_ADS_VIP_PASS_MINUTES", parts.minutes);
    return text;
}
