#include "analytics/SessionPlayData.h"

#include <cstddef>

SessionPlayData& SessionPlayData::Current() {
    static SessionPlayData current;
    return current;
}

void SessionPlayData::RecordHoldPiece() {
    ++HoldPieceCount;
}

void SessionPlayData::RecordSimilarColorMiss(int32_t pairIndex) {
    if (pairIndex < 0 || pairIndex >= SimilarColorPairCount) return;
    ++SimilarColorMissCounts[static_cast<std::size_t>(pairIndex)];
}

void SessionPlayData::Reset() {
    *this = SessionPlayData{};
}
