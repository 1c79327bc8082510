/*
 * Turns remote JSON texts into parsed configurations and keeps the tracker's running sums,
 * counters and flags in the device store. A configuration read fetches the current text, compares
 * it with the one cached for that type and parses on a difference, handing out shared immutable
 * records. Threshold lookups then convert the configured doubles into rounded decimals, the same
 * scale the stored sums use. Storage calls build a key, look up the current store and read or
 * write at once, with no copy held in memory. Writes wait for a flush, which the caller requests
 * after its last change.
 */
#include "analytics/ViroRaziradConfig.h"

#include "analytics/ViroRazirad.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"

using platform::Decimal;

namespace voze {

// A tie at the ninth place moves away from zero: 0.123456785 becomes 0.12345679, where rounding
// ties to even would give 0.12345678.
Decimal RoundRevenue(const Decimal& value) {
    return Decimal::Round(value, kRevenuePrecision, platform::MidpointRounding::AwayFromZero);
}

Decimal ToRevenue(double value) {
    return RoundRevenue(Decimal(value));
}

std::string G29(const Decimal& value) {
    return value.ToString("G29");
}

}  // namespace voze

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::tolower is undefined for a negative char, which bytes of
        // non-ASCII text can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A configured threshold as a rounded decimal; a value the decimal cannot hold (beyond its range)
// counts as no threshold rather than stopping the tracker.
std::optional<Decimal> TryRevenue(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    try {
        return voze::ToRevenue(value);
    } catch (const platform::OverflowException&) {
        return std::nullopt;
    }
}

// The first present match wins, so a later duplicate of a country has no effect. The pointer aims
// into the given vector and lives only as long as it does.
const VozeCountryRevenueThreshold* FindCountry(const std::vector<VozeCountryRevenueThreshold>& countries,
                                               std::string_view countryCode) {
    for (const auto& entry : countries)
        if (entry.present && EqualsIgnoreCase(entry.countryCode, countryCode)) return &entry;
    return nullptr;
}

// The record reader turns a null list element into a default element; mark those as absent.
template <class Element>
void MarkNulls(const platform::JsonDocument& list, std::vector<Element>& elements) {
    if (!list.is_array()) return;
    // Record elements and JSON elements are matched by position, so this must run before anything
    // reorders or removes elements. The double bound keeps the index valid if the two lengths
    // differ.
    for (size_t i = 0; i < list.size() && i < elements.size(); ++i)
        if (list[i].is_null()) elements[i].present = false;
}

void MarkNulls(const platform::JsonDocument& doc, VozeBucketConfig& config) {
    if (doc.is_object() && doc.contains("buckets")) MarkNulls(doc["buckets"], config.buckets);
}

void MarkNulls(const platform::JsonDocument& doc, VozeAfBucketConfig& config) {
    if (!doc.is_object() || !doc.contains("buckets")) return;
    const auto& list = doc["buckets"];
    MarkNulls(list, config.buckets);
    if (!list.is_array()) return;
    // Countries are a second level of lists that can hold nulls of their own. A null bucket was
    // flagged just above and fails the is_object test here.
    for (size_t i = 0; i < list.size() && i < config.buckets.size(); ++i) {
        if (list[i].is_object() && list[i].contains("countries"))
            MarkNulls(list[i]["countries"], config.buckets[i].countries);
    }
}

void MarkNulls(const platform::JsonDocument& doc, VozeMinRevenueFilter& config) {
    if (doc.is_object() && doc.contains("countries")) MarkNulls(doc["countries"], config.countries);
}

// Holds one text and its result. The filled flag tells an empty text that was already handled from
// a cache that was never used.
template <class T>
struct ParseCache {
    bool filled = false;
    std::string text;
    std::shared_ptr<const T> value;
};

// The caller shares ownership of the result, so a configuration taken before a remote change stays
// valid and unchanged after the cache moves on to a new text. With a single slot, two texts used
// in turn are parsed at every switch.
template <class T>
std::shared_ptr<const T> ParseCached(ParseCache<T>& cache, const std::string& text, const char* typeName) {
    if (cache.filled && cache.text == text) return cache.value;
    std::shared_ptr<const T> parsed;
    if (!text.empty()) {
        try {
            auto record = std::make_shared<T>(platform::JsonUtility::FromJson<T>(text));
            // The typed record no longer shows which elements were null, so the text is read a
            // second time as a plain document. The flags must be set before the record is
            // published as const.
            if (auto doc = platform::TryParseJson(text)) MarkNulls(*doc, *record);
            parsed = std::move(record);
        } catch (const std::exception& e) {
            CV_Utils::Log(std::string("[VOZE] Failed to parse ") + typeName + ": " + e.what(),
                          platform::LogType::Warning);
        }
    }
    // A failed or empty text is remembered too, with a null value, so asking again with the same
    // bad text neither parses nor warns.
    cache.filled = true;
    cache.text = text;
    cache.value = parsed;
    return parsed;
}

std::string RemoteText(const char* key) {
    return CV_Data::GetStringData(key).value_or("");
}

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

// The Float style accepts exponents, which the writer produces: 0.00001 is stored as "1E-05" and
// has to read back as the same amount.
Decimal ReadDecimal(const std::string& key) {
    auto* store = Store();
    if (!store || !store->HasKey(key)) return Decimal::Zero;
    Decimal value;
    if (!Decimal::TryParse(store->GetString(key), value, platform::NumberStyles::Float)) return Decimal::Zero;
    return value;
}

void WriteDecimal(const std::string& key, const Decimal& value) {
    if (auto* store = Store()) store->SetString(key, voze::G29(value));
}

// Only the exact value 1 counts as set. Flags are written as 1 and cleared by deleting the key, so
// a missing key and a cleared flag read the same.
bool ReadFlag(const std::string& key) {
    auto* store = Store();
    return store && store->GetInt(key, 0) == 1;
}

void WriteFlag(const std::string& key) {
    if (auto* store = Store()) store->SetInt(key, 1);
}

std::string Key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

}  // namespace

// The position counts null entries as well: in the list null, "top", "bucket_b2", the name "top"
// carries no number and takes 2 from its place. Asking for 2 then returns "top", since the earlier
// bucket wins when two resolve to the same number.
const VozeAfBucket* VozeAfBucketConfig::GetAfBucket(int n) const {
    for (size_t i = 0; i < buckets.size(); ++i) {
        const VozeAfBucket& bucket = buckets[i];
        if (!bucket.present) continue;
        int number = ViroRazirad::ParseBucketNumber(bucket.name);
        if (number <= 0) number = static_cast<int>(i) + 1;
        if (number == n) return &bucket;
    }
    return nullptr;
}

std::optional<Decimal> VozeAfBucketConfig::TryGetAfBucketThreshold(const VozeAfBucket& bucket,
                                                                   std::string_view countryCode) {
    if (countryCode.empty()) return std::nullopt;
    const VozeCountryRevenueThreshold* entry = FindCountry(bucket.countries, countryCode);
    if (!entry) return std::nullopt;
    std::optional<Decimal> threshold = TryRevenue(entry->threshold);
    // The test comes after rounding, so a tiny positive threshold such as 0.000000001 has become 0
    // by now and counts as none.
    if (!threshold || *threshold <= Decimal::Zero) return std::nullopt;
    return threshold;
}

// Unlike a bucket threshold, 0 is a valid answer here. A matching country replaces the default
// even when its own value is lower or 0.
Decimal VozeMinRevenueFilter::GetThreshold(std::string_view countryCode) const {
    double value = defaultThreshold;
    if (!countryCode.empty()) {
        if (const VozeCountryRevenueThreshold* entry = FindCountry(countries, countryCode)) value = entry->threshold;
    }
    // A filter value the decimal cannot hold (non-finite, out of range) is a broken
    // configuration: count nothing rather than everything.
    std::optional<Decimal> threshold = TryRevenue(value);
    return threshold ? *threshold : Decimal::MaxValue;
}

bool VozeConfig::IsEnabled() {
    return CV_Data::GetBoolData(EnabledKey);
}

// The static cache belongs to this parser, and BucketConfig goes through it as well. Passing some
// other text here replaces the remote configuration in the slot, and the next BucketConfig call
// parses again.
std::shared_ptr<const VozeBucketConfig> VozeConfig::ParseBucketConfig(const std::string& text) {
    static ParseCache<VozeBucketConfig> cache;
    return ParseCached(cache, text, "VozeBucketConfig");
}

std::shared_ptr<const VozeAfBucketConfig> VozeConfig::ParseAfBucketConfig(const std::string& text) {
    static ParseCache<VozeAfBucketConfig> cache;
    return ParseCached(cache, text, "VozeAfBucketConfig");
}

std::shared_ptr<const VozeMinRevenueFilter> VozeConfig::ParseMinRevenueFilter(const std::string& text) {
    static ParseCache<VozeMinRevenueFilter> cache;
    return ParseCached(cache, text, "VozeMinRevenueFilter");
}

std::shared_ptr<const VozeBucketConfig> VozeConfig::BucketConfig() {
    return ParseBucketConfig(RemoteText(BucketsKey));
}

std::shared_ptr<const VozeAfBucketConfig> VozeConfig::AfBucketConfig() {
    return ParseAfBucketConfig(RemoteText(AfBucketsKey));
}

std::shared_ptr<const VozeMinRevenueFilter> VozeConfig::MinRevenueFilter() {
    return ParseMinRevenueFilter(RemoteText(MinRevenueFilterKey));
}

Decimal VozeStorage::Cumulative() { return ReadDecimal(CumulativeKey); }
void VozeStorage::SetCumulative(const Decimal& value) { WriteDecimal(CumulativeKey, value); }

int32_t VozeStorage::SessionImpressionCount() {
    auto* store = Store();
    return store ? store->GetInt(SessionImpressionCountKey, 0) : 0;
}

void VozeStorage::SetSessionImpressionCount(int32_t value) {
    if (auto* store = Store()) store->SetInt(SessionImpressionCountKey, value);
}

Decimal VozeStorage::SessionRevenue() { return ReadDecimal(SessionRevenueKey); }
void VozeStorage::SetSessionRevenue(const Decimal& value) { WriteDecimal(SessionRevenueKey, value); }

// Analytics and attribution state use separate key prefixes, so bucket 2 can have fired for one
// and still be open for the other.
bool VozeStorage::IsBucketFired(int n) { return ReadFlag(Key(FiredBucketPrefix, n)); }
void VozeStorage::MarkBucketFired(int n) { WriteFlag(Key(FiredBucketPrefix, n)); }
Decimal VozeStorage::Buffer(int n) { return ReadDecimal(Key(BufferBucketPrefix, n)); }
void VozeStorage::SetBuffer(int n, const Decimal& value) { WriteDecimal(Key(BufferBucketPrefix, n), value); }

bool VozeStorage::IsAfBucketFired(int n) { return ReadFlag(Key(AfFiredBucketPrefix, n)); }
void VozeStorage::MarkAfBucketFired(int n) { WriteFlag(Key(AfFiredBucketPrefix, n)); }
Decimal VozeStorage::AfBuffer(int n) { return ReadDecimal(Key(AfBufferBucketPrefix, n)); }
void VozeStorage::SetAfBuffer(int n, const Decimal& value) { WriteDecimal(Key(AfBufferBucketPrefix, n), value); }
bool VozeStorage::IsAfBufferFired(int n) { return ReadFlag(Key(AfBufferFiredPrefix, n)); }
void VozeStorage::MarkAfBufferFired(int n) { WriteFlag(Key(AfBufferFiredPrefix, n)); }

// Both counters read as 0 afterwards, so whatever reports them has to read them first. The
// deletion itself is not flushed here.
void VozeStorage::ClearSession() {
    if (auto* store = Store()) {
        store->DeleteKey(SessionImpressionCountKey);
        store->DeleteKey(SessionRevenueKey);
    }
}

void VozeStorage::ResetForDebug(const VozeBucketConfig* bucketConfig) {
    auto* store = Store();
    if (!store) return;
    store->DeleteKey(CumulativeKey);
    store->DeleteKey(SessionImpressionCountKey);
    store->DeleteKey(SessionRevenueKey);
    // The minimum of 4 also covers buckets left from a longer list: with 2 configured buckets or a
    // null configuration, numbers 1 to 4 are cleared, with 6 configured, 1 to 6.
    const int count = std::max<int>(4, bucketConfig ? static_cast<int>(bucketConfig->buckets.size()) : 0);
    for (int n = 1; n <= count; ++n) {
        store->DeleteKey(Key(FiredBucketPrefix, n));
        store->DeleteKey(Key(AfFiredBucketPrefix, n));
        store->DeleteKey(Key(AfBufferBucketPrefix, n));
        store->DeleteKey(Key(AfBufferFiredPrefix, n));
    }
    store->DeleteKey(Key(BufferBucketPrefix, 1));
    store->DeleteKey(Key(BufferBucketPrefix, 2));
    store->Flush();
}

void VozeStorage::Flush() {
    if (auto* store = Store()) store->Flush();
}
