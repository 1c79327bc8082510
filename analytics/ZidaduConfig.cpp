/*
 * Supplies the tracker's remote thresholds and revenue filter and persists its per-bucket
 * progress. A configuration read compares the current remote text with a cached one and returns a
 * copy of the parsed value, or nothing when there is no usable text. Progress goes straight to the
 * engine's current store under keys made of a prefix and a bucket number; without a store, reads
 * give 0 and writes are dropped. Changes are flushed separately, except by the debug reset, which
 * flushes itself.
 */
#include "analytics/ZidaduConfig.h"

#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"

using platform::Decimal;

namespace {

// One parsed remote value with the text it came from; parsed again only when the text changes
// (byte comparison), so a text that failed once warns once, not at every impression.
template <class T>
struct CachedValue {
    bool filled = false;
    std::string text;
    std::optional<T> value;
};

// An empty text means not configured and gives no value silently, while a malformed one gives no
// value with a warning. Parse errors derived from std::exception stop here, so callers test only
// whether a value is present.
template <class T>
std::optional<T> Parse(std::string_view text, const char* typeName) {
    if (text.empty()) return std::nullopt;
    try {
        return platform::JsonUtility::FromJson<T>(text);
    } catch (const std::exception& e) {
        CV_Utils::Log(std::string("[ZIDADU] Failed to parse ") + typeName + ": " + e.what(),
                      platform::LogType::Warning);
        return std::nullopt;
    }
}

// The static guard exists once per T, not once per cache: the handler it adds clears the cache
// passed in the first call. Keep one cache for each T, and give it static storage, because the
// handler holds a reference to it beyond this call. The returned reference shows the new value
// once the text changes, so callers that keep a configuration need a copy.
template <class T>
const std::optional<T>& Cached(CachedValue<T>& cache, const char* key,
                               std::optional<T> (*parse)(std::string_view)) {
    // Kept for one run (one engine's life): the next run parses afresh and warns again.
    static const bool watching = [&cache] {
        platform::Engine::destroyed().Add([&cache] { cache = CachedValue<T>{}; });
        return true;
    }();
    (void)watching;
    const std::string text = CV_Data::GetStringData(key).value_or("");
    if (!cache.filled || cache.text != text) {
        cache.value = parse(text);
        cache.text = text;
        cache.filled = true;
    }
    return cache.value;
}

platform::DeviceStore* Store() { return platform::Engine::CurrentStore(); }

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

// A missing key yields an empty text, which fails to parse and so reads as 0 without a separate
// key check. The invariant culture must match the writer's, or a device using a decimal comma
// could misread "0.06".
Decimal ReadDecimal(std::string_view key) {
    auto* store = Store();
    if (!store) return Decimal::Zero;
    Decimal value;
    // A text written by another version or damaged by hand reads as 0, never throws into the
    // ad callback.
    if (!Decimal::TryParse(store->GetString(key, ""), value, platform::NumberStyles::Float,
                           platform::CultureInfo::InvariantCulture()))
        return Decimal::Zero;
    return value;
}

void WriteDecimal(std::string_view key, const Decimal& value) {
    if (auto* store = Store()) store->SetString(key, value.ToString("G29", platform::CultureInfo::InvariantCulture()));
}

int32_t ReadInt(std::string_view key) {
    auto* store = Store();
    return store ? store->GetInt(key, 0) : 0;
}

void WriteInt(std::string_view key, int32_t value) {
    if (auto* store = Store()) store->SetInt(key, value);
}

}  // namespace

bool ZidaduConfig::IsEnabled() { return CV_Data::GetBoolData(EnabledKey); }

// Calling this directly bypasses the cache, so a malformed text is parsed and warned about on each
// call.
std::optional<ZidaduThresholdConfig> ZidaduConfig::ParseThresholdConfig(std::string_view text) {
    auto config = Parse<ZidaduThresholdConfig>(text, "ZidaduThresholdConfig");
    // A list without entries configures nothing; callers test only for presence.
    if (config && config->thresholds.empty()) return std::nullopt;
    return config;
}

std::optional<ZidaduMinRevenueFilter> ZidaduConfig::ParseMinRevenueFilter(std::string_view text) {
    return Parse<ZidaduMinRevenueFilter>(text, "ZidaduMinRevenueFilter");
}

// Returned by value, so the caller's configuration stays intact when a later read replaces the
// cached one or the engine's end clears it.
std::optional<ZidaduThresholdConfig> ZidaduConfig::ThresholdConfig() {
    static CachedValue<ZidaduThresholdConfig> cache;
    return Cached(cache, ThresholdsKey, &ParseThresholdConfig);
}

std::optional<ZidaduMinRevenueFilter> ZidaduConfig::MinRevenueFilter() {
    static CachedValue<ZidaduMinRevenueFilter> cache;
    return Cached(cache, MinRevenueFilterKey, &ParseMinRevenueFilter);
}

Decimal ZidaduStorage::Cumulative() { return ReadDecimal(CumulativeKey); }
void ZidaduStorage::SetCumulative(const Decimal& value) { WriteDecimal(CumulativeKey, value); }
int32_t ZidaduStorage::Counter(int n) { return ReadInt(Key(CounterPrefix, n)); }
void ZidaduStorage::SetCounter(int n, int32_t value) { WriteInt(Key(CounterPrefix, n), value); }
Decimal ZidaduStorage::Buffer(int n) { return ReadDecimal(Key(BufferPrefix, n)); }
void ZidaduStorage::SetBuffer(int n, const Decimal& value) { WriteDecimal(Key(BufferPrefix, n), value); }
// No setter takes the flag back; deleting the key in the debug reset is what lets a bucket read as
// not fired again.
bool ZidaduStorage::IsFired(int n) { return ReadInt(Key(FiredPrefix, n)) == 1; }
void ZidaduStorage::SetFired(int n) { WriteInt(Key(FiredPrefix, n), 1); }
int32_t ZidaduStorage::RewardedTotal(int n) { return ReadInt(Key(RewardedTotalPrefix, n)); }
int32_t ZidaduStorage::InterstitialTotal(int n) { return ReadInt(Key(InterstitialTotalPrefix, n)); }

// Any type other than Rewarded counts as interstitial, so a new ad type would need its own branch
// and prefix. A missing total starts from 0, so the first call stores 1.
void ZidaduStorage::AddToTotal(int n, ZidaduAdType type) {
    const char* prefix = type == ZidaduAdType::Rewarded ? RewardedTotalPrefix : InterstitialTotalPrefix;
    const std::string key = Key(prefix, n);
    WriteInt(key, ReadInt(key) + 1);
}

// Numbers above bucketCount keep their keys: with 3, bucket 4 retains its counter, flag, buffer
// and totals. With 0, only the cumulative sum is deleted.
void ZidaduStorage::ResetForDebug(int bucketCount) {
    auto* store = Store();
    if (!store) return;
    store->DeleteKey(CumulativeKey);
    for (int n = 1; n <= bucketCount; ++n) {
        for (const char* prefix : {CounterPrefix, FiredPrefix, BufferPrefix, RewardedTotalPrefix, InterstitialTotalPrefix})
            store->DeleteKey(Key(prefix, n));
    }
    store->Flush();
}

// The setters above leave flushing to the caller, so one call here can cover all the writes of an
// operation.
void ZidaduStorage::Flush() {
    if (auto* store = Store()) store->Flush();
}
