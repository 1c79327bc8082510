// The level-start bonus actions as a trace on the engine's fixed-step clock: what each action
// does to the level, when, and how long the waits after them last.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "platform/time/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

// A step of 10 ms. A wait ends in the first frame at or after its time, so each wait may run
// one step over: a few steps of slack, far below the 0.2 s that tell the pauses apart.
constexpr double kStep = 0.01;
constexpr double kTolerance = 3.5 * kStep;

struct Use {
    double at;
    std::string what;  // "hammer 1", "scissors 3", "box"
};

class BonusTypeActionsTest : public ::testing::Test {
  protected:
    struct Host : platform::Behaviour {};

    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.frameStep = kStep;
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        SetAddBoxWindow(false);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        auto& effects = BonusTypeActions::LevelEffects();
        effects.useBooster = [this](BoosterType type, int32_t animationCount) {
            const char* name = type == BoosterType::AddSlot ? "hammer " : type == BoosterType::MagicBox ? "scissors " : "other ";
            trace.push_back({Now(), name + std::to_string(animationCount)});
        };
        effects.unlockNextBox = [this] { trace.push_back({Now(), "box"}); };
        effects.boosterBusy = [this] { return Now() < busyUntil - 1e-9; };
        engine->Tick();
    }
    void TearDown() override {
        BonusTypeActions::ResetLevelEffects();
        GameData::Install(nullptr);
        engine.reset();
    }

    static double Now() { return platform::Time::timeAsDouble(); }
    static void SetAddBoxWindow(bool open) {
        const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
        GameData::Instance()->_endAddBoxUnixTime = open ? now + 3600 : now - 1;
    }

    // Runs the routine to its end (bounded); the trace's times count from its start, and the
    // answer is how long it took.
    double Run(platform::Routine routine) {
        start = Now();
        trace.clear();
        platform::RoutineHandle handle = host->StartCoroutine(std::move(routine));
        EXPECT_TRUE(engine->RunUntil([&] { return !handle.IsRunning(); }, 2000)) << "the routine did not end";
        for (Use& use : trace) use.at -= start;
        return Now() - start;
    }
    void ExpectTrace(const std::vector<Use>& expected) {
        ASSERT_EQ(trace.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(trace[i].what, expected[i].what) << "use " << i;
            EXPECT_NEAR(trace[i].at, expected[i].at, kTolerance) << "use " << i << " (" << trace[i].what << ")";
        }
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Host* host = nullptr;
    std::vector<Use> trace;
    double start = 0;
    double busyUntil = 0;
};

TEST_F(BonusTypeActionsTest, EachActionUsesItsBoosterOrBoxCountTimesWithItsPause) {
    // Three scissors: one cut animation of 3 on the first use, none after; 0.4 s each.
    EXPECT_NEAR(Run(BonusTypeActions::YieldDoAction(BonusType::Scissors, 3)), 1.2, kTolerance);
    ExpectTrace({{0.0, "scissors 3"}, {0.4, "scissors 0"}, {0.8, "scissors 0"}});

    EXPECT_NEAR(Run(BonusTypeActions::YieldDoAction(BonusType::Hammer, 2)), 1.2, kTolerance);
    ExpectTrace({{0.0, "hammer 1"}, {0.6, "hammer 1"}});

    EXPECT_NEAR(Run(BonusTypeActions::YieldDoAction(BonusType::AddBox, 2)), 0.8, kTolerance);
    ExpectTrace({{0.0, "box"}, {0.4, "box"}});

    // No count, nothing at all.
    EXPECT_LT(Run(BonusTypeActions::YieldDoAction(BonusType::AddBox, 0)), kTolerance);
    EXPECT_TRUE(trace.empty());
    EXPECT_LT(Run(BonusTypeActions::YieldDoAction(BonusType::Hammer, -1)), kTolerance);
    EXPECT_TRUE(trace.empty());
}

TEST_F(BonusTypeActionsTest, AKindOutsideTheEnumerationIsAnArgumentErrorAndWaitsNothing) {
    EXPECT_THROW(BonusTypeActions::YieldDoAction(static_cast<BonusType>(7), 1), platform::ArgumentOutOfRangeException);
    EXPECT_LT(Run(BonusTypeActions::WaitBonusType(static_cast<BonusType>(7), 1)), kTolerance);
}

TEST_F(BonusTypeActionsTest, TheWaitIsTheLastAnimationsLength) {
    struct Case {
        BonusType type;
        int32_t count;
        double seconds;
    };
    for (const Case& c : std::vector<Case>{
             {BonusType::Hammer, 1, 1.533},
             {BonusType::Hammer, 3, 1.533},
             {BonusType::Scissors, 1, 1.933},
             // The scissors part lasts 2.5 s in all: 3 uses of 0.4 s, then 1.3 s.
             {BonusType::Scissors, 3, 1.3},
             {BonusType::Scissors, 6, 0.1},
             // At or below 0: no wait.
             {BonusType::Scissors, 7, 0.0},
             {BonusType::Scissors, 9, 0.0},
             {BonusType::AddBox, 1, 0.4},
             {BonusType::AddBox, 4, 0.4},
         }) {
        SCOPED_TRACE(std::string(BonusTypeExtensions::Name(c.type)) + " " + std::to_string(c.count));
        EXPECT_NEAR(Run(BonusTypeActions::WaitBonusType(c.type, c.count)), c.seconds, kTolerance);
        EXPECT_TRUE(trace.empty());
    }
}

TEST_F(BonusTypeActionsTest, TheStreakBonusRunsAddBoxFirstThenTheSortedBonusesAndWaitsForTheLast) {
    const std::vector<BonusItem> sorted{{BonusType::Scissors, 1}, {BonusType::Hammer, 1}};
    std::vector<std::vector<BonusItem>> told;
    platform::Delegate<const std::vector<BonusItem>&> listener{
        [&](const std::vector<BonusItem>& order) { told.push_back(order); }};
    BonusTypeActions::OnStreakBonusRun.Add(listener);

    // Add-box window closed: the inserted add-box entry opens nothing.
    EXPECT_NEAR(Run(BonusTypeActions::RunStreakBonus(sorted)), 1.0, kTolerance);
    ExpectTrace({{0.0, "scissors 1"}, {0.4, "hammer 1"}});
    // The last entry of the list is the hammer: its animation is waited for.
    EXPECT_NEAR(Run(BonusTypeActions::WaitForStreakBonusFlow(sorted)), 1.533, kTolerance);

    // Window open: one box first.
    SetAddBoxWindow(true);
    EXPECT_NEAR(Run(BonusTypeActions::RunStreakBonus(sorted)), 1.4, kTolerance);
    ExpectTrace({{0.0, "box"}, {0.4, "scissors 1"}, {0.8, "hammer 1"}});

    // No bonus at all: one box and the add-box wait while the window is open, nothing once closed.
    EXPECT_NEAR(Run(BonusTypeActions::RunStreakBonus({})), 0.4, kTolerance);
    ExpectTrace({{0.0, "box"}});
    EXPECT_NEAR(Run(BonusTypeActions::WaitForStreakBonusFlow({})), 0.4, kTolerance);
    SetAddBoxWindow(false);
    EXPECT_LT(Run(BonusTypeActions::RunStreakBonus({})), kTolerance);
    EXPECT_TRUE(trace.empty());
    EXPECT_LT(Run(BonusTypeActions::WaitForStreakBonusFlow({})), kTolerance);

    BonusTypeActions::OnStreakBonusRun.Remove(listener);
    ASSERT_EQ(told.size(), 4u);
    ASSERT_EQ(told[1].size(), 3u);
    EXPECT_EQ(told[1][0].type, BonusType::AddBox);
    EXPECT_EQ(told[1][0].count, 1);
    EXPECT_EQ(told[0][0].count, 0);
}

TEST_F(BonusTypeActionsTest, TheRunOrderPutsTheAddBoxEntryFirstAndCountsTheOpenWindow) {
    using B = BonusType;
    struct Case {
        std::vector<BonusItem> items;
        bool open;
        std::vector<BonusItem> order;
    };
    for (const Case& c : std::vector<Case>{
             {{}, false, {{B::AddBox, 0}}},
             {{}, true, {{B::AddBox, 1}}},
             {{{B::Scissors, 1}, {B::Hammer, 1}}, false, {{B::AddBox, 0}, {B::Scissors, 1}, {B::Hammer, 1}}},
             // An add-box entry further back moves to the front, the others keep their order.
             {{{B::Scissors, 2}, {B::AddBox, 1}, {B::Hammer, 1}}, true, {{B::AddBox, 2}, {B::Scissors, 2}, {B::Hammer, 1}}},
             {{{B::AddBox, 1}, {B::Hammer, 1}}, false, {{B::AddBox, 1}, {B::Hammer, 1}}},
         }) {
        const std::vector<BonusItem> order = BonusTypeActions::StreakBonusRunOrder(c.items, c.open);
        ASSERT_EQ(order.size(), c.order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i].type, c.order[i].type) << i;
            EXPECT_EQ(order[i].count, c.order[i].count) << i;
        }
    }
}

TEST_F(BonusTypeActionsTest, ABoosterWaitsWhileAnEarlierBoosterStillHoldsTheManager) {
    // An earlier booster's effect holds the booster manager past its pause: the hammer waits
    // until the manager is free instead of being refused.
    busyUntil = Now() + 0.9;
    EXPECT_NEAR(Run(BonusTypeActions::YieldDoAction(BonusType::Hammer, 1)), 0.9 + 0.6, 2 * kTolerance);
    ExpectTrace({{0.9, "hammer 1"}});
    // A manager that never frees: used anyway once the bound has passed (it may refuse it then).
    busyUntil = 1e9;
    EXPECT_NEAR(Run(BonusTypeActions::YieldDoAction(BonusType::Scissors, 1)),
                BonusTypeActions::BusyBoundSeconds + 0.4, 2 * kTolerance);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_NEAR(trace[0].at, BonusTypeActions::BusyBoundSeconds, 2 * kTolerance);
}

TEST(BonusTypeExtensionsTest, HammerAndScissorsAreBoostersAndAddBoxIsNot) {
    BoosterType booster = BoosterType::PaintBrush;
    EXPECT_TRUE(BonusTypeExtensions::IsBoosterType(BonusType::Hammer, booster));
    EXPECT_EQ(booster, BoosterType::AddSlot);
    EXPECT_TRUE(BonusTypeExtensions::IsBoosterType(BonusType::Scissors, booster));
    EXPECT_EQ(booster, BoosterType::MagicBox);
    booster = BoosterType::PaintBrush;
    EXPECT_FALSE(BonusTypeExtensions::IsBoosterType(BonusType::AddBox, booster));
    EXPECT_EQ(booster, BoosterType::AddSlot);
}

}  // namespace
