#include "analytics/SessionPlayData.h"

#include <algorithm>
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

std::vector<int32_t> SessionPlayData::CreateLevelProgressBatch(int32_t totalPieces, int32_t piecesLeft) {
    std::vector<int32_t> batch;
    if (totalPieces <= 0) return batch;
    const int64_t total = totalPieces;
    const int64_t cleared = std::min<int64_t>(total, total - piecesLeft);
    if (cleared <= 0) return batch;
    int32_t reached = 0;
    for (int32_t m = 10; m <= 100; m += 10)
        if (total * m / 100 == cleared) reached = m;
    for (int32_t m = LastLevelProgressMilestone + 10; m <= reached; m += 10) batch.push_back(m);
    if (!batch.empty()) LastLevelProgressMilestone = batch.back();
    return batch;
}
