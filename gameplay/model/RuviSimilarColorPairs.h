#pragma once
// The fixed table of colour pairs that players easily confuse. The slot manager counts, for the
// analytics of a play, pieces sent to the waiting area while a box of the look-alike colour still
// had room; the pair index is what is counted, so the order of the table is data and never changes.
#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "gameplay/model/RuviColor.h"

class RuviSimilarColorPairs {
  public:
    static constexpr int32_t PairCount = 24;
    // Pair i is (FirstColors[i], SecondColors[i]).
    static const std::array<RuviColor, PairCount> FirstColors;
    static const std::array<RuviColor, PairCount> SecondColors;

    // The other colour of pair `pairIndex` when `color` is one of its two; false (partner None)
    // for an index outside 0..PairCount-1 or a colour not in the pair.
    static bool TryGetPartner(int32_t pairIndex, RuviColor color, RuviColor& partner);

    // Empties `results`, then appends, in ascending order, every pair index whose partner of
    // `color` is in `boxColors` (the colours of the boxes that still have a free slot). Nothing is
    // appended for a missing or empty set.
    static void CollectPairIndicesWithWaitingPartner(RuviColor color,
                                                     const std::unordered_set<RuviColor>* boxColors,
                                                     std::vector<int32_t>& results);
    static void CollectPairIndicesWithWaitingPartner(RuviColor color,
                                                     const std::unordered_set<RuviColor>& boxColors,
                                                     std::vector<int32_t>& results) {
        CollectPairIndicesWithWaitingPartner(color, &boxColors, results);
    }
};
