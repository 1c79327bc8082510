/*
 * Turns a smoothed eCPM into a bid and decides whether and when a failed id is requested again.
 * CalculateFinalBid scales the eCPM by the id's multiplier and by a fail factor from
 * RetryPolicyV4, which prefers the configured list and falls back to a default factor. Nothing is
 * remembered between calls: results come from the arguments and the AdConfigV4 values read at that
 * moment, so callers must pass current failure and cache counts.
 */
#include "ads/multi_id/BidCalculatorV4.h"

#include <algorithm>

#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/RetryPolicyV4.h"

namespace NewSDKV4 {

// ---- BidCalculatorV4 ----

float BidCalculatorV4::CalculateFinalBid(AdPlacementV4 placement, AdIdV4 adId, float uecpm, int32_t failCount,
                                         int32_t cacheCount) const {
    // The negated comparison also turns NaN into 0, which uecpm <= 0 would let through.
    if (!(uecpm > 0)) return 0;
    // The default id never bids while nothing is cached: it is what fills an empty cache.
    if (adId == AdIdV4::Id3 && cacheCount < 1) return 0;
    // Single precision, multiplied in this order, so the bid is the same text on every device.
    const float multiplier = GetHighBidMultiplier(adId, cacheCount);
    const float factor = _retryPolicy.GetAccumulatedFailFactor(placement, adId, cacheCount, failCount);
    float bid = multiplier * uecpm;
    bid = bid * factor;
    return bid;
}

float BidCalculatorV4::GetHighBidMultiplier(AdIdV4 adId, int32_t cacheCount) const {
    const bool empty = cacheCount < 1;
    switch (adId) {
        case AdIdV4::Id1: return empty ? AdConfigV4::BidHighId1CacheAd0() : AdConfigV4::BidHighId1CacheAd1();
        case AdIdV4::Id2: return empty ? AdConfigV4::BidHighId2CacheAd0() : AdConfigV4::BidHighId2CacheAd1();
        case AdIdV4::Id3: return empty ? AdConfigV4::BidHighId3CacheAd0() : AdConfigV4::BidHighId3CacheAd1();
        default: return 1;
    }
}

// ---- RetryPolicyV4 ----

float RetryPolicyV4::GetAccumulatedFailFactor(AdPlacementV4 placement, AdIdV4 adId, int32_t cacheCount,
                                              int32_t failCount) const {
    if (failCount < 1) return 1;
    const auto factors = GetRetryFactors(placement, adId, cacheCount);
    if (factors && !factors->empty()) {
        const size_t count = factors->size();
        float product = 1;
        for (int32_t i = 0; i < failCount; ++i) {
            // Failure i uses entry i and the last entry repeats: {0.9, 0.5} with three failures
            // gives 0.9 x 0.5 x 0.5 = 0.225. The empty check above keeps count - 1 from wrapping.
            product *= (*factors)[std::min(static_cast<size_t>(i), count - 1)];
            // A zero or negative product ends the loop, so the factor never turns a bid negative.
            if (product <= 0) return 0;
        }
        return product;
    }
    return GetDefaultFactorPower(adId, failCount);
}

// The placement is ignored, so both placements share the lists. Id4 has none and falls through to
// a default factor of 1, so failures never lower its bid.
std::optional<std::vector<float>> RetryPolicyV4::GetRetryFactors(AdPlacementV4, AdIdV4 adId,
                                                                 int32_t cacheCount) const {
    const bool empty = cacheCount < 1;
    switch (adId) {
        case AdIdV4::Id1:
            return empty ? AdConfigV4::RetryMultiplierDownID1CacheAd0() : AdConfigV4::RetryMultiplierDownID1CacheAd1();
        case AdIdV4::Id2:
            return empty ? AdConfigV4::RetryMultiplierDownID2CacheAd0() : AdConfigV4::RetryMultiplierDownID2CacheAd1();
        case AdIdV4::Id3:
            return empty ? AdConfigV4::RetryMultiplierDownID3CacheAd0() : AdConfigV4::RetryMultiplierDownID3CacheAd1();
        default: return std::nullopt;
    }
}

float RetryPolicyV4::GetDefaultRetryFactor(AdIdV4 adId) const {
    switch (adId) {
        case AdIdV4::Id1: return AdConfigV4::DefaultRetryMultiplierDownID1();
        case AdIdV4::Id2: return AdConfigV4::DefaultRetryMultiplierDownID2();
        case AdIdV4::Id3: return AdConfigV4::DefaultRetryMultiplierDownID3();
        default: return 1;
    }
}

// Repeated multiplication in single precision: a factor of 0.8 after three failures gives about
// 0.512.
float RetryPolicyV4::GetDefaultFactorPower(AdIdV4 adId, int32_t failCount) const {
    const float factor = GetDefaultRetryFactor(adId);
    float power = 1;
    for (int32_t i = 0; i < failCount; ++i) power *= factor;
    return power;
}

int32_t RetryPolicyV4::GetReloadCount(AdIdV4 adId) const {
    switch (adId) {
        case AdIdV4::Id3: return AdConfigV4::ReloadCountID3();
        case AdIdV4::Id1: return AdConfigV4::ReloadCountID1();
        case AdIdV4::Id2: return AdConfigV4::ReloadCountID2();
        case AdIdV4::Id4: return AdConfigV4::Id4ReloadCount();
    }
    // Reached only by a value outside the enum; CanRetryReload reads 0 as no limit.
    return 0;
}

bool RetryPolicyV4::CanRetryReload(AdIdV4 adId, int32_t failCount) const {
    const int32_t limit = GetReloadCount(adId);
    // The limit itself still passes: with 3, the third failure may retry and the fourth may not.
    return limit < 1 || limit >= failCount;
}

float RetryPolicyV4::GetRetryDelay(int32_t failCount) const {
    if (failCount <= 0) return 0;
    const auto& timing = AdConfigV4::ReloadTiming();
    if (!timing || timing->empty()) return 0;
    // Both guards above keep the index from wrapping below zero. With {5, 10, 30}, failure 1 waits
    // 5 seconds and failure 7 waits 30.
    const size_t index = std::min(timing->size(), static_cast<size_t>(failCount)) - 1;
    return static_cast<float>((*timing)[index]);
}

}  // namespace NewSDKV4
