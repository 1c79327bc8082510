/*
 * Turns accepted ad impressions into stored counters, revenue buffers and analytics events.
 * TrackAdImpression rounds and filters the revenue, adds it to the lifetime sum, runs
 * RunThresholdStep for each matching threshold and then sends one summary event, all inside
 * FlushingAfter so that the stored values are flushed at the end. TrackStateOnSessionStart reports
 * the stored values and TrackApplied the changed counts. Buckets are numbered from 1 in list
 * order, and that number keys the stored values, the fire counts and the parameter names, so
 * reordering the thresholds reassigns their history.
 */
#include "analytics/DorezeDuduzud.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"

using platform::AnalyticsParameter;
using platform::Decimal;

namespace {

// The invariant culture keeps the decimal separator the same on every device.
std::string G29(const Decimal& value) { return value.ToString("G29", platform::CultureInfo::InvariantCulture()); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes are also what keeps b[i] in range below. The casts to unsigned char are needed
    // because std::tolower is undefined for negative char values.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The bridge's event send, while its manager exists (it is gone only at shutdown, and a late
// impression must not bring it back).
bool SendEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!FirebaseManager::Instance()) return false;
    FirebaseManager::LogEvent(name, parameters);
    return true;
}

void SendEventWithLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                       const std::string& line) {
    // The line is logged only for an event that was handed over, so the log does not claim sends
    // that were skipped.
    if (SendEvent(name, parameters)) CV_Utils::Log(line);
}

// Writes what the steps stored also when one of them failed; the failure still reaches the caller.
template <class F>
void FlushingAfter(F&& body) {
    try {
        body();
    } catch (...) {
        ZidaduStorage::Flush();
        throw;
    }
    // Outside the try block, so a flush that throws here is not followed by a second one.
    ZidaduStorage::Flush();
}

const char* AdFormatText(ZidaduAdType type) { return type == ZidaduAdType::Rewarded ? "REWARDED" : "INTER"; }

}  // namespace

std::map<int, int>& DorezeDuduzud::SessionFireCounts() {
    static std::map<int, int> counts;
    // A run is one engine's life: the next one starts with no fires.
    static const bool watching = [] {
        // The initialiser of a function-local static runs once, so a single handler is added
        // however often this is called. The lambda needs no capture, since counts has static
        // storage.
        platform::Engine::destroyed().Add([] { counts.clear(); });
        return true;
    }();
    (void)watching;
    return counts;
}

int DorezeDuduzud::GetSessionFireCount(int n) {
    const auto& counts = SessionFireCounts();
    // find rather than operator[], so that asking about a bucket does not add an entry for it.
    auto it = counts.find(n);
    return it == counts.end() ? 0 : it->second;
}

Decimal DorezeDuduzud::RoundRevenue(double value) {
    Decimal exact;
    try {
        exact = Decimal(value);
    } catch (const platform::OverflowException&) {
        // Beyond what decimal holds (a configured 1e300): the nearest end of the range, so a
        // huge minimum lets nothing through instead of throwing at every impression.
        return value < 0 ? Decimal::MinValue : Decimal::MaxValue;
    }
    return Decimal::Round(exact, RevenuePrecision, platform::MidpointRounding::AwayFromZero);
}

Decimal DorezeDuduzud::GetMinRevenue(std::string_view countryCode) {
    const auto filter = ZidaduConfig::MinRevenueFilter();
    if (!filter) return Decimal::Zero;
    // Without a country code the list is skipped altogether and the default threshold applies.
    if (!countryCode.empty()) {
        for (const auto& entry : filter->countries)
            if (EqualsIgnoreCase(entry.countryCode, countryCode)) return RoundRevenue(entry.threshold);
    }
    return RoundRevenue(filter->defaultThreshold);
}

// Applies one impression to one bucket. With a count of 3 and revenues 0.01, 0.02 and 0.03, the
// first two calls only store counter and buffer; the third sends 0.06 and resets both to zero. A
// continuous bucket then sends on each further impression, so a fourth one of 0.02 sends 0.02. A
// non-continuous bucket starts counting again and sends after three more.
DorezeDuduzud::ThresholdResult DorezeDuduzud::RunThresholdStep(int n, const ZidaduThreshold& threshold,
                                                              const Decimal& revenue) {
    // Read before SetFired below, because IsFirstCross depends on the state before this
    // impression.
    const bool fired = ZidaduStorage::IsFired(n);
    ThresholdResult result;
    result.Counter = ZidaduStorage::Counter(n) + 1;
    result.RevenueBuffer = ZidaduStorage::Buffer(n) + revenue;

    // The value includes the current impression. The event carries a double, the log line the
    // decimal.
    auto send = [&] {
        SendEventWithLine(threshold.event_name,
                          {AnalyticsParameter("value", result.RevenueBuffer.ToDouble()), AnalyticsParameter("currency", Currency)},
                          "[ZIDADU] Log event " + threshold.event_name + ", value: " + G29(result.RevenueBuffer));
    };

    // Anything still buffered goes out too: if a fired bucket holding 0.03 is switched to
    // continuous, the next impression of 0.01 sends 0.04. IsFirstCross stays false on this path.
    if (fired && threshold.continuous) {
        send();
        ZidaduStorage::SetCounter(n, 0);
        ZidaduStorage::SetBuffer(n, Decimal::Zero);
        result.FiredEvent = true;
        return result;
    }
    if (result.Counter < threshold.count) {
        ZidaduStorage::SetCounter(n, result.Counter);
        ZidaduStorage::SetBuffer(n, result.RevenueBuffer);
        return result;
    }
    ZidaduStorage::SetFired(n);
    send();
    // Only the stored values are reset; result keeps the count and the sum that were reached, for
    // the caller's report.
    ZidaduStorage::SetCounter(n, 0);
    ZidaduStorage::SetBuffer(n, Decimal::Zero);
    result.FiredEvent = true;
    // True once in a bucket's stored life: later full counts find the fired flag set.
    result.IsFirstCross = !fired;
    return result;
}

void DorezeDuduzud::TrackAdImpression(double revenue, ZidaduAdType adType, std::string_view adNetwork,
                                      std::string_view countryCode) {
    if (!ZidaduConfig::IsEnabled()) return;
    const auto config = ZidaduConfig::ThresholdConfig();
    if (!config) return;
    if (!std::isfinite(revenue)) {
        // A broken revenue report must not poison the lifetime sum.
        CV_Utils::Log("[ZIDADU] Impression revenue is not a number; not counted", platform::LogType::Warning);
        return;
    }
    const Decimal r = RoundRevenue(revenue);
    // An impression equal to the minimum counts. Without a filter the minimum is 0, so zero
    // revenue is counted and negative revenue is dropped.
    if (r < GetMinRevenue(countryCode)) return;

    FlushingAfter([&] {
        const Decimal cumulative = ZidaduStorage::Cumulative() + r;
        ZidaduStorage::SetCumulative(cumulative);

        std::map<int, int32_t> counters;  // bucket -> this impression's counter, for the report
        std::string crossed;
        for (size_t i = 0; i < config->thresholds.size(); ++i) {
            // The number comes from the position in the list and is taken before any skip: if the
            // first threshold does not match the ad type, the second is still bucket 2.
            const int n = static_cast<int>(i) + 1;
            const ZidaduThreshold& threshold = config->thresholds[i];
            if (threshold.event_name.empty() || threshold.count <= 0 || !threshold.Matches(adType)) continue;
            ZidaduStorage::AddToTotal(n, adType);
            const ThresholdResult result = RunThresholdStep(n, threshold, r);
            // Taken from the result, because the stored counter is already 0 after a fire: a
            // bucket with a count of 3 reports 3 here, not 0.
            counters[n] = result.Counter;
            if (result.FiredEvent) ++SessionFireCounts()[n];
            if (result.IsFirstCross) {
                if (!crossed.empty()) crossed += ",";
                crossed += "b" + std::to_string(n);
            }
        }

        // When no bucket fired for the first time, bucket_crossed carries the text "null"; when
        // both did, it is "b1,b2".
        std::vector<AnalyticsParameter> parameters{
            AnalyticsParameter("value", r.ToDouble()),
            AnalyticsParameter("ad_format", AdFormatText(adType)),
            AnalyticsParameter("ad_cumulative", cumulative.ToDouble()),
            AnalyticsParameter("bucket_crossed", crossed.empty() ? std::string("null") : crossed),
            AnalyticsParameter("ad_network", std::string(adNetwork)),
        };
        // Buckets that did not take part in this impression report their stored counter instead.
        for (int n = 1; n <= TrackedBucketCount; ++n) {
            auto it = counters.find(n);
            parameters.emplace_back("bb_counter_b" + std::to_string(n),
                                    it != counters.end() ? it->second : ZidaduStorage::Counter(n));
        }
        // Separate loops keep each kind of parameter together in the event. A bucket the
        // configuration lacks reports 0 in all three.
        for (int n = 1; n <= TrackedBucketCount; ++n) {
            const ZidaduThreshold* bucket = config->Bucket(n);
            parameters.emplace_back("bb_mode_b" + std::to_string(n), bucket ? bucket->Mode() : 0);
        }
        for (int n = 1; n <= TrackedBucketCount; ++n) {
            const ZidaduThreshold* bucket = config->Bucket(n);
            parameters.emplace_back("b" + std::to_string(n) + "_continuous", bucket && bucket->continuous ? 1 : 0);
        }
        for (int n = 1; n <= TrackedBucketCount; ++n) {
            const ZidaduThreshold* bucket = config->Bucket(n);
            parameters.emplace_back("b" + std::to_string(n) + "_applied", bucket ? bucket->count : 0);
        }
        SendEventWithLine(AdImpressionEvent, parameters,
                          std::string("[ZIDADU] Log event ") + AdImpressionEvent + ", value: " + G29(r));
    });
}

void DorezeDuduzud::TrackStateOnSessionStart() {
    if (!ZidaduConfig::IsEnabled()) return;
    const auto config = ZidaduConfig::ThresholdConfig();
    if (!config) return;

    // Values are read from the store, so they reflect earlier runs as well.
    std::vector<AnalyticsParameter> parameters{AnalyticsParameter("ad_cumulative", ZidaduStorage::Cumulative().ToDouble())};
    for (int n = 1; n <= TrackedBucketCount; ++n)
        parameters.emplace_back("bb_counter_b" + std::to_string(n), ZidaduStorage::Counter(n));
    for (int n = 1; n <= TrackedBucketCount; ++n) {
        const ZidaduThreshold* bucket = config->Bucket(n);
        parameters.emplace_back("bb_mode_b" + std::to_string(n), bucket ? bucket->Mode() : 0);
    }
    for (int n = 1; n <= TrackedBucketCount; ++n)
        parameters.emplace_back("ss_rwd_cum_b" + std::to_string(n), ZidaduStorage::RewardedTotal(n));
    for (int n = 1; n <= TrackedBucketCount; ++n)
        parameters.emplace_back("ss_int_cum_b" + std::to_string(n), ZidaduStorage::InterstitialTotal(n));
    SendEventWithLine(StateEvent, parameters, std::string("[ZIDADU] Log event ") + StateEvent);
    // Reached only with the feature enabled and a configuration present; the early returns above
    // leave the fire counts alone.
    SessionFireCounts().clear();
}

void DorezeDuduzud::TrackApplied(const std::optional<ZidaduThresholdConfig>& oldConfig,
                                 const std::optional<ZidaduThresholdConfig>& newConfig) {
    if (!ZidaduConfig::IsEnabled()) return;
    // Set before the comparison, so the property is written even when there is nothing to compare
    // or no count has changed.
    if (FirebaseManager::Instance()) FirebaseManager::SetUserProperty(VersionProperty, VersionValue);

    const bool oldHas = oldConfig && !oldConfig->thresholds.empty();
    const bool newHas = newConfig && !newConfig->thresholds.empty();
    if (!oldHas || !newHas) return;

    std::vector<AnalyticsParameter> parameters;
    bool changed = false;
    for (int n = 1; n <= TrackedBucketCount; ++n) {
        const ZidaduThreshold* before = oldConfig->Bucket(n);
        const ZidaduThreshold* after = newConfig->Bucket(n);
        const int32_t oldCount = before ? before->count : 0;
        const int32_t newCount = after ? after->count : 0;
        // Only the counts decide: a new event name or continuous flag alone sends nothing. Counts
        // going from 5 and 10 to 5 and 12 send both pairs, the unchanged 5 and 5 included. A
        // bucket present on one side only counts as 0 on the other.
        changed = changed || oldCount != newCount;
        parameters.emplace_back("b" + std::to_string(n) + "_old", oldCount);
        parameters.emplace_back("b" + std::to_string(n) + "_new", newCount);
    }
    if (changed) SendEventWithLine(AppliedEvent, parameters, std::string("[ZIDADU] Log event ") + AppliedEvent);
}

std::function<void()> DorezeDuduzud::CaptureThresholdChange() {
    // The init-capture reads the thresholds when the lambda is created, the body reads them when
    // it is called. Calling it before the new values are written would compare the old thresholds
    // with themselves.
    return [before = ZidaduConfig::ThresholdConfig()] { TrackApplied(before, ZidaduConfig::ThresholdConfig()); };
}
