#pragma once
// Timed no-ads: the player record holds an expiry instant (unix seconds); while now is before it,
// interstitials, ad breaks and banners stay away. The reads the ads facade needs and the grant
// are here; the clamp against trusted time and the countdown come with timed no-ads.
#include <cstdint>
#include <string>

class NoAdsTime {
  public:
    // The current time in unix seconds. The device clock for now: the trusted clock, which keeps
    // a clock set forward or back from changing the remaining time, comes with trusted time.
    static int64_t Now();
    // A player record exists, it holds an expiry above 0, and Now is before it.
    static bool IsActive();
    // With a player record and minutes above 0: extends the time by the minutes from Now, or from
    // the running expiry (GameData::AddNoAdTime, which saves and raises OnNoAdsTimeChanged), then
    // sends the earn event (item "no_ads_time", the minutes, reason, placement). Both announcements
    // wait for an open reward transaction. Nothing otherwise.
    static void Grant(int32_t minutes, const std::string& reason, const std::string& placement);
};
