#pragma once
// How failures lower a bid, how many failures in a row an id may have before it stops, and how
// long to wait before a retry. Reads the current configuration (AdConfigV4) at every call; holds
// no state.
#include <cstdint>
#include <optional>
#include <vector>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class RetryPolicyV4 {
  public:
    // 1 without failures; else the product of the id's factor list over the failures (its last
    // factor repeating, 0 as soon as the product is 0 or less), or the id's default factor to the
    // power of the failures when there is no list. Single precision.
    float GetAccumulatedFailFactor(AdPlacementV4 placement, AdIdV4 adId, int32_t cacheCount, int32_t failCount) const;
    // The factor list of Id1/Id2/Id3 for an empty (cacheCount < 1) or non-empty cache; none for Id4.
    std::optional<std::vector<float>> GetRetryFactors(AdPlacementV4 placement, AdIdV4 adId, int32_t cacheCount) const;
    // default_retry_multiplier_down_id{1,2,3}; 1 for Id4.
    float GetDefaultRetryFactor(AdIdV4 adId) const;
    float GetDefaultFactorPower(AdIdV4 adId, int32_t failCount) const;
    // reload_count_id{1,2,3} / v4_id4_reload_count; 0 or less means no limit.
    int32_t GetReloadCount(AdIdV4 adId) const;
    // No limit, or the failures have not passed it.
    bool CanRetryReload(AdIdV4 adId, int32_t failCount) const;
    // Seconds before the retry after failCount failures in a row: reload_timing at
    // min(count, failCount) - 1; 0 without failures or without a list.
    float GetRetryDelay(int32_t failCount) const;
};

}  // namespace NewSDKV4
