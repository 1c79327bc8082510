/*
 * Checks what a won level hands out, first as plain arithmetic and then through a GameManager in a
 * running engine. The rule tests feed fixed numbers to the amount, pass token and bank functions.
 * The popup tests register the real grants, let the manager run them, and read back which features
 * the game data marks as forced. The grant registry, the installed game data and the nightmare
 * flag outlive a single test, so the fixture sets them up and undoes them around each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/streaks/win_streak/WinStreakLevelWinGrants.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinFeatureGrants.h"
#include "gameplay/level/LevelWinGrants.h"
#include "notifications/NotificationLevelWinGrants.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "gameplay/GameplayTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

// The factor is 1 for Normal, 2 for Hard and 3 for VeryHard. A multiplier of 0 counts as 1, so
// Hard x0 still gives 2, while Hard x3 gives 6.
TEST(LevelWinFeatureGrantsRules, AmountsScaleByModeAndMultiplier) {
    struct Case {
        LevelModeType mode;
        int32_t multiple;
        int32_t amount;
    };
    for (const Case c : {Case{LevelModeType::Normal, 0, 1}, Case{LevelModeType::Normal, 1, 1},
                         Case{LevelModeType::Hard, 3, 6}, Case{LevelModeType::Hard, 1, 2},
                         Case{LevelModeType::Hard, 0, 2}, Case{LevelModeType::VeryHard, 2, 6}})
        EXPECT_EQ(LevelWinFeatureGrants::Amount(c.mode, c.multiple), c.amount)
            << static_cast<int>(c.mode) << " x" << c.multiple;
}

TEST(LevelWinFeatureGrantsRules, PassTokensStopAtTheLastThresholdAndTheRestIsBankedOnlyWithPremium) {
    // Last stage 3 at 100 tokens.
    struct Case {
        const char* name;
        int32_t previous, amount, previousStage;
        int32_t tokens, added, rest;
    };
    // In each row added + rest equals the amount. From 99, adding 3 would reach 102: the count
    // stops at 100, 1 is added and 2 are left over. From -5, adding 2 gives -3, which is raised to
    // 0; that counts as 5 added, so the rest turns negative.
    const std::vector<Case> cases{
        {"fits", 50, 3, 2, 53, 3, 0},
        {"one below the last threshold", 99, 3, 2, 100, 1, 2},
        {"already at the last stage", 100, 3, 3, 100, 0, 3},
        {"a negative count is clamped up", -5, 2, 0, 0, 5, -3},
    };
    for (const Case& c : cases) {
        const auto split = LevelWinFeatureGrants::SplitPassTokens(c.previous, c.amount, c.previousStage, 3, 100);
        EXPECT_EQ(split.tokens, c.tokens) << c.name;
        EXPECT_EQ(split.added, c.added) << c.name;
        EXPECT_EQ(split.rest, c.rest) << c.name;
    }
    // The bank holds (max coin div 150) x 10 + 10 tokens.
    EXPECT_EQ(LevelWinFeatureGrants::BankLimit(3000), 210);
    EXPECT_EQ(LevelWinFeatureGrants::BankAfter(0, 2, 3000), 2);
    // 209 + 3 would be 212 and is held at the limit of 210; below, 5 - 10 stops at 0, so a
    // negative amount cannot overdraw the bank.
    EXPECT_EQ(LevelWinFeatureGrants::BankAfter(209, 3, 3000), 210);
    EXPECT_EQ(LevelWinFeatureGrants::BankAfter(5, -10, 3000), 0);
    EXPECT_EQ(LevelWinFeatureGrants::BankCoin(45, 3000), 600);
    // 45 tokens pay 600, which fits 150 coins for each full ten; at that rate 210 would pay 3150,
    // but the payout stops at the maximum of 3000.
    EXPECT_EQ(LevelWinFeatureGrants::BankCoin(210, 3000), 3000);
    EXPECT_TRUE(LevelWinFeatureGrants::IsBankCoinMilestone(600));
    EXPECT_FALSE(LevelWinFeatureGrants::IsBankCoinMilestone(750));
}

// The forced popups a won level marks for the next home visit, by the next level.
class LevelWinForcedPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        GameData::Install(GameData::CreateGameData());
        TempData::IsNightmareLevel = false;
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The grants that mark forced popups; the boot registers them with the others.
        LevelWinGrants::RegisterGameplayGrants();
        RegisterNotificationLevelWinGrants();
        RegisterWinStreakLevelWinGrants();
    }
    void TearDown() override {
        // This runs after every test, including those that never added these keys. The test
        // lambdas capture a local vector by reference, so none may stay registered for a later
        // win.
        for (const char* key : {"test.late", "test.throws", "test.early"}) LevelWinGrants::All().Remove(key);
        UnregisterWinStreakLevelWinGrants();
        UnregisterNotificationLevelWinGrants();
        LevelWinGrants::UnregisterGameplayGrants();
        TempData::IsNightmareLevel = false;
        GameData::Install(nullptr);
        engine.reset();
    }
    // Puts the data in the state just after a win, with the level already advanced and the manager
    // still on the one before, then runs only the grants. Old marks are cleared first, so one
    // fixture can ask about many levels.
    std::vector<Feature> ForcedAfterWinningInto(int32_t next) {
        GameData& data = *GameData::Instance();
        for (Feature f : kWatched) data.ClearForced(f);
        data.level = next;
        manager->currentLevel = next - 1;
        manager->GrantLevelWinFeatures();
        std::vector<Feature> out;
        for (Feature f : kWatched)
            if (data.HasForced(f)) out.push_back(f);
        return out;
    }

    // Results come back in this order, and a popup missing from the list is neither cleared nor
    // reported.
    static constexpr Feature kWatched[] = {Feature::Ratings,     Feature::SpecialDeal,   Feature::DailyReward,
                                           Feature::KeyCollection, Feature::MasterPass, Feature::ChainOffer,
                                           Feature::WinStreak};
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    GameManager* manager = nullptr;
};

TEST_F(LevelWinForcedPopupTest, EachMilestoneLevelMarksItsPopup) {
    WinStreakManager::Instance()->levelStartEnableWinStreak = 30;
    const int32_t specialDeal = CV_Data::GetIntData("specialdeal_lv_show") + 1;
    // With the daily reward switched off in the configuration, level 10 must mark nothing.
    const std::vector<Feature> daily =
        Configs::ENABLE_DAILY_REWARD() ? std::vector<Feature>{Feature::DailyReward} : std::vector<Feature>{};
    struct Case {
        int32_t next;
        std::vector<Feature> forced;
    };
    const std::vector<Case> cases{
        {4, {}},
        {5, {Feature::Ratings}},
        {10, daily},
        {15, {Feature::KeyCollection}},
        {20, {Feature::MasterPass}},
        {25, {Feature::ChainOffer}},
        {30, {Feature::WinStreak}},
        {31, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ForcedAfterWinningInto(c.next), c.forced) << "next level " << c.next;
    // The special deal's own level (whatever else that level marks).
    const std::vector<Feature> atDeal = ForcedAfterWinningInto(specialDeal);
    // Searches instead of comparing the whole list, because the configured level may coincide with
    // another milestone.
    EXPECT_NE(std::find(atDeal.begin(), atDeal.end(), Feature::SpecialDeal), atDeal.end()) << specialDeal;
    EXPECT_EQ(ForcedAfterWinningInto(specialDeal + 1), std::vector<Feature>{}) << "only at that level";
}

TEST_F(LevelWinForcedPopupTest, GrantsRunInTheirOrderAndAFeatureNotRegisteredGrantsNothing) {
    WinStreakManager::Instance()->levelStartEnableWinStreak = 30;
    UnregisterWinStreakLevelWinGrants();
    EXPECT_EQ(ForcedAfterWinningInto(30), std::vector<Feature>{}) << "the win streak registered nothing";

    // Registered after the others but ordered between them; one that throws keeps none back.
    std::vector<std::string> ran;
    // Added in the order late, throws, early, the reverse of the expected run, so only the order
    // number can produce the sequence checked below.
    LevelWinGrants::All().Add("test.late", [&](GameManager&) { ran.push_back("late"); },
                              LevelWinGrants::PiggyBank + 1);
    LevelWinGrants::All().Add("test.throws", [&](GameManager&) {
        ran.push_back("throws");
        throw std::runtime_error("boom");
    }, LevelWinGrants::JoinEvents + 1);
    LevelWinGrants::All().Add("test.early", [&](GameManager&) { ran.push_back("early"); }, 0);
    RegisterWinStreakLevelWinGrants();
    EXPECT_EQ(ForcedAfterWinningInto(30), std::vector<Feature>{Feature::WinStreak});
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "throws", "late"}));
    EXPECT_TRUE(log->Contains("[GameManager] test.throws failed: boom"));
}

TEST_F(LevelWinForcedPopupTest, ALeaderboardWinGrantsNothing) {
    GameData& data = *GameData::Instance();
    // Winning 14 would normally lead into 15, the level that marks KeyCollection, so the missing
    // mark shows that the grants were held back.
    data.level = 14;
    manager->currentLevel = 14;
    TempData::IsNightmareLevel = true;
    manager->WinLevel();
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_EQ(data.level, 14) << "a leaderboard level does not advance the order";
    EXPECT_FALSE(data.HasForced(Feature::KeyCollection));
}

}  // namespace
