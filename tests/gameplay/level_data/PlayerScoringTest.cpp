/*
 * Checks how a player's record turns into a score, a difficulty type and, from that, the box
 * thresholds and phase plan of a level. UserScoringData keeps four-entry windows of losses,
 * retries, revives and boosters; LevelRuviInfoConfig reads them together with the GameData record
 * to compute the score, then picks the Easy, Medium or Hard sheet by it. Both records are static
 * instances, so tests set the player's level and counts first and call the scoring code
 * afterwards. Many checks also read the captured log, whose wording is therefore part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/DifficultyConfigByRetryTime.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/UserScoringData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using D = PhaseDiffcult;
using Window = std::vector<int32_t>;

// Gives each test a fresh engine with its own data folder, a level-1 player without coins and
// empty scoring windows. In a window, entries 0 to 2 are the last three finished levels, oldest
// first, and entry 3 is the level being played.
class PlayerScoringTest : public ::testing::Test {
  protected:
    // The order matters: the engine comes first because scoring data is saved in its store, and
    // InitValue works on the instance installed just before it.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto data = GameData::CreateGameData();
        data->coin = 0;
        data->level = 1;
        GameData::Install(std::move(data));
        UserScoringData::Install(UserScoringData::CreateUserScoringData());
        Scoring().InitValue();
    }
    // Clears the static instances while the engine and its store still exist, and keeps them from
    // reaching the next test.
    void TearDown() override {
        UserScoringData::Install(nullptr);
        GameData::Install(nullptr);
    }
    // Looks the instance up on each call. Tests replace it through Install or Load, so a reference
    // held across such a call could be left dangling.
    static UserScoringData& Scoring() { return *UserScoringData::Instance(); }
    static GameData& Player() { return *GameData::Instance(); }
    // Replaces the whole booster list, so nothing from an earlier case remains.
    static void SetBoosters(int32_t addSlot, int32_t magicBox, int32_t clean) {
        Player().boosters = {{BoosterType::AddSlot, addSlot},
                             {BoosterType::MagicBox, magicBox},
                             {BoosterType::Clean, clean},
                             {BoosterType::PaintBrush, 50}};  // not part of the score
    }
    // The fallback text is not JSON, so comparing with ToJson() fails when nothing was ever saved.
    std::string Stored() { return engine->Store()->GetString(UserScoringData::Key, "<none>"); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Built with the fixture, before SetUp runs, so messages logged during SetUp are captured as
    // well.
    platform::ScopedLogCapture log;
};

// ---- the final score ----

TEST_F(PlayerScoringTest, FinalScoreOfWorkedCases) {
    struct Case {
        const char* name;
        int32_t level, coin;
        int32_t addSlot, magicBox, clean;
        Window lose, retry, revive, booster;
        float resource, skill, consumption, final;
        LevelType type;
    };
    // No losses, retries, revives or boosters in any entry.
    const Window z{0, 0, 0, 0};
    // The final score is the sum of the three parts, since no purchase is active and the base
    // weight is 1. The win-rate part of the skill fits 3w - w*w in every row: 1 gives 2, 0.5 gives
    // 1.25, and 0.33 gives 0.99 - 0.1089 = 0.8811. The 9s in entry 3 of "struggling" stand for the
    // unfinished level and must not change anything.
    const Case cases[] = {
        // Level 1 skips every loss entry: win rate 0, skill 0 + 1; consumption 4 + 1 clamped to 4.5.
        {"new player", 1, 0, 0, 0, 0, z, z, z, z, 0, 1, 4.5f, 5.5f, LevelType::Easy},
        // Resource 600/300 + 0.5*2 + 0.4*5 + 0.8*1 = 5.8, unbounded; win rate 1 -> 2 + 1.
        {"rich clean player", 10, 600, 2, 5, 1, z, z, z, z, 5.8f, 3, 4.5f, 13.3f, LevelType::Hard},
        // Losses 1,1,1: terms 0.5 each, win rate 0.5 -> 1.25; retries 4 -> 0.25; one revive -> 3,
        // two boosters -> 0.5.
        {"struggling",
         10,
         0,
         0,
         0,
         0,
         {1, 1, 1, 9},
         {1, 2, 1, 9},
         {0, 1, 0, 9},
         {1, 0, 1, 9},
         0,
         1.5f,
         3.5f,
         5.0f,
         LevelType::Easy},
        // Level 2 sees only entry 2: win rate 0.33 -> 0.8811; coins 1800 -> 6.
        {"level two", 2, 1800, 0, 0, 0, z, z, z, z, 6, 1.8811f, 4.5f, 12.3811f, LevelType::Hard},
    };
    for (const Case& c : cases) {
        Player().level = c.level;
        Player().coin = c.coin;
        SetBoosters(c.addSlot, c.magicBox, c.clean);
        Scoring().totalLoseCountList = c.lose;
        Scoring().totalLevelRetryCountList = c.retry;
        Scoring().totalReviveCountList = c.revive;
        Scoring().totalBoosterUsedCountList = c.booster;
        EXPECT_NEAR(LevelRuviInfoConfig::CaculationResource(), c.resource, 1e-4) << c.name;
        EXPECT_NEAR(LevelRuviInfoConfig::CaculationSkill(), c.skill, 1e-4) << c.name;
        EXPECT_NEAR(LevelRuviInfoConfig::CaculationConsumption(), c.consumption, 1e-4) << c.name;
        // Takes no arguments and works the three parts out again from the same records, so the
        // records must not change between these checks.
        const float final = LevelRuviInfoConfig::CaculationFinalScore();
        EXPECT_NEAR(final, c.final, 1e-4) << c.name;
        EXPECT_EQ(LevelRuviInfoConfig::GetLevelType(final), c.type) << c.name;
    }
    // These lines come from the first case, where 0 + 1 + 4.5 gives the base score 5.5.
    EXPECT_TRUE(log->Contains("(User Scoring) Resource: 0, Skill: 1, Consumption: 4.5"));
    EXPECT_TRUE(log->Contains("(User Scoring) Base Score: 5.5, Iap Privilege: 0, Weight1: 1, Weight2: 0"));
    EXPECT_TRUE(log->Contains("(User Scoring)  Iap Privilege: 0- Start Level: 0 - End Level: 0"));
}

TEST_F(PlayerScoringTest, ReviveAndBoosterScoresUseWholeQuotientsAndClamp) {
    struct Case {
        int32_t revives, boosters;
        float consumption;
    };
    // Revive scores 4, 3, 1, 1, 0 for 0 .. 4 revives; booster scores 1, 0.5, 0.25.
    const Case cases[] = {{0, 0, 4.5f}, {1, 0, 4},    {2, 0, 2},     {3, 0, 2},
                          {4, 0, 1},    {4, 2, 0.5f}, {1, 4, 3.25f}, {9, 9, 1.0f / 9}};
    for (const Case& c : cases) {
        // The two counts sit in different finished entries, which shows that the sum over entries
        // 0 to 2 counts and not one fixed entry.
        Scoring().totalReviveCountList = {c.revives, 0, 0, 7};  // entry 3 never counts
        Scoring().totalBoosterUsedCountList = {0, c.boosters, 0, 7};
        EXPECT_NEAR(LevelRuviInfoConfig::CaculationConsumption(), c.consumption, 1e-5)
            << c.revives << " revives, " << c.boosters << " boosters";
    }
}

TEST_F(PlayerScoringTest, WinRateSkipsEarlyLevelsAndRoundsHalvesToEven) {
    struct Case {
        int32_t level;
        Window lose;
        float winRate;
    };
    // Each finished level adds 1 / (losses + 1); the sum is divided by 3 and rounded to whole
    // percent. The divisor stays 3 even when early levels have fewer finished entries: level 2
    // counts entry 2 only, level 3 entries 1 and 2, and from level 4 on all three count. That is
    // why a level-2 player without losses gets 1/3, or 0.33.
    const Case cases[] = {
        {1, {0, 0, 0, 0}, 0},
        {2, {0, 0, 0, 0}, 0.33f},  // the most a level-2 player reaches
        {3, {5, 0, 1, 0}, 0.5f},   // entry 0 skipped: (1 + 0.5) / 3
        {4, {0, 0, 0, 5}, 1},
        {10, {1, 3, 0, 0}, 0.58f},  // 1.75 / 3 = 58.33 %
        // 1 + 1/4 + 1/40 = 1.275, exactly 42.5 %: to the even 42, not 43.
        {10, {0, 3, 39, 0}, 0.42f},
    };
    for (const Case& c : cases) {
        Player().level = c.level;
        Scoring().totalLoseCountList = c.lose;
        EXPECT_FLOAT_EQ(Scoring().GetWinRate(), c.winRate) << "level " << c.level;
    }
    EXPECT_TRUE(log->Contains("(User Scoring) Lose_1: 3 - Winrate_1: 0.25"));
    // A skipped entry is logged with a rate of 0, although no losses would otherwise give 1.
    EXPECT_TRUE(log->Contains("(User Scoring) Lose_0: 0 - Winrate_0: 0"));
}

TEST_F(PlayerScoringTest, LevelTypeBounds) {
    struct Case {
        float score;
        LevelType type;
    };
    // Medium includes both of its bounds, 6 and 9. A score below zero is still Easy.
    const Case cases[] = {{5.99f, LevelType::Easy},
                          {6.0f, LevelType::Medium},
                          {9.0f, LevelType::Medium},
                          {9.01f, LevelType::Hard},
                          {-2.0f, LevelType::Easy}};
    for (const Case& c : cases) EXPECT_EQ(LevelRuviInfoConfig::GetLevelType(c.score), c.type) << c.score;
    EXPECT_TRUE(log->Contains("(User Scoring) Final Score: 5.99"));
    EXPECT_STREQ(LevelTypeName(LevelType::Medium), "Medium");
}

TEST_F(PlayerScoringTest, PurchasePrivilegeWeightsAndWindow) {
    Player().level = 20;
    // A first purchase opens a window of ten levels that includes the current one, 20 to 29, and
    // is saved at once.
    Scoring().SetIapPrivilege(4.99f);
    EXPECT_EQ(Scoring().StartLevelIap(), 20);
    EXPECT_EQ(Scoring().EndLevelIap(), 29);
    EXPECT_TRUE(log->Contains("(User Scoring) Buy IAP - First - Iap Privilege: 4.99"));
    EXPECT_TRUE(log->Contains("(User Scoring) Start Level IAP: 20 - End Level Iap: 29"));
    EXPECT_EQ(Stored(), Scoring().ToJson());

    struct Case {
        int32_t level;
        float w1, w2;
    };
    // The weights follow the distance from the start of the window, not the level number itself.
    // Level 24 is 4 past the start and gives 0.25 and 0.15; level 27 is 7 past it and is back at
    // the values of level 20.
    const Case cases[] = {{20, 0.85f, 0.1f},  {21, 0.25f, 0.2f},  {22, 0.25f, 0.2f},
                          {23, 0.25f, 0.2f},  {24, 0.25f, 0.15f}, {25, 0.5f, 0.15f},
                          {26, 0.75f, 0.15f}, {27, 0.85f, 0.1f},  {28, 0.85f, 0.1f}};
    for (const Case& c : cases) {
        Player().level = c.level;
        // Both weights are output parameters. They are reset for each case, so a call that left
        // them unwritten would show up as 0.
        float w1 = 0, w2 = 0;
        LevelRuviInfoConfig::CaculationWeight(Scoring().IapPrivilege(), w1, w2);
        EXPECT_FLOAT_EQ(w1, c.w1) << "level " << c.level;
        EXPECT_FLOAT_EQ(w2, c.w2) << "level " << c.level;
    }
    float w1 = 0, w2 = 0;
    // Without a privilege the window plays no part: the base score counts in full and the purchase
    // adds nothing.
    LevelRuviInfoConfig::CaculationWeight(0, w1, w2);
    EXPECT_EQ(w1, 1);
    EXPECT_EQ(w2, 0);

    // Winning level 28 (now on 29) keeps it; winning 29 (now on 30) closes it.
    Player().level = 29;
    // The window closes only once the player's level is greater than its end, so 29 still counts
    // as inside.
    Scoring().CheckNewLevel();
    EXPECT_EQ(Scoring().EndLevelIap(), 29);
    Player().level = 30;
    Scoring().CheckNewLevel();
    EXPECT_EQ(Scoring().IapPrivilege(), 0);
    EXPECT_EQ(Scoring().StartLevelIap(), 0);
    EXPECT_EQ(Scoring().EndLevelIap(), 0);
}

TEST_F(PlayerScoringTest, SecondPurchaseTopsUpAtTheSameLevelAndExtendsFromThePreviousEnd) {
    Player().level = 20;
    Scoring().SetIapPrivilege(4.99f);
    Scoring().SetIapPrivilege(2.0f);
    // At the level of the first purchase the amounts add up, 4.99 + 2.0. The sum is a float, hence
    // the tolerance.
    EXPECT_NEAR(Scoring().IapPrivilege(), 6.99f, 1e-5);
    EXPECT_TRUE(log->Contains("(User Scoring) Buy IAP - Continue - Iap Privilege: "));
    EXPECT_EQ(Scoring().EndLevelIap(), 20 + 29 + 9);
    Player().level = 22;
    Scoring().SetIapPrivilege(1.0f);
    // At a later level the new amount replaces the old total instead of adding to it, and that
    // level becomes the start.
    EXPECT_EQ(Scoring().IapPrivilege(), 1.0f);
    EXPECT_EQ(Scoring().StartLevelIap(), 22);
    EXPECT_EQ(Scoring().EndLevelIap(), 22 + 58 + 9);
}

TEST_F(PlayerScoringTest, FinalScoreIsRecomputedAtANewLevelAndAfterEveryThirdRetry) {
    Player().level = 5;
    // Computes the score and remembers the level it was computed for. Further calls at the same
    // level return the stored score until three retries have been counted.
    Scoring().SaveAndLoadFinalScore();
    EXPECT_EQ(Scoring().CurrentLevelFinal(), 5);
    EXPECT_TRUE(log->Contains("(User Scoring) New Level Type: Medium"));  // win rate 1: 2 + 1 + 4.5 = 7.5
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 7.5f);
    EXPECT_EQ(Stored(), Scoring().ToJson());

    // Two retries: the stored score stays although the counts changed.
    Scoring().AddRetryCount();
    Scoring().AddRetryCount();
    // Four revives would lower the consumption part from 4.5 to 1 if the score were computed now.
    // The change makes a recomputation visible, so the unchanged 7.5 proves that the stored score
    // was used.
    Scoring().totalReviveCountList = {4, 0, 0, 0};
    Scoring().SaveAndLoadFinalScore();
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 7.5f);
    EXPECT_EQ(Scoring().retryToCaculationAgain, 2);
    // The third retry triggers the next load's recomputation: consumption 0 + 1.
    Scoring().AddRetryCount();
    Scoring().SaveAndLoadFinalScore();
    // Skill 3 + consumption 1. The three retries don't lower the skill, because they are still in
    // entry 3, which the totals leave out.
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 4.0f);
    // The recomputation sets the retry counter back, so three more retries are needed for the next
    // one.
    EXPECT_EQ(Scoring().retryToCaculationAgain, 0);
    EXPECT_TRUE(log->Contains("(User Scoring) Retry: 3"));

    // Survives a restart as stored; a new level number recomputes.
    UserScoringData::Load();
    // Load replaces the installed instance with one read from the store, so this value was really
    // saved.
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 4.0f);
    Scoring().SaveAndLoadFinalScore();
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 4.0f);
    // The retry counter is 0 here, so the new level number alone causes the recomputation.
    Player().level = 6;
    Scoring().totalReviveCountList = {0, 0, 0, 0};
    Scoring().SaveAndLoadFinalScore();
    EXPECT_EQ(Scoring().CurrentLevelFinal(), 6);
    EXPECT_FLOAT_EQ(Scoring().FinialScore(), 7.5f);
}

// ---- the windows ----

TEST_F(PlayerScoringTest, CountersFillEntryThreeAndWinsMoveTheWindows) {
    Scoring().AddRetryCount();
    Scoring().AddReviveCount();
    Scoring().AddReviveCount();
    Scoring().AddBoosterUsedCount();
    Scoring().AddLoseCount(1);
    // Every counter writes to entry 3, whichever level the player is on.
    EXPECT_EQ(Scoring().totalLevelRetryCountList, (Window{0, 0, 0, 1}));
    EXPECT_EQ(Scoring().totalReviveCountList, (Window{0, 0, 0, 2}));
    EXPECT_EQ(Scoring().totalBoosterUsedCountList, (Window{0, 0, 0, 1}));
    EXPECT_EQ(Scoring().totalLoseCountList, (Window{0, 0, 0, 1}));
    EXPECT_TRUE(log->Contains("(User Scoring) Revive: 2"));
    EXPECT_TRUE(log->Contains("(User Scoring) Booster Used: 1"));
    // Entry 3 is not finished yet: the totals read 0 to 2 only.
    EXPECT_EQ(Scoring().GetTotalReviveCount(), 0);

    // The level has to be raised before CheckNewLevel, which then moves each window one place to
    // the left and starts entry 3 at 0. For revives: {0,0,0,2} becomes {0,0,2,0}, the next revive
    // makes it {0,0,2,1}, and the second move gives {0,2,1,0}.
    Player().level = 2;
    Scoring().CheckNewLevel();
    Scoring().AddReviveCount();
    Player().level = 3;
    Scoring().CheckNewLevel();
    EXPECT_EQ(Scoring().totalReviveCountList, (Window{0, 2, 1, 0}));
    EXPECT_EQ(Scoring().totalLoseCountList, (Window{0, 1, 0, 0}));
    EXPECT_EQ(Scoring().GetTotalReviveCount(), 3);
    EXPECT_EQ(Scoring().GetTotalRetryCount(), 1);
    EXPECT_EQ(Scoring().GetTotalBoosterUsedCount(), 1);
    EXPECT_EQ(Stored(), Scoring().ToJson());
}

TEST_F(PlayerScoringTest, LossCountedInAdvanceIsUndoneAtMostOncePerAttempt) {
    struct Case {
        const char* name;
        std::vector<int32_t> adds;  // AddLoseCount calls of the level, in order
        int32_t losses;
    };
    // A +1 counts the loss when an attempt starts, and a -1 takes it back on a revive or a win.
    // Only the first -1 after a +1 has an effect. For "lost, retried, revived, won" the count goes
    // 1, 2, 1 and stays at 1, which leaves the one real loss.
    const Case cases[] = {
        {"won at once", {1, -1}, 0},
        {"lost", {1}, 1},
        {"revived then won", {1, -1, -1}, 0},
        {"revived twice then won", {1, -1, -1, -1}, 0},
        {"lost, retried, revived, won", {1, 1, -1, -1}, 1},
        {"lost twice, retried, won", {1, 1, 1, -1}, 2},
        {"undo without an attempt", {-1}, 0},
    };
    for (const Case& c : cases) {
        // A new instance per case drops both the counts and any undo still pending from the case
        // before.
        UserScoringData::Install(UserScoringData::CreateUserScoringData());
        Scoring().InitValue();
        Player().level = 10;
        for (int32_t add : c.adds) Scoring().AddLoseCount(add);
        EXPECT_EQ(Scoring().totalLoseCountList[3], c.losses) << c.name;
        Player().level = 11;
        // Moves the count into entry 2, where the win rate reads it. A count of -1 there would
        // make 1 / (losses + 1) a division by zero, which the checks below would show as a value
        // that is not finite.
        Scoring().CheckNewLevel();
        const float winRate = Scoring().GetWinRate();
        EXPECT_TRUE(std::isfinite(winRate)) << c.name;
        EXPECT_GE(winRate, 0.0f) << c.name;
        EXPECT_LE(winRate, 1.0f) << c.name;
    }
    // The next level's entry is never touched by an undo left over from the finished one.
    Scoring().AddLoseCount(-1);
    EXPECT_EQ(Scoring().totalLoseCountList, (Window{0, 0, 0, 0}));
}

TEST_F(PlayerScoringTest, NegativeStoredLossesAreMendedAtStartUp) {
    // What the double undo stored before: -1 in a finished entry.
    engine->Store()->SetString(
        UserScoringData::Key,
        R"({"totalLevelRetryCountList":[0,0,0,0],"totalLoseCountList":[0,-1,2,-3],"totalReviveCountList":[0,0,0,0],)"
        R"("totalBoosterUsedCountList":[0,0,0,0]})");
    UserScoringData::Load();
    // From level 4 on the win rate reads all three finished entries, so the -1 in entry 1 is
    // really used.
    Player().level = 10;
    EXPECT_TRUE(std::isfinite(Scoring().GetWinRate()));  // read as no loss even before mending
    Scoring().InitValue();
    // Negative entries become 0, the unfinished one included, while the valid 2 is kept. The
    // mended lists are saved as well.
    EXPECT_EQ(Scoring().totalLoseCountList, (Window{0, 0, 2, 0}));
    EXPECT_EQ(Stored(), Scoring().ToJson());
}

// ---- the sheets ----

class ScoringSheetTest : public PlayerScoringTest {
  protected:
    // Builds a small sheet in code. A threshold row holds a name, a level id and three thresholds;
    // a phase row holds a name, a level id and six phase sizes; a difficulty row holds a name and
    // the lists p1 to p7. The Hard lists of thresholds and phases stay empty on purpose, to test
    // the fallback.
    LevelRuviInfoConfig& Sheet() {
        auto* config = platform::ScriptableObject::CreateInstance<LevelRuviInfoConfig>();
        config->boxSpawnThresholdsInfosEasy = {{"e7", 7, 50, 30, 10}};
        config->boxSpawnThresholdsInfosMedium = {{"m7", 7, 30, 30, 30}, {"m8", 8, 50, 40, 30}};
        config->boxSpawnThresholdsInfosHard = {};
        PhaseDiffcultInfoConfig easy{"easy",       {D::VeryEasy, D::EasyA},
                                     {D::EasyA},   {D::EasyB},
                                     {D::MediumA}, {D::MediumB},
                                     {D::Hard},    {D::VeryHard}};
        PhaseDiffcultInfoConfig medium{"medium", {D::MediumA}, {D::MediumB}, {}, {}, {}, {}, {}};
        PhaseDiffcultInfoConfig hard{"hard", {D::Hard}, {D::VeryHard}, {}, {}, {}, {}, {}};
        // The position decides the type: Easy, Medium, then Hard.
        config->phaseDiffcultInfoConfigs = {easy, medium, hard};
        config->phaseInfosEasy = {{"e7", 7, 10, 0, 8, 0, 0, 0}, {"e9", 9, 1, 1, 1, 1, 1, 1}};
        config->phaseInfosMedium = {{"m7", 7, 12, 12, 0, 0, 0, 0}};
        // Lookups use maps built from the lists, so this has to run after the lists are filled and
        // again after each change to them.
        config->OnMapValue();
        return *config;
    }
};

TEST_F(ScoringSheetTest, GetArrayAddsTheRestClamped) {
    struct Case {
        Window in, out;
    };
    // The fourth value is 100 minus the sum, held between 0 and 100: 90 gives 10, 120 gives 0 and
    // -120 gives 100. The three given values pass through unchanged, even negative ones.
    const Case cases[] = {{{30, 30, 30}, {30, 30, 30, 10}},
                          {{50, 40, 30}, {50, 40, 30, 0}},
                          {{0, 0, 0}, {0, 0, 0, 100}},
                          {{-50, -40, -30}, {-50, -40, -30, 100}}};
    for (const Case& c : cases) EXPECT_EQ(LevelRuviInfoConfig::GetArray(c.in), c.out);
    EXPECT_TRUE(log->Contains("(User Scoring) Thresholds 4: 10"));
}

TEST_F(ScoringSheetTest, ThresholdsComeFromTheSheetOfThePlayersType) {
    LevelRuviInfoConfig& sheet = Sheet();
    const Window base{20, 40, 15, 25};
    struct Case {
        const char* name;
        float finalScore;
        int32_t levelId;
        Window out;
        bool fromSheet;
    };
    // The score picks the sheet and the level id the row in it. When the sheet has no such row,
    // the caller's own thresholds come back unchanged; no other type's sheet is tried, although
    // Easy and Medium both list level 7.
    const Case cases[] = {
        {"easy sheet", 5.5f, 7, {50, 30, 10, 10}, true},
        {"medium sheet", 7.0f, 7, {30, 30, 30, 10}, true},
        {"medium sheet, over 100", 9.0f, 8, {50, 40, 30, 0}, true},
        {"easy sheet lacks it", 5.0f, 8, base, false},
        {"hard sheet is empty", 9.5f, 7, base, false},
    };
    for (const Case& c : cases) {
        Scoring().finalScore = c.finalScore;
        // Starts with the opposite of the expected answer, so a call that leaves the flag
        // unwritten fails.
        bool fromSheet = !c.fromSheet;
        EXPECT_EQ(sheet.GetBoxSpawnThresholdsInfoFinal(c.levelId, base, fromSheet), c.out) << c.name;
        EXPECT_EQ(fromSheet, c.fromSheet) << c.name;
    }
    EXPECT_TRUE(log->Contains("(User Scoring) Box Spawn Thresholds: Medium"));
    EXPECT_TRUE(log->Contains("(User Scoring) Box Spawn ID: 8"));
    EXPECT_TRUE(log->Contains("(User Scoring)============ Level ID Not Found: 7- Box Spawn use base: 7"));
}

TEST_F(ScoringSheetTest, PhaseArrayKeepsListedPhasesAndTheRest) {
    struct Case {
        PhaseInfoConfig config;
        int32_t total;
        Window phases;
    };
    // Zero sizes are dropped and what is left of the total becomes a last phase, but only if it is
    // positive. With 30, 30 - 18 adds 12; with 18 nothing is left; with 12 the rest is negative
    // and the planned phases stay as they are. In the row with -4 the sum is 14, so the rest is
    // 16.
    const Case cases[] = {
        {{"", 1, 10, 0, 8, 0, 0, 0}, 30, {10, 8, 12}},
        {{"", 1, 10, 0, 8, 0, 0, 0}, 18, {10, 8}},
        {{"", 1, 10, 0, 8, 0, 0, 0}, 12, {10, 8}},  // more planned than the level has
        // A negative value is no phase but still counts in the sum the rest is taken from.
        {{"", 1, 10, -4, 8, 0, 0, 0}, 30, {10, 8, 16}},
        {{"", 1, 0, 0, 0, 0, 0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config.GetPhaseArray(c.total), c.phases) << c.total;
        EXPECT_EQ(c.config.GetPhaseCount(c.total), static_cast<int32_t>(c.phases.size()));
    }
}

TEST_F(ScoringSheetTest, PhasePlanTakesTheDifficultiesOfEachPhaseNumber) {
    LevelRuviInfoConfig& sheet = Sheet();
    Scoring().finalScore = 5.5f;  // Easy
    // Row e7 lists 10, 0 and 8, and the level holds 30, which leaves 12 for a third phase. Phase
    // ids count the phases that remain after the zero is dropped, not the columns of the row.
    std::vector<PhaseInfo> phases = sheet.GetPhaseInfoFinal(7, 30);
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0].PhaseId, 0);
    EXPECT_EQ(phases[0].RuviCount, 10);
    EXPECT_EQ(phases[0].Difficults, (std::vector<D>{D::VeryEasy, D::EasyA}));
    EXPECT_EQ(phases[1].RuviCount, 8);
    EXPECT_EQ(phases[1].Difficults, (std::vector<D>{D::EasyA}));  // p2 for the second phase, not p3
    EXPECT_EQ(phases[2].PhaseId, 2);
    EXPECT_EQ(phases[2].RuviCount, 12);
    EXPECT_EQ(phases[2].Difficults, (std::vector<D>{D::EasyB}));
    EXPECT_TRUE(log->Contains("(User Scoring) Phase Info: Easy"));
    EXPECT_TRUE(log->Contains("(User Scoring) Phase Info ID: 7"));

    // Seven phases at most (six listed and the rest): the seventh takes p7.
    phases = sheet.GetPhaseInfoFinal(9, 10);
    ASSERT_EQ(phases.size(), 7u);
    EXPECT_EQ(phases[5].Difficults, (std::vector<D>{D::Hard}));
    EXPECT_EQ(phases[6].RuviCount, 4);
    EXPECT_EQ(phases[6].Difficults, (std::vector<D>{D::VeryHard}));
    const PhaseDiffcultInfoConfig& easy = sheet.phaseDiffcultInfoConfigs[0];
    // Indices count from 0, so 0 to 6 mean p1 to p7; a number outside that range falls back to p1.
    EXPECT_EQ(&easy.GetPhaseDifficult(7), &easy.p1);
    EXPECT_EQ(&easy.GetPhaseDifficult(-1), &easy.p1);
    // Answers are copies: spending one plan's budget leaves the next answer whole.
    phases[0].RuviCount = 0;
    EXPECT_EQ(sheet.GetPhaseInfoFinal(9, 10)[0].RuviCount, 1);

    Scoring().finalScore = 7.0f;  // Medium
    phases = sheet.GetPhaseInfoFinal(7, 30);
    ASSERT_EQ(phases.size(), 3u);
    // An empty difficulty list does not remove the phase: Medium still gets its third phase of 30
    // - 24 = 6.
    EXPECT_EQ(phases[2].Difficults, std::vector<D>{});  // p3 of Medium is empty
    EXPECT_TRUE(sheet.GetPhaseInfoFinal(9, 30).empty());
    EXPECT_TRUE(log->Contains("(User Scoring)============ Level ID Not Found: 9- PHASE use base: 9"));
}

TEST_F(ScoringSheetTest, DataErrorsAreLoggedAndLeaveTheTemplateInForce) {
    LevelRuviInfoConfig& sheet = Sheet();
    // Mapping stops at the second row with id 3. Rows a and b are already in the map, while d is
    // never reached.
    sheet.boxSpawnThresholdsInfosEasy = {
        {"a", 3, 10, 10, 10}, {"b", 4, 20, 20, 20}, {"c", 3, 30, 30, 30}, {"d", 5, 40, 40, 10}};
    // Drops the Hard row. Easy and Medium keep their places and still work.
    sheet.phaseDiffcultInfoConfigs.resize(2);
    sheet.OnMapValue();
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Level id 3 is listed twice in boxSpawnThresholdsInfosEasy"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "phaseDiffcultInfoConfigs holds 2 entries"));

    const Window base{1, 2, 3, 4};
    Scoring().finalScore = 0;
    EXPECT_EQ(sheet.GetBoxSpawnThresholdsInfoFinal(3, base), (Window{10, 10, 10, 70}));  // the first stays
    EXPECT_EQ(sheet.GetBoxSpawnThresholdsInfoFinal(4, base), (Window{20, 20, 20, 40}));
    EXPECT_EQ(sheet.GetBoxSpawnThresholdsInfoFinal(5, base), base);  // after the duplicate: not mapped

    // Gives Hard a row for level 7, so the empty plan below comes from the missing difficulties
    // and not from a missing level.
    sheet.phaseInfosHard = {{"h7", 7, 5, 0, 0, 0, 0, 0}};
    sheet.OnMapValue();
    Scoring().finalScore = 10;  // Hard, whose difficulties are missing
    EXPECT_TRUE(sheet.GetPhaseInfoFinal(7, 30).empty());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "No phase difficulties for Hard"));
}

TEST_F(ScoringSheetTest, ShippedSheetCoversEveryShippedLevelForEachType) {
    LevelRuviInfoConfig* shipped = LevelRuviInfoConfig::Current();
    ASSERT_NE(shipped, nullptr);
    // Read after Current(), so errors logged while the sheet was loaded and mapped count too.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    ASSERT_EQ(shipped->phaseDiffcultInfoConfigs.size(), 3u);
    for (const auto* list : {&shipped->boxSpawnThresholdsInfosEasy, &shipped->boxSpawnThresholdsInfosMedium,
                             &shipped->boxSpawnThresholdsInfosHard}) {
        ASSERT_EQ(list->size(), 220u);
        for (const BoxSpawnThresholdsInfo& entry : *list) {
            EXPECT_GE(entry.t1, 1) << entry.name;
            // A sum of at most 100 means the fourth threshold is never cut to 0 from below, and
            // the four always add up to 100.
            EXPECT_LE(entry.t1 + entry.t2 + entry.t3, 100) << entry.name;
        }
    }
    // One score for each type, in the order Easy, Medium, Hard.
    for (float score : {5.5f, 7.0f, 10.0f}) {
        Scoring().finalScore = score;
        bool fromSheet = false;
        shipped->GetBoxSpawnThresholdsInfoFinal(220, {20, 40, 15, 25}, fromSheet);
        EXPECT_TRUE(fromSheet) << score;
        std::vector<PhaseInfo> phases = shipped->GetPhaseInfoFinal(1, 9);
        ASSERT_FALSE(phases.empty()) << score;
        for (const PhaseInfo& phase : phases) EXPECT_FALSE(phase.Difficults.empty()) << score;
    }
}

// ---- the scoring range ----

TEST_F(PlayerScoringTest, ScoringRangeFallsBackToTheFirstFiftyLevels) {
    struct Case {
        const char* text;
        int32_t from, to;
        const char* warning;  // nullptr: none
        const char* error;
    };
    // Blank text falls back silently. Readable JSON needs at least two values, the first not
    // greater than the second; values after the second are ignored and equal bounds are allowed.
    // Anything else gives 1 to 50 with a warning, and text that can't be parsed gives an error
    // instead of the warning.
    const Case cases[] = {
        {"", 1, 50, nullptr, nullptr},
        {"  ", 1, 50, nullptr, nullptr},
        {R"({"value":[5,30]})", 5, 30, nullptr, nullptr},
        {R"({"value":[7,7,99]})", 7, 7, nullptr, nullptr},
        {R"({"value":[5,3]})", 1, 50, "apply_score_levels khong hop le, dung fallback: {\"value\":[5,3]}",
         nullptr},
        {R"({"value":[5]})", 1, 50, "apply_score_levels khong hop le, dung fallback: {\"value\":[5]}",
         nullptr},
        {R"({"other":1})", 1, 50, "apply_score_levels khong hop le, dung fallback: {\"other\":1}", nullptr},
        {R"({"value":[5,)", 1, 50, nullptr, "Error parse json to RemoteApplyScoreLevels: {\"value\":[5,\n"},
    };
    for (const Case& c : cases) {
        // Messages are counted per case, so those of the case before must go first.
        log->Clear();
        // Neither -1 is a valid answer, which shows that both outputs are written on every path.
        int32_t from = -1, to = -1;
        LevelRuviInfoConfig::ResolveScoringOrderRange(c.text, from, to);
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
        EXPECT_EQ(log->Count(platform::LogType::Warning), c.warning ? 1 : 0) << c.text;
        if (c.warning) {
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << c.text;
        }
        EXPECT_EQ(log->Count(platform::LogType::Error), c.error ? 1 : 0) << c.text;
        if (c.error) {
            EXPECT_TRUE(log->Contains(platform::LogType::Error, c.error)) << c.text;
        }
    }
}

// ---- phase plans by retries ----

TEST_F(PlayerScoringTest, PhasePlanByRetriesTakesTheLastEntryForLaterRetries) {
    auto* config = platform::ScriptableObject::CreateInstance<DifficultyConfigByRetryTime>();
    auto plan = [](int32_t firstCount) {
        PhaseInfo a(0, firstCount);
        a.Difficults = {D::EasyA};
        PhaseInfo again(0, 99);  // a repeated phase id: the first wins
        PhaseInfo b(1, 6);
        return DifficultyConfigByRetryTime::ConfigInfo{{a, again, b}};
    };
    // Each entry pairs a level id with its plans, one per retry count. Id 12 appears twice and
    // only its first entry is used, so the size 8 never shows up. Id 13 exists but has no plans.
    config->configInfos = {{"12", {plan(3), plan(4), plan(5)}}, {"12", {plan(8)}}, {"13", {}}};
    struct Case {
        int32_t retries;
        int32_t firstCount;
    };
    // The retry count is held within the list: 7 uses the last plan, index 2, and -2 uses the
    // first.
    for (const Case& c : {Case{0, 3}, Case{1, 4}, Case{2, 5}, Case{7, 5}, Case{-2, 3}}) {
        auto phases = config->GetPhaseInfoByRetryTimes(c.retries, "12");
        ASSERT_EQ(phases.size(), 2u) << c.retries;
        EXPECT_EQ(phases.at(0).RuviCount, c.firstCount) << c.retries;
        EXPECT_EQ(phases.at(0).Difficults, std::vector<D>{D::EasyA});
        EXPECT_EQ(phases.at(1).RuviCount, 6);
    }
    // Checked before the next call, which logs an error for the unknown id.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_TRUE(config->GetPhaseInfoByRetryTimes(0, "99").empty());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Khong ton tai data config cho level id: 99"));
    // An entry without plans gives an empty result instead of reading past the end of its list.
    EXPECT_TRUE(config->GetPhaseInfoByRetryTimes(3, "13").empty());
}

}  // namespace
