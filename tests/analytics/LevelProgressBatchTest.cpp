/*
 * Checks how SessionPlayData turns cleared pieces into progress milestones, 10 to 100 in steps of
 * ten, and what it counts between them. The session remembers the milestones already sent, so one
 * batch may hold several, one or none. A batch keeps its own copy of the interval counters.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analytics/SessionPlayData.h"

namespace {

// Each piece cleared in turn, as the level reports them: the milestones sent at each piece.
std::vector<std::vector<int32_t>> Play(int32_t total) {
    // One session serves the whole level; a new one for each piece would send the early milestones
    // again.
    SessionPlayData session;
    std::vector<std::vector<int32_t>> sent;
    for (int32_t left = total - 1; left >= 0; --left)
        sent.push_back(session.CreateLevelProgressBatch(total, left).Milestones());
    return sent;
}

TEST(LevelProgressBatchTest, SmallLevelsSendSeveralMilestonesAtOnePiece) {
    // The results fit a milestone falling due at its share of the pieces, rounded down. Of 3
    // pieces, 60 percent is 1.8 and goes out with the first, while 70 percent is 2.1 and waits for
    // the second.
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
    EXPECT_FALSE(session.CreateLevelProgressBatch(0, 0).HasEvents());
    // As many left as at the start means nothing is cleared yet.
    EXPECT_FALSE(session.CreateLevelProgressBatch(10, 10).HasEvents());
    EXPECT_FALSE(session.CreateLevelProgressBatch(10, 12).HasEvents());  // more left than at the start
    EXPECT_EQ(session.CreateLevelProgressBatch(10, 9).Milestones(), (std::vector<int32_t>{10}));
    EXPECT_FALSE(session.CreateLevelProgressBatch(10, 9).HasEvents());  // the same piece twice
    session.Reset();
    EXPECT_EQ(session.CreateLevelProgressBatch(10, 9).Milestones(), (std::vector<int32_t>{10}));
}

TEST(LevelProgressBatchTest, ABatchCarriesTheIntervalCountersAsTheyStoodWhenMade) {
    SessionPlayData session;
    session.RecordLevelProgressBoosterUsed();
    session.RecordReviveUsed();
    session.RecordPlayDuration(2.5f);
    const LevelProgressBatch first = session.CreateLevelProgressBatch(10, 9);
    // The reset comes after the batch was made, so the batch must still show the old values.
    session.ResetLevelProgressIntervalCounters();
    session.RecordLevelProgressBoosterUsed();
    EXPECT_EQ(first.BoosterCount(), 1);
    EXPECT_EQ(first.ReviveUsed(), 1);
    EXPECT_EQ(first.PlayDuration(), 2.5f);
    // No milestone: the counters keep counting into the next batch.
    EXPECT_FALSE(session.CreateLevelProgressBatch(20, 18).HasEvents());
    session.RecordLevelProgressBoosterUsed();
    // One booster was recorded before the empty batch and one after it, so both are in this one.
    EXPECT_EQ(session.CreateLevelProgressBatch(10, 8).BoosterCount(), 2);
    EXPECT_EQ(session.ReviveUsed, 1) << "the level's own counters are not interval counters";
    EXPECT_EQ(session.PlayDuration, 2.5f);
}

TEST(LevelProgressBatchTest, SimilarColourMissesOutsideThePairsAreIgnoredAndTheTextHasAll24) {
    SessionPlayData session;
    // Valid pairs run from 0 to 23, so 24 and -1 are the nearest values outside.
    session.RecordSimilarColorMiss(24);
    session.RecordSimilarColorMiss(-1);
    session.RecordSimilarColorMiss(0);
    session.RecordSimilarColorMiss(23);
    session.RecordSimilarColorMiss(23);
    EXPECT_EQ(SessionPlayData::FormatSimilarColorCounts(session.SimilarColorCounts),
              "1-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-2");
    // An array of the wrong length gives 24 zeros, not its three values padded out.
    const std::array<int32_t, 3> shortCounts{5, 5, 5};
    EXPECT_EQ(SessionPlayData::FormatSimilarColorCounts(shortCounts), "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
}

TEST(LevelProgressBatchTest, TheFirstBoosterAndReviveKeepThePiecesOfTheFirstUse) {
    SessionPlayData session;
    // The -3 is stored as 0 and still uses up the first use, so the 7 is ignored.
    session.RecordFirstBoosterPiece(-3);
    session.RecordFirstBoosterPiece(7);
    EXPECT_EQ(session.FirstBoosterPiece, 0) << "never below 0, and only the first use";
    session.RecordFirstRevivePiece(4);
    session.RecordFirstRevivePiece(9);
    EXPECT_EQ(session.ReviveUsedPiece, 4);
}

}  // namespace
