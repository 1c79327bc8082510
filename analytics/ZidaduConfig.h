#pragma once
// The impression-count thresholds' configuration, from three remote values, and their state in
// the device store. All static: the tracker has no instance.
//
// The remote values are JSON texts of plain records. Each parsed value is cached with the text
// it came from and parsed again only when the text changes, so the per-impression reads cost a
// text comparison. An empty or unparseable text gives no configuration.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/text/Decimal.h"

enum class ZidaduAdType : int32_t { Interstitial = 0, Rewarded = 1 };

struct ZidaduThreshold {
    std::string event_name;     // the event sent when the count is reached
    bool rewarded = false;      // rewarded impressions count
    bool interstitial = false;  // interstitial impressions count
    int32_t count = 0;          // impressions per event
    bool continuous = false;    // after the first time, every matching impression fires

    bool Matches(ZidaduAdType type) const { return type == ZidaduAdType::Rewarded ? rewarded : interstitial; }
    // 2: both kinds count, 1: rewarded only, 0: otherwise.
    int32_t Mode() const { return rewarded && interstitial ? 2 : rewarded ? 1 : 0; }
};
PLATFORM_RECORD(ZidaduThreshold, event_name, rewarded, interstitial, count, continuous)

struct ZidaduThresholdConfig {
    // Threshold n (the bucket number) is the n-th entry, 1-based.
    std::vector<ZidaduThreshold> thresholds;

    // The threshold of bucket n, or nullptr beyond the list.
    const ZidaduThreshold* Bucket(int n) const {
        return n >= 1 && static_cast<size_t>(n) <= thresholds.size() ? &thresholds[n - 1] : nullptr;
    }
};
PLATFORM_RECORD(ZidaduThresholdConfig, thresholds)

struct ZidaduCountryThreshold {
    std::string countryCode;
    double threshold = 0;
};
PLATFORM_RECORD(ZidaduCountryThreshold, countryCode, threshold)

struct ZidaduMinRevenueFilter {
    double defaultThreshold = 0;  // US dollars
    std::vector<ZidaduCountryThreshold> countries;
};
PLATFORM_RECORD(ZidaduMinRevenueFilter, defaultThreshold, countries)

class ZidaduConfig {
  public:
    static constexpr const char* EnabledKey = "BB_enabled";
    static constexpr const char* ThresholdsKey = "BB_thresholds";
    static constexpr const char* MinRevenueFilterKey = "BB_min_revenue_filter";

    static bool IsEnabled();
    // None when the text is empty, unparseable or lists no threshold.
    static std::optional<ZidaduThresholdConfig> ThresholdConfig();
    // None when the text is empty or unparseable.
    static std::optional<ZidaduMinRevenueFilter> MinRevenueFilter();

    // The parsers behind the getters, for a text at hand. A parse error writes
    // "[ZIDADU] Failed to parse <type>: <message>" and gives none.
    static std::optional<ZidaduThresholdConfig> ParseThresholdConfig(std::string_view text);
    static std::optional<ZidaduMinRevenueFilter> ParseMinRevenueFilter(std::string_view text);
};

// The tracker's state in the device store. Decimals are "G29" texts in the invariant culture;
// a missing or unreadable entry reads as 0. Without a store (no engine) reads give 0 and writes
// are dropped.
class ZidaduStorage {
  public:
    static constexpr const char* CumulativeKey = "zidadu_ad_cumulative";
    static constexpr const char* CounterPrefix = "zidadu_counter_";
    static constexpr const char* BufferPrefix = "zidadu_buffer_";
    static constexpr const char* FiredPrefix = "zidadu_fired_";
    static constexpr const char* RewardedTotalPrefix = "zidadu_rwd_total_";
    static constexpr const char* InterstitialTotalPrefix = "zidadu_int_total_";

    static platform::Decimal Cumulative();
    static void SetCumulative(const platform::Decimal& value);
    // Matching impressions since bucket n last fired, and their revenue.
    static int32_t Counter(int n);
    static void SetCounter(int n, int32_t value);
    static platform::Decimal Buffer(int n);
    static void SetBuffer(int n, const platform::Decimal& value);
    static bool IsFired(int n);
    static void SetFired(int n);
    // Impressions of each kind ever counted for bucket n.
    static int32_t RewardedTotal(int n);
    static int32_t InterstitialTotal(int n);
    static void AddToTotal(int n, ZidaduAdType type);

    // Developer panel: deletes the cumulative sum and, for buckets 1 to bucketCount, the counter,
    // fired, buffer and both total keys, then flushes.
    static void ResetForDebug(int bucketCount);
    static void Flush();
};
