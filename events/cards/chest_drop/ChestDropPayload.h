#pragma once
// The chest drop's saved state: the event payload "chest_drop" (under "event_chest_drop"). The
// day's progress (tier, wins, lock, join) is reset at the first use of each new UTC day; the
// opening session (the chest waiting to be opened and the cards already drawn from it) and the
// participation marks outlive the day.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

// A card drawn in the open session: its set's index in the collection and its index in the set.
struct DrawnCardIndex {
    int32_t cardAlbumIndex = 0;
    int32_t cardUnitIndex = 0;
};
PLATFORM_RECORD(DrawnCardIndex, cardAlbumIndex, cardUnitIndex)

struct ChestDropPayload {
    // The tier played today; the tier count once all are done.
    int32_t currentTierIndex = 0;
    int32_t currentWinStreak = 0;
    // Every tier completed today: nothing counts until the next reset.
    bool isLocked = false;
    bool isJoined = false;
    // UTC midnight of the last daily reset, round-trip text ("o", seven fraction digits, "Z").
    std::string lastResetDateUtc = "0001-01-01T00:00:00.0000000";
    // The win count the home bar last showed.
    int32_t lastShownWinStreak = 0;
    // The star level of the chest being opened; -1 while no session is open.
    int32_t openingStartingStarLevel = -1;
    // Star levels the chest climbed in this session.
    int32_t openingStepsSucceeded = 0;
    int32_t openingRemainingDraws = 0;
    std::vector<DrawnCardIndex> openingDrawnCardIndices;
    bool openingStageTracked = false;
    // The analytics values captured when the session started (-1: none).
    int32_t openingStageTimeTaken = -1;
    int32_t openingStageParticipationIndex = -1;
    bool hasEverParticipated = false;
    // The first join, UTC round-trip text; empty until then.
    std::string firstParticipationTimeUtc;
    // The home bar opened the tooltip by itself once.
    bool hasShownFirstTimeReveal = false;
};
PLATFORM_RECORD(ChestDropPayload, currentTierIndex, currentWinStreak, isLocked, isJoined, lastResetDateUtc,
                lastShownWinStreak, openingStartingStarLevel, openingStepsSucceeded, openingRemainingDraws,
                openingDrawnCardIndices, openingStageTracked, openingStageTimeTaken, openingStageParticipationIndex,
                hasEverParticipated, firstParticipationTimeUtc, hasShownFirstTimeReveal)
