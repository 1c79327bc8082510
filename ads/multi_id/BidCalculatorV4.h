#pragma once
// The bid of a request: multiplier of the id for the cache state x the placement's smoothed eCPM x
// the fail factor, in single precision and in that order. No smoothed eCPM: 0; the default id
// (Id3) bids 0 while nothing is cached.
#include <cstdint>

#include "ads/multi_id/AdTypesV4.h"
#include "ads/multi_id/RetryPolicyV4.h"

namespace NewSDKV4 {

class BidCalculatorV4 {
  public:
    float CalculateFinalBid(AdPlacementV4 placement, AdIdV4 adId, float uecpm, int32_t failCount,
                            int32_t cacheCount) const;
    // bid_high_id{1,2,3}_cache_ad_{0,1} by cacheCount < 1; 1 for Id4.
    float GetHighBidMultiplier(AdIdV4 adId, int32_t cacheCount) const;

  private:
    RetryPolicyV4 _retryPolicy;
};

}  // namespace NewSDKV4
