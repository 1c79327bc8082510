/*
 * Pure rules with no stored state: each function answers from its arguments alone, so no order of
 * calls is needed.
 */
#include "events/cards/stamp_card/StampCardProgressionService.h"

bool StampCardProgressionService::IsQualifyingPack(CardPackType type) {
    return type == CardPackType::Amethyst || type == CardPackType::Ruby;
}

StampCardTier StampCardProgressionService::ResolveNextTier(StampCardTier currentTier, int32_t stamps) {
    switch (currentTier) {
        case StampCardTier::Tier1: return stamps >= 3 ? StampCardTier::Tier2 : StampCardTier::Tier1;
        case StampCardTier::Tier2:
            if (stamps >= 4) return StampCardTier::Tier3;
            return stamps >= 2 ? StampCardTier::Tier2 : StampCardTier::Tier1;
        // Falls one tier at most: a Tier3 cycle with 0 stamps still gives Tier2, where Tier2 with
        // 1 stamp gives Tier1.
        case StampCardTier::Tier3: return stamps >= 3 ? StampCardTier::Tier3 : StampCardTier::Tier2;
    }
    return StampCardTier::Tier1;
}

bool StampCardProgressionService::CanJoinWindow(int64_t eligibleSinceUtcTicks, const StampCardWindow& window) {
    if (eligibleSinceUtcTicks < 1) return false;
    // The window's start is not compared, so eligibility gained midway, or on the inclusive last
    // tick, still counts.
    return StampCardTime::FromUtcTicks(eligibleSinceUtcTicks) <= window.EndUtc();
}

StampCardTier StampCardProgressionService::ResolveTierForJoin(StampCardTier carriedTier, bool missedScheduledCycles) {
    if (!missedScheduledCycles) return carriedTier;
    // Lowers one step however many cycles were missed, since the caller passes a flag and not a
    // count.
    return carriedTier == StampCardTier::Tier3 ? StampCardTier::Tier2 : StampCardTier::Tier1;
}
