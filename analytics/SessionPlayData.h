#pragma once
// The counters of the current play, kept for the level's analytics events. Only the hold-preview
// count and the similar-colour misses exist so far; the other counters, and the analytics record that owns
// this object and sends it with the level events, come with the analytics layer.
#include <array>
#include <cstdint>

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
    void RecordPlayDuration(float seconds) { PlayDuration += seconds; }
    void RecordReviveUsed() { ++ReviveUsed; }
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
    float PlayDuration = 0.f;
    int32_t ReviveUsed = 0;
    int32_t FirstRevivePiece = -1;
    int32_t FirstBoosterPiece = -1;
    int32_t LevelProgressBoosterUsed = 0;
    int32_t BoosterAddBox = 0;
    int32_t ExitIndex = 0;

    int32_t HoldPieceCount = 0;
    static constexpr int32_t SimilarColorPairCount = 24;
    // Misses per similar-colour pair, by pair index.
    std::array<int32_t, SimilarColorPairCount> SimilarColorMissCounts{};
};
