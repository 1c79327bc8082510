#pragma once
// The anniversary one-plus-two deal's segment of a player, from the cached spender tier: F and D
// share segment 1, C → 2, B → 3, A → 4, S → 5, SS → 6; any other value → 2, the default of a new
// payload and the configuration's fallback strategy. Stateless.
#include <cstdint>

enum class UserSegmentTier : int32_t;

class Anniversary1Plus2UserSegmenter {
  public:
    // The table applied to UserSegmentUtils::CurrentSegmentTier().
    static int32_t CalculateSegment();
    static int32_t MapSegmentTier(UserSegmentTier tier);
};
