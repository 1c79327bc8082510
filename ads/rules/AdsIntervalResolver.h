#pragma once
// Stand-in: only the base mode of the interstitial interval ("ads_interval"); the level, country
// tier and active-day modes ("ads_interval_option" and its tables) come with the interval rules.
#include <cstdint>

class AdsIntervalResolver {
  public:
    static constexpr const char* AdsIntervalKey = "ads_interval";
    // Used when the default table has no "ads_interval" row at all (a table that lost it must
    // not turn every interstitial into one without spacing).
    static constexpr int32_t DefaultIntervalSeconds = 30;

    // The interval in whole seconds before the next interstitial: the remote integer
    // "ads_interval" as read, fresh on every call (its row's default before any fetch; 0 means no
    // spacing). currentLevel is not used by the base mode.
    static int32_t GetCurrentInterval(int32_t currentLevel);
    // Forgets parsed tables; the base mode parses none, so it does nothing yet.
    static void ResetCache() {}
};
