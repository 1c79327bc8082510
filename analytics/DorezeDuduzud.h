#pragma once
// Impression-count threshold events. Counts paid interstitial and rewarded impressions against
// the remotely configured thresholds (ZidaduConfig) and sends each threshold's own event whenever
// its count is reached, with the revenue of the counted impressions as the value. Also keeps a
// lifetime revenue sum and reports every counted impression, the state at the start of each run
// and changes of the thresholds. Runs beside the revenue buckets on the same impressions.
//
// State lives in the device store (ZidaduStorage); only the per-run fire counts are in memory.
// Revenue is counted in decimal, rounded to 8 places (halves away from zero); the backend gets
// doubles. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "analytics/ZidaduConfig.h"
#include "platform/text/Decimal.h"

class DorezeDuduzud {
  public:
    static constexpr const char* Currency = "USD";
    static constexpr int RevenuePrecision = 8;
    // Buckets reported in the impression and state events; later buckets are tracked all the same.
    static constexpr int TrackedBucketCount = 2;
    static constexpr const char* AdImpressionEvent = "zidadu_ad_impression";
    static constexpr const char* StateEvent = "zidadu_state";
    static constexpr const char* AppliedEvent = "zidadu_applied";
    static constexpr const char* VersionProperty = "voze_version";
    static constexpr const char* VersionValue = "Duzazo v1";

    // One bucket's outcome for one impression.
    struct ThresholdResult {
        int32_t Counter = 0;  // the count after this impression, before any reset
        platform::Decimal RevenueBuffer;
        bool FiredEvent = false;
        bool IsFirstCross = false;
    };

    // The mediation manager, for every paid interstitial and rewarded impression. A failure of a
    // step still flushes what was stored and then propagates to the caller.
    static void TrackAdImpression(double revenue, ZidaduAdType adType, std::string_view adNetwork,
                                  std::string_view countryCode);
    // The analytics backend bridge, once per run when the backend becomes ready, right after the
    // revenue-bucket report.
    static void TrackStateOnSessionStart();
    // The remote-value copy after each successful fetch, with ZidaduConfig::ThresholdConfig read
    // before and after the new values were written.
    static void TrackApplied(const std::optional<ZidaduThresholdConfig>& oldConfig,
                             const std::optional<ZidaduThresholdConfig>& newConfig);

    // The hand-over for the remote-value copy: call it before the copy (it reads the thresholds
    // then) and call what it answers after the copy (it reads them again and runs TrackApplied).
    static std::function<void()> CaptureThresholdChange();

    // The minimum counted revenue for the country: 0 without a filter, else the first entry whose
    // code equals the country code ignoring case, or the filter's default; rounded.
    static platform::Decimal GetMinRevenue(std::string_view countryCode);
    // Events fired by bucket n in this run (0 when none).
    static int GetSessionFireCount(int n);

    // An impression's revenue or a configured value as counted: decimal, 8 places, halves away
    // from zero.
    static platform::Decimal RoundRevenue(double value);

  private:
    static ThresholdResult RunThresholdStep(int n, const ZidaduThreshold& threshold, const platform::Decimal& revenue);
    static std::map<int, int>& SessionFireCounts();
};
