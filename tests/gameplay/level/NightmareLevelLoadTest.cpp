// The level manager's leaderboard branch on the shipped nightmare levels: a level loaded while
// TempData::IsNightmareLevel is set is the template of the run in progress, its win is handed to
// the event with the pieces the level started with, and without a run the load goes home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/play_area/BoxManager.h"
#include "platform/engine/Time.h"

namespace {

// The event side of the branch: one run in progress (or none), and what the level told it.
class RecordingLeaderboard final : public LeaderboardLevels {
  public:
    bool inProgress = true;
    int32_t index = 0;
    std::vector<std::string> calls;
    int32_t wonPieces = -1;

    void OnLevelStarted() override { calls.push_back("started"); }
    void OnNormalLevelWon() override { calls.push_back("normal win"); }
    bool TryGetInProgress(int32_t& out) override {
        out = inProgress ? index : 0;
        return inProgress;
    }
    std::string LevelPath(int32_t i) override {
        return std::string(LevelTemplates::NightmarePrefix) + std::to_string(i % 50 + 1);
    }
    void ExitToHome() override {
        calls.push_back("home");
        TempData::IsNightmareLevel = false;
    }
    void OnWon(int32_t pieces) override { wonPieces = pieces; }
    void TrackLevelStart() override {}
    void TrackLevelProgress(int32_t, int32_t) override {}
    void TrackLevelExit(int32_t, int32_t) override {}
    void TrackLevelEnd(int32_t, int32_t, ResultType, LoseType) override {}
    void PushWinPopup() override { calls.push_back("win popup"); }
    platform::Routine PushWinPopupAndWait() override {
        calls.push_back("win popup");
        co_return;
    }
};

class NightmareLevelLoadTest : public LevelSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BuildLevelScene(false));
        LeaderboardLevels::Install(&leaderboard);
        TempData::IsNightmareLevel = true;
    }
    void TearDown() override {
        LeaderboardLevels::Install(nullptr);
        TempData::IsNightmareLevel = false;
        LevelSceneTest::TearDown();
    }
    // Frames with the automatic player until the level is over (bounded).
    void Play(float mostSeconds) {
        AutoPlayer player;
        for (int i = 0; i < static_cast<int>(mostSeconds * 60.f) && !manager->IsGameOver(); ++i) {
            engine->Tick();
            player.Update(platform::Time::deltaTime());
        }
    }

    RecordingLeaderboard leaderboard;
};

// Every nightmare level in turn, as the runs of an event take them: the run's template loads,
// and the automatic player (no boosters) plays it to its win or until it is stuck. The levels are hard, but a fair
// share of them can be cleared even so; a won one hands the event the pieces it started with.
TEST_F(NightmareLevelLoadTest, EachRunLoadsItsTemplateAndAWinHandsOverTheStartingPieces) {
    int32_t wins = 0;
    for (int32_t index = 0; index < LevelGenerator::NightmareCount; ++index) {
        SCOPED_TRACE(index);
        leaderboard.index = index + LevelGenerator::NightmareCount;  // the second time round
        leaderboard.wonPieces = -1;
        leaderboard.calls.clear();
        TempData::IsNightmareLevel = true;
        manager->LoadLevel();
        ASSERT_NE(manager->CurrentLevelHolder(), nullptr);
        EXPECT_EQ(manager->LoadedLevelPath(), "LevelNightmares/LevelNightmare" + std::to_string(index + 1));
        const int32_t pieces = LevelGenerator::GenerateNightmare(index + 1).TotalPieceCount();
        EXPECT_EQ(manager->InitialRuviCount(), pieces);
        EXPECT_EQ(leaderboard.calls, std::vector<std::string>{"started"});
        ASSERT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));

        Play(240.f);  // to the win, or until the player is stuck
        EXPECT_EQ(std::count(leaderboard.calls.begin(), leaderboard.calls.end(), "normal win"), 0);
        if (manager->IsGameOver() && manager->CountRuviRemain() == 0) {
            ++wins;
            EXPECT_EQ(leaderboard.wonPieces, pieces) << "the win hands over the pieces the level started with";
        } else {
            EXPECT_EQ(leaderboard.wonPieces, -1) << "a lost level is no win";
        }
    }
    // 12 of the 50 when the levels were made; fewer than 5 means they became unplayable.
    EXPECT_GE(wins, 5);
    EXPECT_LT(wins, LevelGenerator::NightmareCount / 2) << "most nightmare levels beat a player without boosters";
}

TEST_F(NightmareLevelLoadTest, WithoutARunInProgressTheLoadGoesHome) {
    leaderboard.inProgress = false;
    manager->LoadLevel();
    EXPECT_EQ(manager->CurrentLevelHolder(), nullptr);
    EXPECT_EQ(leaderboard.calls, (std::vector<std::string>{"started", "home"}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[DizivUdedaruve] LoadLevel: no Nightmare in progress, returning to Home."));
}

}  // namespace
