#pragma once
// The ad-revenue bucket tracker's remote configuration and its device-store state.
//
// Four remote values drive it: "VOZE_enabled" (master switch), "VOZE_buckets" (analytics
// buckets), "af_VOZE_buckets" (attribution buckets with per-country thresholds) and
// "VOZE_min_revenue_filter" (minimum impression revenue per country). The JSON texts are parsed
// once per distinct text; an empty or unparseable text gives no configuration.
//
// Money is counted in platform::Decimal rounded to 8 places (halves away from zero) and stored
// as "G29" invariant texts, so sums never drift the way binary floating point would.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/text/Decimal.h"

// One analytics bucket; bucket n is the n-th entry of the list (1-based), whatever its name.
struct VozeBucket {
    std::string name;
    double threshold = 0;
    // False for a JSON null entry, which is skipped (the record reader would turn it into a
    // default bucket of threshold 0, which would fire at once).
    bool present = true;
};
PLATFORM_RECORD(VozeBucket, name, threshold)

struct VozeBucketConfig {
    std::vector<VozeBucket> buckets;
    bool HasBuckets() const { return !buckets.empty(); }
};
PLATFORM_RECORD(VozeBucketConfig, buckets)

struct VozeCountryRevenueThreshold {
    std::string countryCode;
    double threshold = 0;
    bool present = true;
};
PLATFORM_RECORD(VozeCountryRevenueThreshold, countryCode, threshold)

// One attribution bucket. Its number is carried by its name ("bucket_b3" is 3); a name without
// one takes the bucket's 1-based position.
struct VozeAfBucket {
    std::string name;
    std::vector<VozeCountryRevenueThreshold> countries;
    bool continuous = false;
    bool present = true;
};
PLATFORM_RECORD(VozeAfBucket, name, countries, continuous)

struct VozeAfBucketConfig {
    std::vector<VozeAfBucket> buckets;
    bool HasBuckets() const { return !buckets.empty(); }
    // The first present bucket whose number resolves to n, or nullptr.
    const VozeAfBucket* GetAfBucket(int n) const;
    // The bucket's threshold for the country (first entry equal ignoring case, rounded), only
    // when greater than 0. An empty code or no entry: no threshold there.
    static std::optional<platform::Decimal> TryGetAfBucketThreshold(const VozeAfBucket& bucket,
                                                                    std::string_view countryCode);
};
PLATFORM_RECORD(VozeAfBucketConfig, buckets)

struct VozeMinRevenueFilter {
    double defaultThreshold = 0;
    std::vector<VozeCountryRevenueThreshold> countries;
    // The first matching country's threshold (ignoring case), else defaultThreshold; rounded.
    platform::Decimal GetThreshold(std::string_view countryCode) const;
};
PLATFORM_RECORD(VozeMinRevenueFilter, defaultThreshold, countries)

// Revenue arithmetic helpers shared by the tracker and its storage.
namespace voze {
inline constexpr int kRevenuePrecision = 8;
// The double as a decimal rounded to 8 places, halves away from zero. Throws OverflowException
// for NaN, infinities and values beyond the decimal range.
platform::Decimal ToRevenue(double value);
platform::Decimal RoundRevenue(const platform::Decimal& value);
// "G29" invariant text: "0.06", "1E-05".
std::string G29(const platform::Decimal& value);
}  // namespace voze

// The four remote values, read through CV_Data. Each parsed configuration is cached with its
// text and parsed again only when the text changes.
class VozeConfig {
  public:
    static constexpr const char* EnabledKey = "VOZE_enabled";
    static constexpr const char* BucketsKey = "VOZE_buckets";
    static constexpr const char* AfBucketsKey = "af_VOZE_buckets";
    static constexpr const char* MinRevenueFilterKey = "VOZE_min_revenue_filter";

    static bool IsEnabled();
    // nullptr when the text is empty or does not parse (the latter with a warning).
    static std::shared_ptr<const VozeBucketConfig> BucketConfig();
    static std::shared_ptr<const VozeAfBucketConfig> AfBucketConfig();
    static std::shared_ptr<const VozeMinRevenueFilter> MinRevenueFilter();

    // The parsers behind the reads, on a given text (same cache).
    static std::shared_ptr<const VozeBucketConfig> ParseBucketConfig(const std::string& text);
    static std::shared_ptr<const VozeAfBucketConfig> ParseAfBucketConfig(const std::string& text);
    static std::shared_ptr<const VozeMinRevenueFilter> ParseMinRevenueFilter(const std::string& text);
};

// The tracker's state in the device store. Every read of a missing or unreadable value gives 0;
// writes are not flushed here (the tracker flushes once per operation). Without a current store
// reads give 0 and writes are dropped.
class VozeStorage {
  public:
    static constexpr const char* CumulativeKey = "voze_ad_cumulative";
    static constexpr const char* SessionImpressionCountKey = "voze_session_impression_count";
    static constexpr const char* SessionRevenueKey = "voze_session_revenue";
    static constexpr const char* FiredBucketPrefix = "voze_fired_bucket_";
    static constexpr const char* BufferBucketPrefix = "voze_buffer_bucket_";
    static constexpr const char* AfFiredBucketPrefix = "voze_af_fired_bucket_";
    static constexpr const char* AfBufferBucketPrefix = "voze_af_buffer_bucket_";
    static constexpr const char* AfBufferFiredPrefix = "voze_af_ad_revenue_fired_bucket_";

    static platform::Decimal Cumulative();
    static void SetCumulative(const platform::Decimal& value);
    static int32_t SessionImpressionCount();
    static void SetSessionImpressionCount(int32_t value);
    static platform::Decimal SessionRevenue();
    static void SetSessionRevenue(const platform::Decimal& value);

    static bool IsBucketFired(int n);
    static void MarkBucketFired(int n);
    static platform::Decimal Buffer(int n);
    static void SetBuffer(int n, const platform::Decimal& value);

    static bool IsAfBucketFired(int n);
    static void MarkAfBucketFired(int n);
    static platform::Decimal AfBuffer(int n);
    static void SetAfBuffer(int n, const platform::Decimal& value);
    static bool IsAfBufferFired(int n);
    static void MarkAfBufferFired(int n);

    static void ClearSession();
    // Developer reset: the cumulative, session and per-bucket keys (buckets 1 to the larger of 4
    // and the configured count; analytics buffers 1 and 2), then a flush.
    static void ResetForDebug(const VozeBucketConfig* bucketConfig);
    static void Flush();
};
