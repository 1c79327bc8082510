#pragma once
// The arithmetic of timed no-ads, free of any state: every answer comes from its arguments.
// Instants are unix seconds, durations seconds, both 64-bit signed. The player record applies
// these to its stored expiry; keeping them pure lets the clamp and the grant be checked without
// a record or a clock.
#include <cstdint>

class NoAdsTimeRules {
  public:
    // An expiry of 0 or less means no time was ever granted.
    static bool IsActive(int64_t expiry, int64_t now) { return expiry > 0 && now < expiry; }
    // expiry - now, never below 0 (and 0 when the difference does not fit).
    static int64_t Remaining(int64_t expiry, int64_t now);
    // minutes < 1 leaves the expiry as it is; else the later of expiry and now plus minutes whole
    // minutes. Throws platform::OverflowException when that lies past the largest 64-bit value,
    // so a caller that computes before it stores changes nothing.
    static int64_t Extend(int64_t expiry, int64_t now, int32_t minutes);
    // No more time may remain than the whole length the latest grant left, counted from trusted
    // now: with lastGrantSeconds >= 1 and trustedNow + lastGrantSeconds < expiry, expiry becomes
    // that sum and the answer is true; otherwise nothing changes and the answer is false (also
    // when the sum does not fit, since no expiry can lie past it).
    static bool TryClamp(int64_t& expiry, int64_t lastGrantSeconds, int64_t trustedNow);
};
