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

    int32_t HoldPieceCount = 0;
    static constexpr int32_t SimilarColorPairCount = 24;
    // Misses per similar-colour pair, by pair index.
    std::array<int32_t, SimilarColorPairCount> SimilarColorMissCounts{};
};
