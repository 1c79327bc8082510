#pragma once
// Readers of the remote interval tables: range tables keyed by level or active day, the interval
// of each country tier and the countries of each tier. A table may be JSON or a looser
// hand-written text; the hand-written form is read by patterns, and only when JSON yields nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One row of a range table: Min <= value <= Max (both ends inclusive) gets Interval seconds.
// Stored rows always have Max >= Min and Interval >= 1; negative bounds are allowed.
struct AdsIntervalRange {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Interval = 0;

    bool Contains(int32_t value) const { return Min <= value && value <= Max; }
    bool operator==(const AdsIntervalRange&) const = default;
};

// Ordinal comparison ignoring ASCII letter case (tier names and country codes are ASCII).
struct AdsIntervalKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using AdsIntervalRanges = std::vector<AdsIntervalRange>;
using AdsTierIntervals = std::map<std::string, int32_t, AdsIntervalKeyLess>;
// Normalized country code -> normalized tier; the empty tier marks a country listed under two tiers.
using AdsCountryTiers = std::map<std::string, std::string, AdsIntervalKeyLess>;

class AdsIntervalConfigParser {
  public:
    // The hand-written form is scanned by patterns only up to this many bytes; a longer text (no
    // hand-written table comes near it) is refused with a logged error and reads nothing, so a
    // huge remote value costs neither stack nor frame time. The JSON form has no such cap.
    static constexpr size_t kMaxPatternTextLength = 8192;

    // Each answers true when at least one entry was read; the out value is always reset first.
    static bool TryParseRanges(const std::optional<std::string>& raw, AdsIntervalRanges& out);
    static bool TryParseTierIntervals(const std::optional<std::string>& raw, AdsTierIntervals& out);
    static bool TryParseCountryTiers(const std::optional<std::string>& raw, AdsCountryTiers& out);

    // Trimmed, then stripped of trailing periods (and the white space before each).
    static std::string TrimTrailingPeriod(std::string_view text);
    // "" for a blank text; else trimmed, lower case, without any white space ("Tier 1" -> "tier1").
    static std::string NormalizeTier(std::string_view text);
    // "" for a blank text; else trimmed and upper case, with "GB" read as "UK".
    static std::string NormalizeCountryCode(std::string_view text);
    // Decimal int32: white space around and one leading sign allowed; out of range fails.
    static bool TryParseInt(std::string_view text, int32_t& out);
    // A JSON value as an integer: a missing value (null pointer) fails; a string reads its
    // characters and a number its digits, so 30 and "30" read while 30.5 does not.
    static bool TryReadInt(const nlohmann::ordered_json* value, int32_t& out);

    static void AddRangeIfValid(AdsIntervalRanges& list, int32_t min, int32_t max, int32_t interval);
    static void AddCountry(AdsCountryTiers& map, std::string_view rawCountry, const std::string& tier);
    static void AddCountries(AdsCountryTiers& map, std::string_view rawCountries, const std::string& tier);
};
