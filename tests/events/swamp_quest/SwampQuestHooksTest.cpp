// The game's signals reaching the live Swamp Quest event through the gameplay hooks, and the
// level-exit interceptor holding a level exit while a presentation is pending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SwampQuestFakes.h"
#include "ads/RuzIRE.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestGameplayHooks.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Monday 2026-10-26, one hour into the first window of the built-in schedule.
const DateTime kMonday(2026, 10, 26, 1, 0, 0, DateTimeKind::Utc);
constexpr int64_t kMondayUnix = 1'792'976'400;

using swamp_test_fakes::FakeClock;
using swamp_test_fakes::MemoryStore;

class RoutineHost : public platform::Behaviour {};

class SwampQuestHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        swamp = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            SwampQuestDefinitions::List()[0], store, nullptr, std::make_shared<FakeClock>(kMonday), [] { return 30; }));
        SwampQuestGameplayHooks::Bootstrap();
    }
    void TearDown() override {
        SwampQuestGameplayHooks::Shutdown();
        SwampQuestRegistry::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestFrame::ResetForTests();
        LevelExitGate::ResetForTests();
    }
    const SwampQuestState& Record() const { return *store->state; }
    // A stage-2 run playing its fourth milestone, which needs two wins, ten minutes in.
    void StoreStage2AtDoubleMilestone() {
        auto state = std::make_shared<SwampQuestState>();
        state->runStartUtc = kMondayUnix - 3600;
        state->stage = 2;
        state->milestoneIndex = 3;
        state->lastMilestoneUtc = kMondayUnix - 600;
        state->lastSeenNow = kMondayUnix;
        state->firstRunDone = true;
        store->state = state;
    }
    // Steps frames until the continuation ran, at most `frames` of them.
    bool RunUntil(const bool& done, int frames = 10) {
        for (int i = 0; i < frames && !done; ++i) engine.Tick();
        return done;
    }

    platform::Engine engine;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    SwampQuestEvent* swamp = nullptr;
};

TEST_F(SwampQuestHooksTest, EachSignalReachesTheEvent) {
    ASSERT_TRUE(swamp->StartRun());
    for (LevelModeType mode : {LevelModeType::Normal, LevelModeType::Hard, LevelModeType::VeryHard}) {
        const int32_t before = Record().milestoneIndex;
        CommonHook::InvokeOnStartLevel();
        EXPECT_EQ(Record().enteredLevelUtc, kMondayUnix);
        GameConst::InvokeWinLevel(mode);
        EXPECT_EQ(Record().milestoneIndex, before + 1) << "a win in mode " << static_cast<int>(mode);
    }

    struct Coins {
        ChangeCoinArgs change;
        int32_t counted;
    };
    const Coins coins[] = {
        {ChangeCoinArgs(true, 1500, 500), 0},   // a purchase is no spending
        {ChangeCoinArgs(false, 750, 250), 250},
        {ChangeCoinArgs(false, 750, 0), 0},
        {ChangeCoinArgs(false, 750, -40), 40},  // the size of the change
    };
    for (const Coins& c : coins) {
        const int32_t before = Record().coinSpent;
        GameConst::InvokeChangeCoin(c.change);
        EXPECT_EQ(Record().coinSpent - before, c.counted) << c.change.DeltaCoin;
    }

    RuzIRE::OnRewardedSucceeded.Invoke("any_placement");
    EXPECT_EQ(Record().rvCount, 1);

    CommonHook::InvokeOnStartLevel();
    CommonHook::InvokeOnLose();
    EXPECT_EQ(Record().enteredLevelUtc, 0) << "the level ended";
    EXPECT_EQ(Record().result, SwampQuestResult::None) << "lost before the deadline";

    // Only the Pre phase of the home start is a home entry for the event.
    GameConst::InvokeWinLevel(LevelModeType::Normal);
    ASSERT_NE(swamp->PendingPresentation(), SwampQuestPresentation::None);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    EXPECT_NE(swamp->PendingPresentation(), SwampQuestPresentation::None);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);
}

TEST_F(SwampQuestHooksTest, BootstrapTwiceHandlesEachSignalOnceAndShutdownNone) {
    SwampQuestGameplayHooks::Bootstrap();
    ASSERT_TRUE(swamp->StartRun());
    GameConst::InvokeChangeCoin(ChangeCoinArgs(false, 0, 250));
    RuzIRE::OnRewardedSucceeded.Invoke("x");
    GameConst::InvokeWinLevel(LevelModeType::Normal);
    EXPECT_EQ(Record().coinSpent, 250);
    EXPECT_EQ(Record().rvCount, 1);
    EXPECT_EQ(Record().milestoneIndex, 1);

    SwampQuestGameplayHooks::Shutdown();
    GameConst::InvokeChangeCoin(ChangeCoinArgs(false, 0, 250));
    RuzIRE::OnRewardedSucceeded.Invoke("x");
    GameConst::InvokeWinLevel(LevelModeType::Normal);
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(Record().coinSpent, 250);
    EXPECT_EQ(Record().rvCount, 1);
    EXPECT_EQ(Record().milestoneIndex, 1);
    EXPECT_EQ(Record().enteredLevelUtc, 0);
}

TEST_F(SwampQuestHooksTest, AHalfClearedMilestoneHoldsTheExitAndTheInterceptorTakesIt) {
    StoreStage2AtDoubleMilestone();
    GameConst::InvokeWinLevel(LevelModeType::Normal);
    ASSERT_EQ(Record().subProgress, 1);
    ASSERT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::HalfProgress);
    ASSERT_EQ(LevelExitGate::Interceptors().size(), 1u);

    bool left = false;
    EXPECT_TRUE(LevelExitGate::TryDefer([&left] { left = true; })) << "the exit waits for the main screen";
    // Taken on the gate's first step: no later exit or home entry plays it again.
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);
    EXPECT_TRUE(RunUntil(left));
    EXPECT_FALSE(LevelExitGate::IsRunning());

    // Nothing pending: the next exit passes at once.
    left = false;
    EXPECT_FALSE(LevelExitGate::TryDefer([&left] { left = true; }));
}

TEST_F(SwampQuestHooksTest, NothingPendingPassesTheGate) {
    // No run at all, then a loss before the deadline.
    bool left = false;
    EXPECT_FALSE(LevelExitGate::TryDefer([&left] { left = true; }));
    ASSERT_TRUE(swamp->StartRun());
    CommonHook::InvokeOnStartLevel();
    CommonHook::InvokeOnLose();
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);
    EXPECT_FALSE(LevelExitGate::TryDefer([&left] { left = true; }));
}

// Regression: the interceptor once cleared the presentation without taking it, and answered
// "waiting for the player" from the event rather than from the screens.
TEST_F(SwampQuestHooksTest, TheInterceptorTakesThePresentationAndWaitsOnlyForShownScreens) {
    SwampQuestLevelExitInterceptor interceptor(swamp);
    StoreStage2AtDoubleMilestone();
    swamp->HandleWin();
    ASSERT_TRUE(interceptor.HasWork());
    EXPECT_FALSE(interceptor.IsWaitingForUser()) << "work pending, but no screen shows";

    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    const platform::RoutineHandle run = host->StartCoroutine(interceptor.Run());
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None) << "taken inside the first step";
    EXPECT_FALSE(interceptor.HasWork());
    for (int i = 0; i < 10 && run.IsRunning(); ++i) engine.Tick();
    EXPECT_FALSE(run.IsRunning());

    // A fresh run has nothing to take and ends at once.
    EXPECT_FALSE(host->StartCoroutine(interceptor.Run()).IsRunning());

    // Whatever the screens' list says, the interceptor says the same.
    auto* object = platform::GameObject::Create("SwampQuestMainScreen");
    auto* screen = object->AddComponent<SwampQuestMainScreen>();
    screen->Show();
    ASSERT_TRUE(SwampQuestFrame::AnyShowing());
    EXPECT_TRUE(interceptor.IsWaitingForUser()) << "a shown screen waits for the player";
    object->SetActive(false);
    EXPECT_FALSE(interceptor.IsWaitingForUser());
}

}  // namespace
