#pragma once
// The interstitial interval now: the least number of seconds between two interstitials. The remote
// option "ads_interval_option" picks the mode: the base interval "ads_interval", or a table keyed by
// the player's level, the country's tier or the count of active days, each falling back to
// "ads_interval". Remote values are read on every call; a table is parsed again only when its raw
// text changed. State lives in statics for the life of the process; nothing is saved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/rules/AdsIntervalConfigParser.h"

enum class AdsIntervalOption : int32_t { Base = 0, Level = 1, Geography = 2, ActiveDay = 3 };

class AdsIntervalResolver {
  public:
    static constexpr const char* AdsIntervalKey = "ads_interval";
    static constexpr const char* OptionKey = "ads_interval_option";
    static constexpr const char* LevelBasedKey = "ads_interval_level_based";
    static constexpr const char* GeoBasedKey = "ads_interval_geo_based";
    static constexpr const char* GeoTierListKey = "geo_tier_list";
    static constexpr const char* ActiveDayBasedKey = "ads_interval_active_day_based";
    // Used when the default table has no "ads_interval" row at all (a table that lost it must
    // not turn every interstitial into one without spacing).
    static constexpr int32_t DefaultIntervalSeconds = 30;

    // The interval in whole seconds for the caller's current level. The fallback "ads_interval" is
    // answered as read (0 means no spacing); any mode other than 1 to 3 answers it.
    static int32_t GetCurrentInterval(int32_t currentLevel);

    // Refresh one cached table from its raw text when the text differs from the one last parsed
    // (a missing text equals a missing text). A text that reads nothing leaves an empty table, so
    // the same bad text is not parsed again.
    static void EnsureLevelRanges(const std::optional<std::string>& raw);
    static void EnsureGeoIntervals(const std::optional<std::string>& raw);
    static void EnsureCountryTiers(const std::optional<std::string>& raw);
    static void EnsureActiveDayRanges(const std::optional<std::string>& raw);

    // Among the ranges holding the value: greatest Min, then greatest Max, then the earliest.
    // No list, an empty list or no range holding the value answer the fallback.
    static int32_t ResolveRange(int32_t value, const AdsIntervalRanges* ranges, int32_t fallback);
    // The interval of the country's tier; the fallback for a missing map, an empty or unknown code,
    // a country listed under two tiers, or a tier without an interval.
    static int32_t ResolveGeography(std::string_view countryCode, const AdsTierIntervals* tierIntervals,
                                    const AdsCountryTiers* countryTiers, int32_t fallback);

    // Forgets every cached text and table, so each is parsed again on next use (after a developer
    // override of a remote value).
    static void ResetCache();

    // Read-only views of the cached tables (null until first needed), for the developer read-out.
    static const AdsIntervalRanges* LevelRanges();
    static const AdsTierIntervals* GeoIntervals();
    static const AdsCountryTiers* CountryTiers();
    static const AdsIntervalRanges* ActiveDayRanges();
    // How many times a table was parsed since the process started: shows that an unchanged text
    // is not parsed again.
    static uint64_t ParseCount();
};

// Hook for the developer panel, inert in this build: nothing is stored and the resolver does not
// consult it.
class AdsIntervalDevOverrides {
  public:
    static bool IsAvailable() { return false; }
    static int32_t Level() { return 0; }
    static int32_t ActiveDay() { return 0; }
    static bool Set(int32_t /*level*/, int32_t /*activeDay*/) { return false; }
    static void Clear() {}
    static void ClearActiveDay() {}
    static int32_t ResolveLevel(int32_t level) { return level; }
    static int32_t ResolveActiveDay(int32_t activeDay) { return activeDay; }
};
