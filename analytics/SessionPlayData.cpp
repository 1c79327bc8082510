/*
 * Keeps the play counters inside the analytics record and turns piece counts into the 10 %
 * milestones of the level events. CreateLevelProgressBatch reads the interval counters without
 * clearing them; that is a separate call for after the batch is sent. The last milestone does
 * change with the call, so a milestone is handed out once per play.
 */
#include "analytics/SessionPlayData.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"

SessionPlayData& SessionPlayData::Current() {
    return Metricove::Data().SessionPlayData;
}

void SessionPlayData::Reset() {
    *this = SessionPlayData{};
}

void SessionPlayData::RecordFirstBoosterPiece(int32_t cleared) {
    // -1 marks unset, so a booster used with 0 pieces cleared is recorded and kept.
    if (FirstBoosterPiece < 0) FirstBoosterPiece = std::max(0, cleared);
}

void SessionPlayData::RecordFirstRevivePiece(int32_t cleared) {
    if (ReviveUsedPiece < 1) ReviveUsedPiece = std::max(0, cleared);
}

void SessionPlayData::RecordSimilarColorMiss(int32_t pairIndex) {
    if (pairIndex < 0 || pairIndex >= SimilarColorPairCount) return;
    ++SimilarColorCounts[static_cast<std::size_t>(pairIndex)];
}

LevelProgressBatch SessionPlayData::CreateLevelProgressBatch(int32_t totalPieces, int32_t piecesLeft) {
    std::vector<int32_t> milestones;
    if (totalPieces > 0) {
        const int64_t total = totalPieces;
        const int64_t cleared = std::min<int64_t>(total, total - piecesLeft);
        if (cleared > 0) {
            int32_t reached = 0;
            // The last match wins, as small levels share counts: with 5 pieces, 1 cleared equals
            // both 20 % and 30 % rounded down, so reached is 30 and a first batch holds 10, 20,
            // 30.
            for (int32_t m = 10; m <= 100; m += 10)
                if (total * m / 100 == cleared) reached = m;
            for (int32_t m = LastLevelProgressMilestone + 10; m <= reached; m += 10) milestones.push_back(m);
            if (!milestones.empty()) LastLevelProgressMilestone = milestones.back();
        }
    }
    return LevelProgressBatch(std::move(milestones), LevelProgressBoosterCount, LevelProgressReviveUsed,
                              LevelProgressPlayDuration);
}

std::string SessionPlayData::FormatSimilarColorCounts(std::span<const int32_t> counts) {
    const bool usable = counts.size() == static_cast<std::size_t>(SimilarColorPairCount);
    std::string text;
    for (int32_t i = 0; i < SimilarColorPairCount; ++i) {
        if (i > 0) text += '-';
        text += std::to_string(usable ? counts[static_cast<std::size_t>(i)] : 0);
    }
    return text;
}
