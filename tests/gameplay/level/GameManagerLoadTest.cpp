#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "level_flow/outcome/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/record/GameData.h"

namespace {

class GameManagerLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        RuzIRE::ClearSentEvents();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameManager::loadTrace = [this](std::string_view step) { trace.emplace_back(step); };
    }
    void TearDown() override {
        GameManager::loadTrace = nullptr;
        LevelExitGate::ResetForTests();
    }
    void LoadAt(int32_t level) {
        GameData::Instance()->level = level;
        trace.clear();
        manager->LoadLevel();
    }
    std::vector<std::string> StartEvents() const {
        std::vector<std::string> out;
        for (const auto& e : RuzIRE::SentFirebaseEvents())
            if (e.rfind("start_level_", 0) == 0) out.push_back(e);
        return out;
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    std::vector<std::string> trace;
};

TEST_F(GameManagerLoadTest, LoadRunsItsStepsInOrderAndBuildsThePlayedLevel) {
    TempData::TotalRevive = 3;
    TempData::IsGameplayClicked = true;
    LoadAt(7);
    const std::vector<std::string> expected{"exit_gate",
                                            "start_hooks",
                                            "decorations",
                                            "start_event",
                                            "real_level",
                                            "analytics_start",
                                            "previous_template",
                                            "design_plan",
                                            "template",
                                            "holder_init",
                                            "random_pool",
                                            "index",
                                            "inner_layers",
                                            "counters",
                                            "waiting_area",
                                            "boxes",
                                            "keys",
                                            "zoom_limit",
                                            "intro"};
    EXPECT_EQ(trace, expected);

    auto* holder = manager->CurrentLevelHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(manager->CurrentLevel(), 7);
    EXPECT_EQ(manager->RealCurrentLevel(), TempData::GetRealLevelByOrder(7, true));
    EXPECT_EQ(manager->CurrentPlan().PrefabPath,
              "Levels/Level" + std::to_string(manager->RealCurrentLevel()));
    EXPECT_EQ(manager->InitialRuviCount(), holder->totalRuviPartCount);
    EXPECT_EQ(manager->CountRuviRemain(), holder->totalRuviPartCount);
    EXPECT_EQ(manager->maxBoxes, holder->totalRuviPartCount / 3);
    EXPECT_EQ(manager->GetTargetLevel(), &holder->transform());
    EXPECT_EQ(manager->GetTargetModel(), holder->transform().GetChild(0));
    EXPECT_NE(manager->GetAlgorithmBoxGen(), LevelPacing::Unset);
    EXPECT_EQ(TempData::TotalRevive, 0);
    EXPECT_FALSE(TempData::IsGameplayClicked);
    EXPECT_TRUE(manager->IsAnimatingStartLevel());
    EXPECT_FALSE(manager->GetAllPartInfos().empty());

    // A second load replaces the template instead of stacking another.
    platform::Ref<LevelRuviInfoHolder> first = holder;
    LoadAt(8);
    engine->RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(manager->CurrentLevelHolder(), nullptr);
    EXPECT_EQ(manager->CurrentLevel(), 8);
}

TEST_F(GameManagerLoadTest, TheIntroEndsWithInputBack) {
    LoadAt(2);
    ASSERT_TRUE(manager->IsAnimatingStartLevel()) << "the load starts the intro";
    EXPECT_FALSE(manager->CanInteractWithGame()) << "no input while the intro plays";
    engine->RunUntil([this] { return !manager->IsAnimatingStartLevel(); }, 60 * 30);
    EXPECT_FALSE(manager->IsAnimatingStartLevel());
    EXPECT_TRUE(manager->CanInteractWithGame());
}

TEST_F(GameManagerLoadTest, StartEventOnlyUpToLevelFifty) {
    for (int32_t level : {7, 50, 51, 120}) LoadAt(level);
    EXPECT_EQ(StartEvents(), (std::vector<std::string>{"start_level_007", "start_level_050"}));
}

class HoldingInterceptor : public ILevelExitInterceptor {
  public:
    bool work = true;
    bool HasWork() override { return work; }
    bool IsWaitingForUser() override { return false; }
    platform::Routine Run() override {
        co_await platform::WaitForNextFrame{};
        work = false;
    }
};

TEST_F(GameManagerLoadTest, ExitGateDefersTheWholeLoadUntilItsWorkIsDone) {
    HoldingInterceptor holding;
    LevelExitGate::Register(&holding);
    LoadAt(7);
    EXPECT_EQ(trace, std::vector<std::string>{"exit_gate"});
    EXPECT_EQ(manager->CurrentLevelHolder(), nullptr);
    engine->RunUntil([this] { return manager->CurrentLevelHolder() != nullptr; }, 10);
    EXPECT_NE(manager->CurrentLevelHolder(), nullptr);
    LevelExitGate::Unregister(&holding);
}

TEST(GameManagerKeyTokens, NearestIntegerOfPiecesOverTwentyFive) {
    struct Case {
        int32_t pieces;
        int32_t keys;
    };
    for (const Case c : {Case{12, 0}, Case{13, 1}, Case{50, 2}, Case{62, 2}, Case{63, 3}}) {
        EXPECT_EQ(GameManager::KeyTokenCount(c.pieces, false), c.keys) << c.pieces;
        EXPECT_EQ(GameManager::KeyTokenCount(c.pieces, true), 2 * c.keys) << c.pieces;
    }
}

}  // namespace
