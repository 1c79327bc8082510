/*
 * Turns the current tier into a segment through one stateless switch, which can also be asked
 * about a tier other than the player's own.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusUserSegmenter.h"

#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/purchase_bonus/PurchaseBonusProgressionCalculator.h"

int32_t PurchaseBonusUserSegmenter::CalculatePurchaseBonusUserSegment() {
    return SegmentOfTier(UserSegmentUtils::CurrentSegmentTier());
}

int32_t PurchaseBonusUserSegmenter::SegmentOfTier(UserSegmentTier tier) {
    using C = PurchaseBonusProgressionCalculator;
    switch (tier) {
        case UserSegmentTier::C: return C::SegmentC;
        case UserSegmentTier::B:
        case UserSegmentTier::A: return C::SegmentAB;
        case UserSegmentTier::S:
        case UserSegmentTier::SS: return C::SegmentSS;
        // A tier added to the enum later also lands here until it gets its own case.
        default: return C::SegmentDF;
    }
}
