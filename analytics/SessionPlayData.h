#pragma once
// The counters of the level being played, kept in the analytics record for the level events. They
// start again at every level load and every load of the record.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "analytics/LevelProgressBatch.h"

class SessionPlayData {
  public:
    // The analytics record's counters (Metricove::Data().SessionPlayData).
    static SessionPlayData& Current();

    static constexpr int32_t SimilarColorPairCount = 24;

    // Every counter 0 (the first booster's piece unknown: -1), durations 0, misses cleared.
    void Reset();
    // Play time of the level in game seconds (not while the level is over or an ad shows).
    void RecordPlayDuration(float seconds) {
        PlayDuration += seconds;
        LevelProgressPlayDuration += seconds;
    }
    // Any booster, the knit picker and the paint brush and the extra box included.
    void RecordLevelProgressBoosterUsed() { ++LevelProgressBoosterCount; }
    // The cleared-piece count at the first booster / the first revive of the play (later ones
    // leave it).
    void RecordFirstBoosterPiece(int32_t cleared);
    void RecordFirstRevivePiece(int32_t cleared);
    void RecordReviveUsed() {
        ++ReviveUsed;
        ++LevelProgressReviveUsed;
    }
    void RecordHoldPiece() { ++HoldPieceCount; }
    // One piece sent to the waiting area while an open box of the look-alike colour of the pair had
    // room. The pair index is 0..23 (the fixed similar-colour pairs); any other index is ignored.
    void RecordSimilarColorMiss(int32_t pairIndex);
    // The interval counters start again after a batch of "level_progress" was sent.
    void ResetLevelProgressIntervalCounters() {
        LevelProgressBoosterCount = 0;
        LevelProgressReviveUsed = 0;
        LevelProgressPlayDuration = 0.f;
    }
    // The 10 % milestones newly reached with T pieces at the start and R left, with the interval
    // counters as they stand; the last milestone becomes LastLevelProgressMilestone.
    LevelProgressBatch CreateLevelProgressBatch(int32_t totalPieces, int32_t piecesLeft);
    // The 24 counts joined by "-"; 24 zeros so joined for counts of any other length.
    static std::string FormatSimilarColorCounts(std::span<const int32_t> counts);

    // Times the player left the app during this level.
    int32_t ExitIndex = 0;
    // Stored and reset; nothing sets it.
    int32_t ClearedPiece = 0;
    // The last 10 % milestone already reported (0 .. 100).
    int32_t LastLevelProgressMilestone = 0;
    int32_t LevelProgressBoosterCount = 0;
    int32_t LevelProgressReviveUsed = 0;
    // Boxes unlocked early by the extra-box action, and uses of the broom, the scissors and the
    // hammer in this play (boosters granted by a revive not counted).
    int32_t BoosterAddBox = 0;
    int32_t BoosterClean = 0;
    int32_t BoosterMagicBox = 0;
    int32_t BoosterAddHole = 0;
    int32_t ReviveUsed = 0;
    // Cleared pieces at the first revive (0 until then) and at the first booster (-1 until then).
    int32_t ReviveUsedPiece = 0;
    int32_t FirstBoosterPiece = -1;
    float PlayDuration = 0.f;
    float LevelProgressPlayDuration = 0.f;
    int32_t HoldPieceCount = 0;
    // Misses per similar-colour pair, by pair index.
    std::array<int32_t, SimilarColorPairCount> SimilarColorCounts{};
};
