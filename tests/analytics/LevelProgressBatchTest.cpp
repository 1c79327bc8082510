#include <gtest/gtest.h>

#include <vector>

#include "analytics/SessionPlayData.h"

namespace {

// Each piece cleared in turn, as the level reports them: the milestones sent at each piece.
std::vector<std::vector<int32_t>> Play(int32_t total) {
    SessionPlayData session;
    std::vector<std::vector<int32_t>> sent;
    for (int32_t left = total - 1; left >= 0; --left) sent.push_back(session.CreateLevelProgressBatch(total, left));
    return sent;
}

TEST(LevelProgressBatchTest, SmallLevelsSendSeveralMilestonesAtOnePiece) {
    EXPECT_EQ(Play(3), (std::vector<std::vector<int32_t>>{{10, 20, 30, 40, 50, 60}, {70, 80, 90}, {100}}));
    EXPECT_EQ(Play(5), (std::vector<std::vector<int32_t>>{{10, 20, 30}, {40, 50}, {60, 70}, {80, 90}, {100}}));
}

TEST(LevelProgressBatchTest, AHundredPiecesSendEachMilestoneAtItsPiece) {
    const auto sent = Play(100);
    for (int32_t cleared = 1; cleared <= 100; ++cleared) {
        const auto& batch = sent[static_cast<size_t>(cleared - 1)];
        if (cleared % 10 == 0) {
            EXPECT_EQ(batch, (std::vector<int32_t>{cleared})) << cleared;
        } else {
            EXPECT_TRUE(batch.empty()) << cleared;
        }
    }
}

TEST(LevelProgressBatchTest, NoPiecesOrNothingClearedSendsNothingAndAResetStartsAgain) {
    SessionPlayData session;
    EXPECT_TRUE(session.CreateLevelProgressBatch(0, 0).empty());
    EXPECT_TRUE(session.CreateLevelProgressBatch(10, 10).empty());
    EXPECT_TRUE(session.CreateLevelProgressBatch(10, 12).empty());  // more left than at the start
    EXPECT_EQ(session.CreateLevelProgressBatch(10, 9), (std::vector<int32_t>{10}));
    EXPECT_TRUE(session.CreateLevelProgressBatch(10, 9).empty());  // the same piece twice
    session.Reset();
    EXPECT_EQ(session.CreateLevelProgressBatch(10, 9), (std::vector<int32_t>{10}));
}

}  // namespace
