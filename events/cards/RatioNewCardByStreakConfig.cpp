/*
 * Turns the dry-streak counts in the player record into new-card bonus percentages.
 */
#include "events/cards/RatioNewCardByStreakConfig.h"

#include <algorithm>

#include "player_data/record/GameData.h"

float RatioNewCardByStreakConfig::GetNewCardRatioByStreakType(CardPackType type) const {
    const GameData* data = GameData::Instance();
    const int32_t count = data ? data->GetCardPackStreakOpenCount(type) : 0;
    for (const RatioNewCardByStreakData& entry : streakDataConfig) {
        if (entry.packType != type) continue;
        if (count < entry.streakStart) return 0.f;
        // The start itself counts as the first step: with start 3 and 5 points per step, a streak
        // of 4 gives 5 × 2 = 10.
        return std::min(100.f, entry.percentInCreasePerStreak * static_cast<float>(count - entry.streakStart + 1));
    }
    return 0.f;
}

float RatioNewCardByStreakConfig::GetSumStreakPercent() const {
    float sum = 0.f;
    for (const RatioNewCardByStreakData& entry : streakDataConfig) sum += GetNewCardRatioByStreakType(entry.packType);
    // A sum of 80 gives 40, and 120 gives 50.
    return sum > 100.f ? 50.f : sum / 2.f;
}
