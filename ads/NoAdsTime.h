#pragma once
// Timed no-ads: the player record holds an expiry instant (unix seconds); while now is before it,
// interstitials, ad breaks and banners stay away. Only the reads the ads facade needs are here;
// granting, the clamp against trusted time and the countdown come with timed no-ads.
#include <cstdint>

class NoAdsTime {
  public:
    // The current time in unix seconds. The device clock for now: the trusted clock, which keeps
    // a clock set forward or back from changing the remaining time, comes with trusted time.
    static int64_t Now();
    // A player record exists, it holds an expiry above 0, and Now is before it.
    static bool IsActive();
};
