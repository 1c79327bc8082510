/*
 * Works out the time left, the extended end and the clamped end of timed no-ads, using checked
 * 64-bit arithmetic so that extreme instants never wrap.
 */
#include "player_data/record/NoAdsTimeRules.h"

#include <algorithm>

#include "platform/engine/Exceptions.h"

int64_t NoAdsTimeRules::Remaining(int64_t expiry, int64_t now) {
    int64_t left = 0;
    // Too far apart to subtract: a later expiry answers the largest value, an earlier one 0.
    if (__builtin_sub_overflow(expiry, now, &left)) return expiry > now ? INT64_MAX : 0;
    return std::max<int64_t>(left, 0);
}

int64_t NoAdsTimeRules::Extend(int64_t expiry, int64_t now, int32_t minutes) {
    if (minutes < 1) return expiry;
    // int32 minutes times 60 always fits in 64 bits; only the sum can overflow.
    const int64_t add = static_cast<int64_t>(minutes) * 60;
    int64_t extended = 0;
    if (__builtin_add_overflow(std::max(expiry, now), add, &extended))
        throw platform::OverflowException("Timed no-ads expiry overflows.");
    return extended;
}

bool NoAdsTimeRules::TryClamp(int64_t& expiry, int64_t lastGrantSeconds, int64_t trustedNow) {
    if (lastGrantSeconds < 1) return false;
    int64_t latestEnd = 0;
    // With now 1000, a last grant of 600 and expiry 2000, the expiry drops to 1600.
    if (__builtin_add_overflow(trustedNow, lastGrantSeconds, &latestEnd) || latestEnd >= expiry) return false;
    expiry = latestEnd;
    return true;
}
