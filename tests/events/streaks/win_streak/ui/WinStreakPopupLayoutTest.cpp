// The board's layout pass on a template built for ten milestones: how many milestones it can
// show, and what it shows, moves, hides and restores for a smaller strategy.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "events/streaks/win_streak/ui/WinStreakBoardFixture.h"
#include "platform/engine/Object.h"

namespace {

using test::WinStreakBoardTest;

// ---- counts ----

struct CountCase {
    std::string name;
    std::optional<int> strategyMilestones;  // none: no manager
    int missingStar = -1;                   // a star removed from the layout, or -1
    int missingBar = -1;
    bool missingFirstTarget = false;
    int milestones, targets, stars;
};

class LayoutCountsTest : public WinStreakBoardTest, public testing::WithParamInterface<CountCase> {};

TEST_P(LayoutCountsTest, CountsFollowTheStrategyAndStopAtAHole) {
    const CountCase& c = GetParam();
    if (c.strategyMilestones) MakeBoardManager(*c.strategyMilestones);
    WinStreakPopup& board = BuildBoard(10);
    if (c.missingStar >= 0) board.milestoneStars[c.missingStar].Reset();
    if (c.missingBar >= 0) board.progressionBars[c.missingBar].Reset();
    if (c.missingFirstTarget) board.targets[0].Reset();

    EXPECT_EQ(board.ActiveMilestoneCount(), c.milestones);
    EXPECT_EQ(board.ActiveTargetCount(), c.targets);
    EXPECT_EQ(board.ActiveStarCount(), c.stars);
    EXPECT_EQ(board.HasValidProgressionSetup(), c.milestones > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCountsTest,
    testing::Values(CountCase{"FiveOnTen", 5, -1, -1, false, 5, 6, 6},
                    CountCase{"TenOnTen", 10, -1, -1, false, 10, 11, 11},
                    CountCase{"MoreThanTheLayout", 12, -1, -1, false, 10, 11, 11},
                    CountCase{"MissingStarFour", 10, 4, -1, false, 3, 4, 4},
                    CountCase{"MissingBarTwo", 10, -1, 2, false, 2, 3, 3},
                    CountCase{"NoManager", std::nullopt, -1, -1, false, 0, 1, 1},
                    CountCase{"NoStrategyMilestones", 0, -1, -1, false, 0, 1, 1},
                    CountCase{"MissingFirstTarget", 10, -1, -1, true, 0, 0, 1}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(WinStreakBoardTest, ABoardWithoutTargetsOrStarsCountsNothing) {
    MakeBoardManager(5);
    WinStreakPopup& board = BuildBoard(10);
    board.milestoneStars.clear();
    EXPECT_EQ(board.ActiveMilestoneCount(), 0);
    EXPECT_EQ(board.ActiveStarCount(), 0);
    board.targets.clear();
    EXPECT_EQ(board.ActiveTargetCount(), 0);
}

TEST_F(WinStreakBoardTest, AManagerSetOnTheBoardWinsOverTheSingleton) {
    MakeBoardManager(5);
    WinStreakPopup& board = BuildBoard(10);
    EXPECT_EQ(board.Manager(), WinStreakManager::Instance());
    WinStreakManager& other = MakeBoardManager(3);
    board.manager = &other;
    EXPECT_EQ(board.ActiveMilestoneCount(), 3);
}

}  // namespace
