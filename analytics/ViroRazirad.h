#pragma once
// Ad-revenue bucket events: every paid interstitial and rewarded impression adds its revenue to a
// lifetime sum. The first time the sum reaches a configured threshold a bucket event fires (once
// per bucket number, for the life of the install); buckets 1 and 2 also keep a revenue buffer
// that fires each time it refills to the bucket's threshold. A second set of buckets, with
// per-country thresholds, reports to the install-attribution service. Every impression, the
// state at each run's start and each threshold change are reported to the analytics backend.
//
// Where events go: the two sinks below. The analytics sink is the backend bridge's event call
// (it answers false when there is no bridge to take the event); the attribution sink is the
// bridge's attribution push. Both are installed at boot; while one is empty its events are not
// sent (a warning says so once per run) but every counter and flag still moves.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/ViroRaziradConfig.h"
#include "platform/bus/Event.h"
#include "platform/services/analytics/AnalyticsService.h"
#include "platform/services/attribution/AttributionService.h"
#include "platform/text/Decimal.h"

class ViroRazirad {
  public:
    static constexpr const char* Currency = "USD";
    static constexpr int AppliedBucketCount = 4;

    static constexpr const char* ImpressionEvent = "voze_ad_impression";
    static constexpr const char* BufferStateEvent = "voze_buffer_state";
    static constexpr const char* ThresholdAppliedEvent = "voze_threshold_applied";
    static constexpr const char* AfImpressionEvent = "af_voze_ad_impression";
    static constexpr const char* AfBufferStateEvent = "af_voze_buffer_state";
    static constexpr const char* AfThresholdAppliedEvent = "af_voze_threshold_applied";
    static constexpr const char* BucketEventPrefix = "cb_VOZE_b";
    static constexpr const char* BufferEventPrefix = "ad_revenue_b";
    static constexpr const char* AfBucketEventPrefix = "af_cb_VOZE_b";
    static constexpr const char* AfBufferEventPrefix = "af_ad_revenue_b";

    using AnalyticsSink =
        std::function<bool(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters)>;
    using AttributionSink =
        std::function<void(const std::string& name, const platform::AttributionValues& values)>;
    static inline AnalyticsSink SendAnalyticsEvent;
    static inline AttributionSink SendAttributionEvent;

    // The mediation's country code, and the event it raises with the code once its service has
    // started (the ads lie above analytics): the boot hands both in (boot/wiring/Foundation.cpp).
    // Without them the code reads as not known yet, and a threshold report waits for it.
    static inline std::function<std::string()> CountryCode;
    static inline platform::Event<std::string>* CountryCodeReady = nullptr;

    // The attribution result of one impression.
    struct AppsFlyerRevenueResult {
        // Bucket number -> the buffer value including this impression.
        std::map<int, platform::Decimal> AdRevenueBuffers;
        // Bucket numbers that fired this time, in firing order.
        std::vector<int> CrossedBuckets;
    };

    // One paid impression. `adUnitId` is not read. Errors after the counters moved still flush
    // the store and then propagate to the caller, which logs them.
    static void TrackAdRevenue(double revenue, std::string_view adFormat, std::string_view adNetwork,
                               std::string_view adUnitId, std::string_view countryCode);
    // Once per run when the analytics backend becomes ready, before the remote fetch: reports the
    // stored buffers and the previous run's session counters, then clears those counters.
    static void TrackBufferStateOnSessionStart();
    // After a remote copy, with the analytics bucket configurations before and after it.
    static void TrackThresholdApplied(const std::shared_ptr<const VozeBucketConfig>& oldConfig,
                                      const std::shared_ptr<const VozeBucketConfig>& newConfig);
    // The same for the attribution buckets, compared for the mediation country. Before the
    // country code is known the pair waits (a newer pair replaces it) until
    // MediationManager::OnCountryCodeReady brings a non-empty code.
    static void LogAfVozeThresholdAppliedToFirebase(const std::shared_ptr<const VozeAfBucketConfig>& oldConfig,
                                                    const std::shared_ptr<const VozeAfBucketConfig>& newConfig);

    // For the remote copy's tracking hand-over: takes both "before" configurations now and
    // answers the call that, after the copy, reports both threshold changes.
    static std::function<void()> CaptureThresholdChange();

    // The number a bucket name carries: the digits after the last 'b' (or the last 'B' when
    // there is no 'b'), up to the first non-digit; 0 when there are none ("top", "b").
    static int ParseBucketNumber(std::string_view name);

    // Whether a threshold report waits for the country code.
    static bool HasPendingAfThresholdReport();
    // Drops a waiting report and its subscription (tests, developer reset).
    static void ClearPendingAfThresholdReport();

  private:
    static void OnCountryCodeReady(const std::string& countryCode);
    static void ReportAfThresholdChange(const VozeAfBucketConfig& oldConfig, const VozeAfBucketConfig& newConfig,
                                        std::string_view countryCode);
};
