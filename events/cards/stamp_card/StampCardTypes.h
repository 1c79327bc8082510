#pragma once
// The stamp card's two small enumerations, stored and compared by number.
#include <cstdint>

// A card's tier fixes how many stamps it holds and which milestones it has. There is no tier 0:
// a value outside 1..3 is undefined and every lookup treats it as missing.
enum class StampCardTier : int32_t { Tier1 = 1, Tier2 = 2, Tier3 = 3 };

// Why the stamp-card popup waits to be shown. The numbers are the stored values, not the order in
// which one reason replaces another (the manager ranks them).
enum class StampCardPresentationReason : int32_t {
    None = 0,
    ColdLaunch = 1,
    QualifyingPack = 2,
    NonQualifyingPack = 3,
    DayThreeHomeReturn = 4,
    Manual = 5,
};

// True for Tier1..Tier3.
constexpr bool IsDefinedStampCardTier(StampCardTier tier) {
    return tier == StampCardTier::Tier1 || tier == StampCardTier::Tier2 || tier == StampCardTier::Tier3;
}
// "Tier1", "Tier2", "Tier3"; "Undefined" for any other value.
const char* StampCardTierName(StampCardTier tier);
// "None", "ColdLaunch", ...; "Unknown" for a value outside the enumeration.
const char* StampCardPresentationReasonName(StampCardPresentationReason reason);
