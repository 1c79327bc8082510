#include <gtest/gtest.h>

#include "events/CycleManagerTestSupport.h"
#include "events/cards/CardConfig.h"
#include "events/streaks/win_streak/WinStreakCardAlbumSync.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"

namespace {

// A joined win-streak cycle running now, and the manager with the small strategy (2, 5 a
// checkpoint, 8 the maximum), switched on without its level hooks.
class WinStreakManagerTest : public cycle_test::CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        WinStreakService::ResetRunState();
        MakeManager({cycle_test::Config("win_streak", cycle_test::ContinuousMonday())});
        ASSERT_TRUE(manager->EnsureJoined("win_streak"));
        streak = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies.push_back(test::SmallStrategy());
        streak->winStreakConfig = config;
        streak->currentStrategy = config->GetStrategyById(1);
        streak->enableSystem = true;
        WinStreakService::SavePayLoad(std::make_shared<WinStreakPayLoad>());
    }
    void TearDown() override {
        WinStreakService::ResetRunState();
        CycleManagerTest::TearDown();
    }
    WinStreakPayLoad& Payload() { return *WinStreakService::FindPayLoad(); }

    WinStreakManager* streak = nullptr;
};

TEST_F(WinStreakManagerTest, AWinAddsOneAndALossFallsToTheHighestCheckpointReached) {
    struct Case {
        const char* name;
        int32_t before, previous;
        bool win;
        int32_t after, previousAfter;
    };
    const Case cases[] = {
        {"win", 0, 0, true, 1, 0},
        {"win to the maximum", 7, 0, true, 8, 0},
        {"win at the maximum stays there", 8, 0, true, 8, 0},
        {"loss below every checkpoint", 2, 0, false, 0, 2},
        {"loss past the checkpoint 5", 6, 0, false, 5, 6},
        {"loss keeps a higher previous streak", 6, 7, false, 5, 7},
        {"a completed streak is kept", 8, 3, false, 8, 8},
    };
    for (const Case& c : cases) {
        Payload().currentStreak = c.before;
        Payload().previousStreak = c.previous;
        if (c.win)
            streak->ApplyWin(1);
        else
            streak->ApplyLose();
        EXPECT_EQ(Payload().currentStreak, c.after) << c.name;
        EXPECT_EQ(Payload().previousStreak, c.previousAfter) << c.name;
        EXPECT_EQ(streak->State(), c.win ? WinStreakState::Win : WinStreakState::Lose) << c.name;
        EXPECT_TRUE(Payload().sessionCompleted) << c.name;
    }
}

TEST_F(WinStreakManagerTest, NothingCountsWhileTheFeatureIsOffOrTheClockWasSetBack) {
    Payload().currentStreak = 3;
    streak->enableSystem = false;
    streak->ApplyWin(1);
    EXPECT_EQ(Payload().currentStreak, 3);
    streak->enableSystem = true;
    streak->ApplyWin(0);
    EXPECT_EQ(Payload().currentStreak, 3) << "no delta";
    Payload().lastValidLoginUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds() + 3600;
    streak->ApplyLose();
    EXPECT_EQ(Payload().currentStreak, 3) << "an untrusted clock an hour behind the baseline";
    EXPECT_EQ(streak->State(), WinStreakState::None);
}

// The album's season reset reaches the win streak through the boot's registration: a payload paid
// in the album's table goes back to the base table (no free start pack taken in the new season),
// and the base milestones already reached become claimable.
TEST_F(WinStreakManagerTest, TheAlbumsSeasonResetMovesThePayloadBackToTheBaseTable) {
    Payload().currentStreak = 5;
    Payload().useCardAlbumRewards = true;
    RegisterWinStreakCardAlbumSync();
    RegisterWinStreakCardAlbumSync();  // a second boot registration does not double the listener
    CardConfig::AlbumSeasonResetSync.Invoke();
    UnregisterWinStreakCardAlbumSync();
    EXPECT_FALSE(Payload().useCardAlbumRewards);
    EXPECT_EQ(Payload().claimableRewards, (std::vector<std::string>{"b2", "b5"}));
    Payload().useCardAlbumRewards = true;
    CardConfig::AlbumSeasonResetSync.Invoke();
    EXPECT_TRUE(Payload().useCardAlbumRewards) << "unregistered, the reset no longer reaches the win streak";
}

}  // namespace
