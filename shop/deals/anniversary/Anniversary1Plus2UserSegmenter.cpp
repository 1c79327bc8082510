/*
 * Chooses the segment number that a new record of the deal carries, by mapping the player's
 * current tier through a fixed table.
 */
#include "shop/deals/anniversary/Anniversary1Plus2UserSegmenter.h"

#include "remote_config/UserSegmentUtils.h"

int32_t Anniversary1Plus2UserSegmenter::CalculateSegment() {
    return MapSegmentTier(UserSegmentUtils::CurrentSegmentTier());
}

int32_t Anniversary1Plus2UserSegmenter::MapSegmentTier(UserSegmentTier tier) {
    // There is no default label, so a compiler that checks enum switches can point out a tier
    // added without a case.
    switch (tier) {
        case UserSegmentTier::F:
        case UserSegmentTier::D: return 1;
        case UserSegmentTier::C: return 2;
        case UserSegmentTier::B: return 3;
        case UserSegmentTier::A: return 4;
        case UserSegmentTier::S: return 5;
        case UserSegmentTier::SS: return 6;
    }
    // An unknown tier gets the default segment, which always has the fallback strategy.
    return 2;
}
