#pragma once
// The stamp card's progression rules: which packs count, which tier follows a cycle, and who may
// join a window.
#include <cstdint>

#include "events/cards/stamp_card/StampCardTime.h"
#include "events/cards/stamp_card/StampCardTypes.h"
#include "player_data/record/CardPackType.h"

class StampCardProgressionService {
  public:
    // Amethyst and Ruby; no other pack (the More variants included).
    static bool IsQualifyingPack(CardPackType type);
    // The tier after a cycle that ended with these stamps. The thresholds are fixed, not read
    // from the configuration: Tier1 climbs at 3; Tier2 falls below 2 and climbs at 4; Tier3 falls
    // below 3. An undefined tier gives Tier1.
    static StampCardTier ResolveNextTier(StampCardTier currentTier, int32_t stamps);
    // False for unset eligibility (below 1); else whether that moment is not after the window's end.
    static bool CanJoinWindow(int64_t eligibleSinceUtcTicks, const StampCardWindow& window);
    // The carried tier, or one lower after a missed cycle (Tier3 -> Tier2, else Tier1).
    static StampCardTier ResolveTierForJoin(StampCardTier carriedTier, bool missedScheduledCycles);
};
