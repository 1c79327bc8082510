#pragma once
// The counters of the current play, kept for the level's analytics events (Metricove's level
// events read them). One per run; the analytics record's persistent copy comes with the analytics
// layer's stored record.
#include <array>
#include <cstdint>
#include <vector>

class SessionPlayData {
  public:
    // The counters of the play under way (one per run until the analytics record holds them).
    static SessionPlayData& Current();

    // One more hold preview of a piece.
    void RecordHoldPiece();
    // One piece sent to the waiting area while an open box of the look-alike colour of the pair had
    // room. The pair index is 0..23 (the fixed similar-colour pairs); any other index is ignored.
    void RecordSimilarColorMiss(int32_t pairIndex);
    // Clears every counter (at each level load).
    void Reset();

    // Play time of the level in game seconds (not while the level is over or an ad shows).
    void RecordPlayDuration(float seconds) {
        PlayDuration += seconds;
        LevelProgressPlayDuration += seconds;
    }
    void RecordReviveUsed() {
        ++ReviveUsed;
        ++LevelProgressReviveUsed;
    }
    // The cleared-piece count at the first revive / the first booster of the play (later ones
    // leave it).
    void RecordFirstRevivePiece(int32_t cleared) {
        if (FirstRevivePiece < 0) FirstRevivePiece = cleared;
    }
    void RecordFirstBoosterPiece(int32_t cleared) {
        if (FirstBoosterPiece < 0) FirstBoosterPiece = cleared;
    }
    // One booster since the last progress event (the progress events come with the analytics layer).
    void RecordLevelProgressBoosterUsed() { ++LevelProgressBoosterUsed; }
    // The "level_progress" milestones (10 .. 100) newly reached with T pieces at the start and R
    // left; the last one becomes LastLevelProgressMilestone. Empty when none is new.
    std::vector<int32_t> CreateLevelProgressBatch(int32_t totalPieces, int32_t piecesLeft);
    // The interval counters start again after a batch was sent.
    void ResetLevelProgressInterval() {
        LevelProgressBoosterUsed = 0;
        LevelProgressReviveUsed = 0;
        LevelProgressPlayDuration = 0.f;
    }

    float PlayDuration = 0.f;
    float LevelProgressPlayDuration = 0.f;
    int32_t LevelProgressReviveUsed = 0;
    int32_t LastLevelProgressMilestone = 0;
    int32_t ReviveUsed = 0;
    int32_t FirstRevivePiece = -1;
    int32_t FirstBoosterPiece = -1;
    int32_t LevelProgressBoosterUsed = 0;
    int32_t BoosterAddBox = 0;
    // Uses of the hammer, the broom and the scissors in this play (revives not counted).
    int32_t BoosterAddHole = 0;
    int32_t BoosterClean = 0;
    int32_t BoosterMagicBox = 0;
    int32_t ExitIndex = 0;

    int32_t HoldPieceCount = 0;
    static constexpr int32_t SimilarColorPairCount = 24;
    // Misses per similar-colour pair, by pair index.
    std::array<int32_t, SimilarColorPairCount> SimilarColorMissCounts{};
};
