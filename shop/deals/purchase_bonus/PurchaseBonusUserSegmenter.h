#pragma once
// The purchase bonus's segment of a player, from the cached spender tier: F, D (and anything
// unknown) → 1, C → 2, B, A → 3, S, SS → 4.
#include <cstdint>

enum class UserSegmentTier : int32_t;

class PurchaseBonusUserSegmenter {
  public:
    // From UserSegmentUtils::CurrentSegmentTier().
    static int32_t CalculatePurchaseBonusUserSegment();
    static int32_t SegmentOfTier(UserSegmentTier tier);
};
