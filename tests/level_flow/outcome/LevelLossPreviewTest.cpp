/*
 * Works out what a player would lose by leaving a level, then draws it on a panel, and checks both
 * halves. The first tests hand prepared inputs to the evaluation and compare whole results, then
 * let it read the running game through process-wide flags, the installed record and the game
 * manager. The panel tests build the panel on a bare canvas and call its setters in turn, reading
 * back which containers are active, their texts and the spacing. The test on live state puts the
 * flags and the record back itself, because it has no fixture to do so.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "level_flow/outcome/LevelLossPreview.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using Inputs = LevelLossPreview::Inputs;
using Loss = LevelLossPreview;

// The expected values are, in order: heart lost, keys, pickaxes, win streak dropped, assist bonus
// lost, chest-drop streak. Fields a row leaves out keep their defaults, so a row without `.played`
// is an attempt that has not begun.
TEST(LevelLossPreviewTest, EvaluateTable) {
    struct Case {
        const char* name;
        Inputs in;
        Loss expected;
    };
    // Most rows are a played attempt with a win streak of 4 that a loss drops to 2.
    const std::vector<Case> cases{
        {"played: heart and win streak",
         {.played = true, .winStreakLevel = 4, .winStreakCheckpointOnLoss = 2},
         Loss(true, 0, 0, true, false, 0)},
        {"keys, pickaxes and chest drop",
         {.played = true,
          .keys = 3,
          .pickaxes = 2,
          .winStreakLevel = 4,
          .winStreakCheckpointOnLoss = 2,
          .chestDropWinStreakAtRisk = 5},
         Loss(true, 3, 2, true, false, 5)},
        {"unlimited hearts: no heart",
         {.played = true, .unlimitedHearts = true, .winStreakLevel = 4, .winStreakCheckpointOnLoss = 2},
         Loss(false, 0, 0, true, false, 0)},
        {"event completed: no win streak",
         {.played = true,
          .winStreakEventCompleted = true,
          .winStreakLevel = 4,
          .winStreakCheckpointOnLoss = 2},
         Loss(true, 0, 0, false, false, 0)},
        {"at the maximum: no win streak",
         {.played = true, .winStreakAtMax = true, .winStreakLevel = 4, .winStreakCheckpointOnLoss = 2},
         Loss(true, 0, 0, false, false, 0)},
        {"checkpoint equals the streak: nothing to drop",
         {.played = true, .winStreakLevel = 4, .winStreakCheckpointOnLoss = 4},
         Loss(true, 0, 0, false, false, 0)},
        {"not played: only the assist bonus counts",
         {.keys = 3,
          .winStreakLevel = 4,
          .chestDropWinStreakAtRisk = 5,
          .streakAssistExists = true,
          .streakAssistEnabled = true,
          .streakAssistLevel = 1},
         Loss(false, 0, 0, false, true, 0)},
        {"not played, no assist: nothing", {.keys = 3, .winStreakLevel = 4}, Loss()},
        {"assist switched off",
         {.played = true, .streakAssistExists = true, .streakAssistLevel = 2},
         Loss(true, 0, 0, false, false, 0)},
        {"assist at level 0",
         {.played = true, .streakAssistExists = true, .streakAssistEnabled = true},
         Loss(true, 0, 0, false, false, 0)},
        {"nightmare: nothing at all",
         {.nightmareLevel = true,
          .played = true,
          .keys = 3,
          .winStreakLevel = 4,
          .streakAssistExists = true,
          .streakAssistEnabled = true,
          .streakAssistLevel = 1},
         Loss()},
        {"negative counts are none",
         {.played = true,
          .unlimitedHearts = true,
          .keys = -2,
          .pickaxes = -1,
          .chestDropWinStreakAtRisk = -3},
         Loss()},
    };
    // Whole results are compared, so a row also fails when a value it is not about changes. The
    // row's name tells which one failed.
    for (const auto& c : cases) EXPECT_EQ(Loss::Evaluate(c.in), c.expected) << c.name;
}

// Keys, pickaxes and the win streak are collectibles, while the heart, the assist bonus and the
// chest-drop streak are not. HasAny covers them too.
TEST(LevelLossPreviewTest, DerivedQuestions) {
    EXPECT_FALSE(Loss().HasAny());
    EXPECT_TRUE(Loss(false, 0, 1, false, false, 0).HasCollectibles());
    EXPECT_TRUE(Loss(false, 0, 0, true, false, 0).HasCollectibles());
    // Heart, assist bonus and a chest-drop streak of 3 together still give no collectibles.
    EXPECT_FALSE(Loss(true, 0, 0, false, true, 3).HasCollectibles());
    EXPECT_TRUE(Loss(false, 0, 0, false, false, 1).HasChestDropStreak());
    EXPECT_TRUE(Loss(false, 0, 0, false, false, 1).HasAny());
    EXPECT_TRUE(Loss(false, 0, 0, false, true, 0).HasAny());
}

// The overload without arguments gathers its inputs from the running game. The three checks change
// one flag at a time on the same scene, so their order matters.
TEST(LevelLossPreviewTest, EvaluateReadsTheRunningLevel) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    platform::Engine engine(options);
    GameData::Install(GameData::CreateGameData());
    auto* gm = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Comes back as the key count of 2 in the second check; the fresh record adds no win streak
    // and no chest-drop streak.
    gm->currentKeyCollected = 2;

    TempData::IsGameplayClicked = false;
    EXPECT_FALSE(Loss::Evaluate().HasAny()) << "before the first tap nothing is at stake";
    TempData::IsGameplayClicked = true;
    EXPECT_EQ(Loss::Evaluate(), Loss(true, 2, 0, false, false, 0));
    // The tap flag is still set here, so the empty result comes from the nightmare flag alone.
    TempData::IsNightmareLevel = true;
    EXPECT_EQ(Loss::Evaluate(), Loss());

    // These are process-wide, so a value left behind would reach the next test that evaluates a
    // loss.
    TempData::IsGameplayClicked = false;
    TempData::IsNightmareLevel = false;
    GameData::Install(nullptr);
}

// ------------------------------------------------------------------ the panel

class ResourceLostPanelTest : public ::testing::Test {
  protected:
    // Being the first member, it is in place before SetUp runs and is destroyed after the engine.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::GameObject* root = UiTemplate::Child(*platform::GameObject::Create("Canvas"), "PanelLoss");
        panel = ResourceLostPanel::BuildOn(*root);
    }
    // A null reference counts as not shown, so a part that was not built fails the positive checks
    // but passes the negative ones.
    static bool Shown(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeSelf();
    }
    float Spacing() const { return panel->resourceLayoutGroup->spacing(); }

    // Declared before the engine, so the directory outlives the engine that was given its path.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Borrowed: the panel is a component of an object in the engine's scene.
    ResourceLostPanel* panel = nullptr;
};

// Up to two kinds keep the full default. From three on, the default is divided by the number of
// gaps: 92 / 2 = 46 for three kinds and 92 / 3, about 30.67, for four.
TEST_F(ResourceLostPanelTest, SpacingSharesTheDefaultFromThreeKinds) {
    const std::vector<std::pair<int32_t, float>> cases{
        {0, 92.f}, {1, 92.f}, {2, 92.f}, {3, 46.f}, {4, 92.f / 3.f}};
    for (const auto& [count, spacing] : cases)
        EXPECT_FLOAT_EQ(ResourceLostPanel::SpacingFor(92.f, count), spacing) << count;

    panel->SetCollectible(3);
    panel->SetPickaxes(2);
    EXPECT_EQ(panel->ResourceCount(), 2);
    EXPECT_FLOAT_EQ(Spacing(), 92.f);
    // The third kind alone moves the spacing from 92 to 46, so the setter has to refresh the
    // layout itself.
    panel->SetLostWinStreak(true);
    EXPECT_EQ(panel->ResourceCount(), 3);
    EXPECT_FLOAT_EQ(Spacing(), 46.f);
    EXPECT_EQ(panel->txtKey->text(), "x3");
    EXPECT_EQ(panel->txtPickaxes->text(), "x2");
    EXPECT_TRUE(Shown(panel->collectibleContainer) && Shown(panel->keyCollect) &&
                Shown(panel->pickaxesCollect) && Shown(panel->winStreakLost));
}

// Zero, a negative count and false add no kind. The heart, the token and the collectibles take
// each other's place on the panel.
TEST_F(ResourceLostPanelTest, EachKindShowsAloneAndNothingBelowOne) {
    panel->SetCollectible(0);
    panel->SetPickaxes(-1);
    panel->SetLostWinStreak(false);
    EXPECT_EQ(panel->ResourceCount(), 0);
    EXPECT_FALSE(Shown(panel->collectibleContainer)) << "nothing to show, nothing shown";

    panel->SetCollectible(1);
    // The heart replaces the key set just before: its container closes and the count goes back to
    // 0.
    panel->SetHeart();
    EXPECT_TRUE(Shown(panel->heartContainer));
    EXPECT_FALSE(Shown(panel->collectibleContainer));
    EXPECT_EQ(panel->ResourceCount(), 0);

    // No ResetUI comes first, so the token setter has to hide the heart itself.
    panel->SetNightmareToken(120);
    EXPECT_TRUE(Shown(panel->nightmareTokenContainer));
    EXPECT_FALSE(Shown(panel->heartContainer));
    EXPECT_EQ(panel->txtNightmareToken->text(), "x120");

    panel->ResetUI();
    panel->SetChestDropWinStreak("chest_gold", 7);
    EXPECT_TRUE(Shown(panel->chestDropWinStreakContainer));
    // This text is the bare number, without the "x" that the other amounts carry.
    EXPECT_EQ(panel->txtChestDropWinStreak->text(), "7");
    EXPECT_FALSE(Shown(panel->nightmareTokenContainer)) << "cleared by ResetUI";
}

}  // namespace
