#pragma once
// The counters of the current play, kept for the level's analytics events. Only the hold-preview
// count exists so far; the other counters, and the analytics record that owns this object and
// sends it with the level events, come with the analytics layer.
#include <cstdint>

class SessionPlayData {
  public:
    // The counters of the play under way (one per run until the analytics record holds them).
    static SessionPlayData& Current();

    // One more hold preview of a piece.
    void RecordHoldPiece();
    // Clears every counter (at each level load).
    void Reset();

    int32_t HoldPieceCount = 0;
};
