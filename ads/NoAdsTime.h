#pragma once
// Timed no-ads: the player record holds an expiry instant (unix seconds); while now is before it,
// interstitials, ad breaks and banners stay away (rewarded videos do not). Now is the trusted
// clock, so setting the device clock back never lengthens the time, and once server time is known
// the clamp cuts a grant made under a clock set forward back to its granted length.
#include <cstdint>
#include <string>

class NoAdsTime {
  public:
    // The trusted clock (TrustTimeProvider::Now) in unix seconds. Only while the game quits, when
    // no provider is left, the device clock.
    static int64_t Now();
    // A player record exists, it holds an expiry above 0, and Now is before it.
    static bool IsActive();
    // With a record and an expiry above 0, the seconds left by Now (never below 0); else 0.
    static int64_t RemainingSeconds();
    // With a player record and minutes above 0: GameData::AddNoAdTime(minutes, Now) (which saves
    // and raises OnNoAdsTimeChanged as a reward effect), then the earn event (item "no_ads_time",
    // the minutes, reason, placement) as a second reward effect. Both wait for an open reward
    // transaction. Nothing otherwise. An expiry past the largest time throws
    // platform::OverflowException with the record unchanged and no event.
    static void Grant(int32_t minutes, const std::string& reason, const std::string& placement);
    // With a record and a provider that has server time: GameData::ClampNoAdTime(trusted now).
    // Answers whether the expiry was shortened; false otherwise.
    static bool ClampToTrusted();
};
