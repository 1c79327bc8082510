/*
 * Turns each ad impression's revenue into analytics and attribution events. TrackAdRevenue filters
 * the impression, adds it to the lifetime and session sums in VozeStorage, and then walks the
 * analytics buckets and the attribution buckets, each with their own thresholds, fired marks and
 * buffers. A bucket fires once when the lifetime sum reaches its threshold, while a buffer
 * collects revenue and can fire repeatedly. TrackBufferStateOnSessionStart reports the session
 * sums and clears them. Threshold changes are reported apart from impressions, and the attribution
 * report waits in file-level state until a country code is known.
 */
#include "analytics/ViroRazirad.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "platform/engine/Debug.h"
#include "remote_config/CV_Utils.h"

using platform::AnalyticsParameter;
using platform::Decimal;

namespace {

// Shared ownership keeps both configs alive while the report waits, even after VozeConfig has
// moved on to a newer one.
struct PendingAfThreshold {
    std::shared_ptr<const VozeAfBucketConfig> oldConfig;
    std::shared_ptr<const VozeAfBucketConfig> newConfig;
};

std::optional<PendingAfThreshold> pendingAfThreshold;
// The event the pending report listens to, so the same one loses the listener.
platform::Event<std::string>* subscribedToCountryCode = nullptr;
// Nothing here resets these two flags, so a missing bridge is named once in the log and not at
// every impression.
bool warnedNoAnalyticsSink = false;
bool warnedNoAttributionSink = false;

void Info(const std::string& line) {
    CV_Utils::Log(line, platform::LogType::Log);
}

// Sends through the bridge; the information line follows only a send the bridge took.
bool SendAnalytics(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!ViroRazirad::SendAnalyticsEvent) {
        if (!warnedNoAnalyticsSink) {
            warnedNoAnalyticsSink = true;
            CV_Utils::Log("[VOZE] No analytics bridge is installed; revenue events are not sent",
                          platform::LogType::Warning);
        }
        return false;
    }
    return ViroRazirad::SendAnalyticsEvent(name, parameters);
}

void SendAttribution(const std::string& name, const Decimal& revenue) {
    if (!ViroRazirad::SendAttributionEvent) {
        if (!warnedNoAttributionSink) {
            warnedNoAttributionSink = true;
            CV_Utils::Log("[VOZE] No attribution bridge is installed; attribution events are not sent",
                          platform::LogType::Warning);
        }
        return;
    }
    ViroRazirad::SendAttributionEvent(name, {{"af_revenue", voze::G29(revenue)}, {"currency", ViroRazirad::Currency}});
    Info("[VOZE] Log AF event " + name);
}

void SendValueEvent(const std::string& name, const Decimal& value) {
    if (SendAnalytics(name, {{"value", value.ToDouble()}, {"currency", ViroRazirad::Currency}}))
        Info("[VOZE] Log event " + name + ", value: " + voze::G29(value));
}

// Buckets 1 and 3 give "b1,b3"; no crossing gives the word "null", so the parameter has a text in
// either case.
std::string CrossedText(const std::vector<int>& crossed) {
    if (crossed.empty()) return "null";
    std::string text;
    for (int n : crossed) {
        if (!text.empty()) text += ",";
        text += "b" + std::to_string(n);
    }
    return text;
}

std::string Numbered(const char* format, int n) {
    // Parameter names of the "b{0}_applied" family.
    std::string name = format;
    // The format must contain "{0}"; without it find gives npos and replace throws
    // std::out_of_range. "b{0}_applied" with 3 becomes "b3_applied".
    const auto at = name.find("{0}");
    return name.replace(at, 3, std::to_string(n));
}

// The n-th analytics bucket's rounded threshold; 0 when missing or null.
Decimal AnalyticsThreshold(const VozeBucketConfig* config, int n) {
    // n counts from 1, so bucket n is entry n - 1. Callers may ask for more buckets than the
    // config has; those read 0, which BufferStep takes as switched off.
    if (!config || n < 1 || static_cast<size_t>(n) > config->buckets.size()) return Decimal::Zero;
    const VozeBucket& bucket = config->buckets[static_cast<size_t>(n - 1)];
    if (!bucket.present) return Decimal::Zero;
    // A threshold the decimal cannot hold is never reached.
    if (!std::isfinite(bucket.threshold)) return Decimal::MaxValue;
    try {
        return voze::ToRevenue(bucket.threshold);
    } catch (const platform::OverflowException&) {
        return Decimal::MaxValue;
    }
}

// Gives 0 for a missing bucket as well as for a country without a threshold, which suits the
// reported parameters. AttributionStep has to tell a missing threshold from a real 0 and therefore
// reads the optional itself.
Decimal AfThreshold(const VozeAfBucketConfig* config, int n, std::string_view countryCode) {
    if (!config) return Decimal::Zero;
    const VozeAfBucket* bucket = config->GetAfBucket(n);
    if (!bucket) return Decimal::Zero;
    return VozeAfBucketConfig::TryGetAfBucketThreshold(*bucket, countryCode).value_or(Decimal::Zero);
}

// The number in the name wins over the position: a bucket named "b5" in first place is 5, while
// one named "bonus", with no digits after its b, is 1. The test for more than 0 also turns away
// "b-3", which parses as -3.
int ResolvedNumber(const VozeAfBucket& bucket, size_t index) {
    const int parsed = ViroRazirad::ParseBucketNumber(bucket.name);
    return parsed > 0 ? parsed : static_cast<int>(index) + 1;
}

// Analytics buffer of bucket 1 or 2: refills fire every time the buffered revenue reaches t.
void BufferStep(int n, const Decimal& threshold, const Decimal& revenue) {
    // Without this a threshold of 0 would be met by any buffer that is not negative and fire at
    // each impression. The stored buffer is left as it was.
    if (threshold <= Decimal::Zero) return;
    const Decimal buffer = VozeStorage::Buffer(n) + revenue;
    // The whole buffer is sent and then emptied, with no remainder carried over: with a threshold
    // of 1.0, a buffer of 0.7 and revenue of 0.5, the event carries 1.2 and the next impression
    // starts from 0.
    if (buffer >= threshold) {
        SendValueEvent(ViroRazirad::BufferEventPrefix + std::to_string(n), buffer);
        VozeStorage::SetBuffer(n, Decimal::Zero);
    } else {
        VozeStorage::SetBuffer(n, buffer);
    }
}

// A continuous bucket, once its buffer has reached t, reports every later impression's revenue;
// a non-continuous one reports each time the buffer refills to t.
Decimal AfBufferStep(int n, const Decimal& threshold, bool continuous, const Decimal& revenue) {
    const Decimal buffer = VozeStorage::AfBuffer(n) + revenue;
    // With a threshold of 1.0 and impressions of 0.6, 0.6 and 0.3, the second sends 1.2 and sets
    // the mark. The third is then sent at once as 0.3 when the bucket is continuous, and stored as
    // 0.3 when it is not.
    if (continuous && VozeStorage::IsAfBufferFired(n)) {
        SendAttribution(ViroRazirad::AfBufferEventPrefix + std::to_string(n), buffer);
        VozeStorage::SetAfBuffer(n, Decimal::Zero);
    } else if (buffer < threshold) {
        VozeStorage::SetAfBuffer(n, buffer);
    } else {
        SendAttribution(ViroRazirad::AfBufferEventPrefix + std::to_string(n), buffer);
        // Set for non-continuous buckets too, so one that a later config makes continuous reports
        // every impression from then on.
        VozeStorage::MarkAfBufferFired(n);
        VozeStorage::SetAfBuffer(n, Decimal::Zero);
    }
    // This is the sum before any emptying, so the impression event shows the amount that fired and
    // not 0.
    return buffer;
}

ViroRazirad::AppsFlyerRevenueResult AttributionStep(const Decimal& cumulative, const VozeAfBucketConfig& config,
                                                    std::string_view countryCode, const Decimal& revenue) {
    ViroRazirad::AppsFlyerRevenueResult result;
    for (size_t i = 0; i < config.buckets.size(); ++i) {
        const VozeAfBucket& bucket = config.buckets[i];
        if (!bucket.present) continue;
        const int n = ResolvedNumber(bucket, i);
        const std::optional<Decimal> threshold = VozeAfBucketConfig::TryGetAfBucketThreshold(bucket, countryCode);
        // Without a threshold for this country the bucket neither fires nor collects, and its
        // missing entry in AdRevenueBuffers makes TrackAdRevenue report the stored buffer instead.
        if (!threshold) continue;
        // The mark makes this a single report per bucket, however far the sum rises. It is set
        // after the send, so a send that throws leaves the bucket open for the next impression.
        if (!VozeStorage::IsAfBucketFired(n) && cumulative >= *threshold) {
            SendAttribution(ViroRazirad::AfBucketEventPrefix + std::to_string(n), cumulative);
            VozeStorage::MarkAfBucketFired(n);
            result.CrossedBuckets.push_back(n);
        }
        result.AdRevenueBuffers[n] = AfBufferStep(n, *threshold, bucket.continuous, revenue);
    }
    return result;
}

bool AnyAfThreshold(const VozeAfBucketConfig& config, std::string_view countryCode) {
    for (const auto& bucket : config.buckets)
        if (bucket.present && VozeAfBucketConfig::TryGetAfBucketThreshold(bucket, countryCode)) return true;
    return false;
}

// Flushes whatever the operation stored, also when it failed part-way.
struct FlushOnExit {
    ~FlushOnExit() {
        // A destructor is noexcept by default, so an exception leaving it would end the program; a
        // failed flush is therefore swallowed.
        try {
            VozeStorage::Flush();
        } catch (...) {
        }
    }
};

}  // namespace

int ViroRazirad::ParseBucketNumber(std::string_view name) {
    // Takes the digits after the last b and ignores text behind them: "af_b12" gives 12, "b3x"
    // gives 3, and a name ending in b gives 0. A capital B counts only when the name has no small
    // b.
    size_t at = name.rfind('b');
    if (at == std::string_view::npos) at = name.rfind('B');
    if (at == std::string_view::npos || at + 1 >= name.size()) return 0;
    const char* first = name.data() + at + 1;
    const char* last = name.data() + name.size();
    int number = 0;
    auto [end, ec] = std::from_chars(first, last, number);
    // No digit, or more digits than a number holds: no number, the position stands in.
    if (end == first || ec != std::errc()) return 0;
    return number;
}

void ViroRazirad::TrackAdRevenue(double revenue, std::string_view adFormat, std::string_view adNetwork,
                                 std::string_view /*adUnitId*/, std::string_view countryCode) {
    if (!VozeConfig::IsEnabled()) return;
    // A broken revenue report must not poison the lifetime sum (the decimal cannot hold it).
    if (!std::isfinite(revenue)) {
        CV_Utils::Log("[VOZE] Ignored an impression with a revenue that is not a number", platform::LogType::Warning);
        return;
    }
    Decimal r;
    try {
        r = voze::ToRevenue(revenue);
    } catch (const platform::OverflowException&) {
        CV_Utils::Log("[VOZE] Ignored an impression with a revenue out of range", platform::LogType::Warning);
        return;
    }
    const auto bucketConfig = VozeConfig::BucketConfig();
    const auto afConfig = VozeConfig::AfBucketConfig();
    const auto filter = VozeConfig::MinRevenueFilter();
    const VozeAfBucketConfig* attribution = afConfig && afConfig->HasBuckets() ? afConfig.get() : nullptr;
    const bool analytics = bucketConfig && bucketConfig->HasBuckets();
    // With no buckets on either side the impression is dropped before the sums, so its revenue is
    // not part of the lifetime total.
    if (!analytics && !attribution) return;
    // Without a filter nothing is counted: the filter is what keeps test and house ads out.
    if (!filter || r < filter->GetThreshold(countryCode)) return;

    // Placed after the early returns and before the first write: an ignored impression flushes
    // nothing, and one that throws half-way still has its sums flushed.
    FlushOnExit flush;
    // Both halves below compare with this one sum, which already includes the present impression.
    // It is stored before anything is sent, so a send that throws does not lose the revenue.
    const Decimal cumulative = VozeStorage::Cumulative() + r;
    VozeStorage::SetCumulative(cumulative);
    VozeStorage::SetSessionImpressionCount(VozeStorage::SessionImpressionCount() + 1);
    VozeStorage::SetSessionRevenue(VozeStorage::SessionRevenue() + r);

    if (analytics) {
        // Worked out before the loop because BufferStep empties the stored buffer when it fires;
        // the impression event reports the sum that includes this impression, not the emptied
        // buffer.
        const Decimal p1 = VozeStorage::Buffer(1) + r;
        const Decimal p2 = VozeStorage::Buffer(2) + r;
        std::vector<int> crossed;
        for (size_t i = 0; i < bucketConfig->buckets.size(); ++i) {
            if (!bucketConfig->buckets[i].present) continue;
            // The position is the number here, unlike in AttributionStep, so a null entry keeps
            // its place: after entry 1 and a null, the next is bucket 3.
            const int n = static_cast<int>(i) + 1;
            const Decimal threshold = AnalyticsThreshold(bucketConfig.get(), n);
            // One impression can cross several buckets: a sum going from 0.9 to 1.5 passes
            // thresholds of 1.0 and 1.2, sends two bucket events and reports "b1,b2".
            if (!VozeStorage::IsBucketFired(n) && cumulative >= threshold) {
                SendValueEvent(BucketEventPrefix + std::to_string(n), cumulative);
                VozeStorage::MarkBucketFired(n);
                crossed.push_back(n);
            }
            if (n == 1 || n == 2) BufferStep(n, threshold, r);
        }
        std::vector<AnalyticsParameter> parameters{
            {"value", r.ToDouble()},
            {"ad_format", std::string(adFormat)},
            {"ad_cumulative", cumulative.ToDouble()},
            {"bucket_crossed", CrossedText(crossed)},
            {"ad_network", std::string(adNetwork)},
        };
        for (int n = 1; n <= AppliedBucketCount; ++n)
            parameters.emplace_back(Numbered("b{0}_applied", n), AnalyticsThreshold(bucketConfig.get(), n).ToDouble());
        parameters.emplace_back("ad_rev_buffer_b1", p1.ToDouble());
        parameters.emplace_back("ad_rev_buffer_b2", p2.ToDouble());
        if (SendAnalytics(ImpressionEvent, parameters))
            Info(std::string("[VOZE] Log event ") + ImpressionEvent + ", value: " + voze::G29(r));
    }

    if (attribution) {
        // When no bucket has a threshold for the country the result stays empty, so
        // "bucket_crossed" reads "null" and the buffers come from storage; the impression event
        // itself is still sent.
        const AppsFlyerRevenueResult result = AnyAfThreshold(*attribution, countryCode)
                                                  ? AttributionStep(cumulative, *attribution, countryCode, r)
                                                  : AppsFlyerRevenueResult{};
        std::vector<AnalyticsParameter> parameters{
            {"value", r.ToDouble()},
            {"ad_format", std::string(adFormat)},
            {"ad_cumulative", cumulative.ToDouble()},
            {"bucket_crossed", CrossedText(result.CrossedBuckets)},
            {"ad_network", std::string(adNetwork)},
        };
        for (int n = 1; n <= AppliedBucketCount; ++n) {
            const VozeAfBucket* bucket = attribution->GetAfBucket(n);
            parameters.emplace_back(Numbered("b{0}_continuous", n), int64_t{bucket && bucket->continuous ? 1 : 0});
        }
        for (int n = 1; n <= AppliedBucketCount; ++n)
            parameters.emplace_back(Numbered("b{0}_applied", n), AfThreshold(attribution, n, countryCode).ToDouble());
        for (int n = 1; n <= AppliedBucketCount; ++n) {
            const auto tracked = result.AdRevenueBuffers.find(n);
            const Decimal buffer =
                tracked != result.AdRevenueBuffers.end() ? tracked->second : VozeStorage::AfBuffer(n);
            parameters.emplace_back(Numbered("ad_rev_buffer_b{0}", n), buffer.ToDouble());
        }
        if (SendAnalytics(AfImpressionEvent, parameters)) Info(std::string("[VOZE] Log event ") + AfImpressionEvent);
    }
}

void ViroRazirad::TrackBufferStateOnSessionStart() {
    FlushOnExit flush;
    if (VozeConfig::IsEnabled()) {
        // The session values are those gathered since the last clearing; they are read here, ahead
        // of ClearSession at the end, and go into both events.
        const Decimal cumulative = VozeStorage::Cumulative();
        const int64_t count = VozeStorage::SessionImpressionCount();
        const Decimal sessionRevenue = VozeStorage::SessionRevenue();
        if (SendAnalytics(BufferStateEvent, {{"buffer_b1", VozeStorage::Buffer(1).ToDouble()},
                                             {"buffer_b2", VozeStorage::Buffer(2).ToDouble()},
                                             {"ad_cumulative", cumulative.ToDouble()},
                                             {"session_impression_count", count},
                                             {"session_revenue", sessionRevenue.ToDouble()}}))
            Info(std::string("[VOZE] Log event ") + BufferStateEvent);
        const auto afConfig = VozeConfig::AfBucketConfig();
        if (afConfig && afConfig->HasBuckets()) {
            std::vector<AnalyticsParameter> parameters;
            for (int n = 1; n <= AppliedBucketCount; ++n)
                parameters.emplace_back(Numbered("buffer_b{0}", n), VozeStorage::AfBuffer(n).ToDouble());
            parameters.emplace_back("ad_cumulative", cumulative.ToDouble());
            parameters.emplace_back("session_impression_count", count);
            parameters.emplace_back("session_revenue", sessionRevenue.ToDouble());
            if (SendAnalytics(AfBufferStateEvent, parameters)) Info(std::string("[VOZE] Log event ") + AfBufferStateEvent);
        }
    }
    // Cleared even while switched off, so a later run never reports counts of an older one.
    VozeStorage::ClearSession();
}

void ViroRazirad::TrackThresholdApplied(const std::shared_ptr<const VozeBucketConfig>& oldConfig,
                                        const std::shared_ptr<const VozeBucketConfig>& newConfig) {
    // The new config may be empty, and its thresholds then read 0. An old one without buckets
    // gives nothing to compare, so a first config is not reported as a change.
    if (!VozeConfig::IsEnabled() || !oldConfig || !newConfig || !oldConfig->HasBuckets()) return;
    std::vector<AnalyticsParameter> parameters;
    bool changed = false;
    for (int n = 1; n <= AppliedBucketCount; ++n) {
        const Decimal before = AnalyticsThreshold(oldConfig.get(), n);
        const Decimal after = AnalyticsThreshold(newConfig.get(), n);
        // One difference is enough to send the whole set, unchanged pairs included. Buckets beyond
        // AppliedBucketCount are not compared.
        changed = changed || before != after;
        parameters.emplace_back(Numbered("b{0}_old", n), before.ToDouble());
        parameters.emplace_back(Numbered("b{0}_new", n), after.ToDouble());
    }
    if (changed && SendAnalytics(ThresholdAppliedEvent, parameters))
        Info(std::string("[VOZE] Log event ") + ThresholdAppliedEvent);
}

void ViroRazirad::ReportAfThresholdChange(const VozeAfBucketConfig& oldConfig, const VozeAfBucketConfig& newConfig,
                                          std::string_view countryCode) {
    if (!oldConfig.HasBuckets() || !newConfig.HasBuckets()) return;
    std::vector<AnalyticsParameter> parameters;
    bool changed = false;
    for (int n = 1; n <= AppliedBucketCount; ++n) {
        const Decimal before = AfThreshold(&oldConfig, n, countryCode);
        const Decimal after = AfThreshold(&newConfig, n, countryCode);
        changed = changed || before != after;
        parameters.emplace_back(Numbered("b{0}_old", n), before.ToDouble());
        parameters.emplace_back(Numbered("b{0}_new", n), after.ToDouble());
    }
    if (changed && SendAnalytics(AfThresholdAppliedEvent, parameters))
        Info(std::string("[VOZE] Log event ") + AfThresholdAppliedEvent);
}

void ViroRazirad::LogAfVozeThresholdAppliedToFirebase(const std::shared_ptr<const VozeAfBucketConfig>& oldConfig,
                                                      const std::shared_ptr<const VozeAfBucketConfig>& newConfig) {
    if (!VozeConfig::IsEnabled() || !newConfig) return;
    const std::string countryCode = CountryCode ? CountryCode() : std::string();
    if (countryCode.empty()) {
        // The bucket conditions are those of ReportAfThresholdChange, tested early so that no
        // listener is added for a report that would come to nothing.
        if (!oldConfig || !oldConfig->HasBuckets() || !newConfig->HasBuckets()) return;
        // A further change during the wait replaces the pair, so the report made later covers the
        // latest change.
        pendingAfThreshold = PendingAfThreshold{oldConfig, newConfig};
        if (!subscribedToCountryCode && CountryCodeReady) {
            CountryCodeReady->Add(&ViroRazirad::OnCountryCodeReady);
            subscribedToCountryCode = CountryCodeReady;
        }
        Info("[VOZE] AF threshold applied pending until country code is ready");
        return;
    }
    if (oldConfig) ReportAfThresholdChange(*oldConfig, *newConfig, countryCode);
}

void ViroRazirad::OnCountryCodeReady(const std::string& countryCode) {
    if (countryCode.empty()) return;
    // Taken out before the call below, which resets the pending pair. Moving from an optional does
    // not empty it, so that reset is needed; the call also removes the listener before the report
    // is sent.
    std::optional<PendingAfThreshold> pending = std::move(pendingAfThreshold);
    ClearPendingAfThresholdReport();
    if (pending && pending->oldConfig && pending->newConfig)
        ReportAfThresholdChange(*pending->oldConfig, *pending->newConfig, countryCode);
}

bool ViroRazirad::HasPendingAfThresholdReport() {
    return pendingAfThreshold.has_value();
}

void ViroRazirad::ClearPendingAfThresholdReport() {
    pendingAfThreshold.reset();
    if (subscribedToCountryCode) {
        subscribedToCountryCode->Remove(&ViroRazirad::OnCountryCodeReady);
        subscribedToCountryCode = nullptr;
    }
}

// Call this before a new config is taken over and the returned function after it: the old configs
// are captured now, the new ones are read when the function runs. With no config change in
// between, a config is compared with itself and nothing is sent.
std::function<void()> ViroRazirad::CaptureThresholdChange() {
    auto bucketsBefore = VozeConfig::BucketConfig();
    auto afBefore = VozeConfig::AfBucketConfig();
    return [bucketsBefore, afBefore] {
        TrackThresholdApplied(bucketsBefore, VozeConfig::BucketConfig());
        LogAfVozeThresholdAppliedToFirebase(afBefore, VozeConfig::AfBucketConfig());
    };
}
