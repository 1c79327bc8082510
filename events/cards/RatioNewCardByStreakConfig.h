#pragma once
// The new-card bonus for pack types that recently gave nothing new. The dry streak of each pack
// type is counted in the player record (GameData::cardPackStreakOpen).
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"
#include "player_data/record/CardPackType.h"

struct RatioNewCardByStreakData {
    CardPackType packType = CardPackType::None;
    int32_t streakStart = 0;
    // Percentage points per streak step.
    float percentInCreasePerStreak = 0.f;
};
PLATFORM_RECORD(RatioNewCardByStreakData, packType, streakStart, percentInCreasePerStreak)

class RatioNewCardByStreakConfig {
  public:
    std::vector<RatioNewCardByStreakData> streakDataConfig;

    // 0 below the first entry's start of that type (or without one), else
    // min(100, percent × (streak − start + 1)). Reads the live player record (0 without one).
    float GetNewCardRatioByStreakType(CardPackType type) const;
    // Over every entry, each for its own type: 50 when the sum exceeds 100, else half the sum.
    float GetSumStreakPercent() const;
};
PLATFORM_RECORD(RatioNewCardByStreakConfig, streakDataConfig)
