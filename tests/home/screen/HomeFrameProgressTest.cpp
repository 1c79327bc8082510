/*
 * Drives a real home screen through its progress displays and checks what the player would see:
 * token bar, pass and Halloween collections, presets, fills and countdowns. A scripted live-ops
 * object supplies the event state, and static TempData counters say how much the last level added.
 * Most tests show the home first, then set state and counters, call one handler and run the engine
 * for a measured time. Collections take tagged holds on the popup gate and a shared pending count,
 * so the checks follow both until they return to zero. The last tests replace the registered parts
 * and question the plain live-ops object instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/HalloweenPayload.h"
#include "events/MasterPassPayload.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionHomeEntries.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "events/streaks/season_pass/HalloweenHomeEntries.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassHomeEntries.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/screen/HomeTokenCollection.h"
#include "home/widgets/HomeController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// Scripts the token collection and the season pass; everything else forwards to the services.
// The pass stages need 10 tokens each (thresholds 0, 10, 20, ...) up to maxStage.
class ProgressLiveOps : public HomeLiveOps {
  public:
    bool IsTokenCollectionEnabled() override { return tokenEnabled; }
    // An unset cycleState means no answer: the call returns false and leaves the caller's state as
    // it was.
    bool TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state) override {
        if (!cycleState) return false;
        state = *cycleState;
        return true;
    }
    bool TokenCollectionIsGraceDisplayFinished() override { return graceFinished; }
    // The delta is written even when the answer is false, so a caller reading it then gets the
    // scripted value, zero by default.
    bool TokenCollectionTryPeekHomeDelta(int32_t& delta) override {
        delta = homeDelta;
        return homeDelta > 0;
    }
    int32_t TokenCollectionGetPendingFlyKeyCount(int32_t) override { return pendingKeys.value_or(homeDelta); }

    bool IsMasterPassEnabled() override { return passEnabled; }
    MasterPassPayload* MasterPassFindPayload() override { return pass ? &*pass : nullptr; }
    bool MasterPassIsTimeSkipper() override { return timeSkip; }
    // Whole tens make a stage, and the result stays within 0 and maxStage: 34 tokens give stage 3,
    // while 250 still give stage 10.
    int32_t MasterPassConvertToStage(const MasterPassPayload*, int32_t tokens) override {
        return std::clamp(tokens / 10, 0, maxStage);
    }
    // The inverse of the conversion above at a stage's start: stage 3 begins at 30 tokens, and a
    // stage beyond the last one reads as the last, 100.
    int32_t MasterPassThresholdAt(const MasterPassPayload*, int32_t stage) override {
        return std::clamp(stage, 0, maxStage) * 10;
    }
    int32_t MasterPassGetTokenRequired(const MasterPassPayload*, int32_t) override { return 10; }
    int32_t MasterPassMaxStage(const MasterPassPayload*) override { return maxStage; }
    int32_t MasterPassMaxBankCoin(const MasterPassPayload*) override { return maxBankCoin; }
    // Passing null is fine here because this class's conversion ignores its payload argument.
    int32_t MasterPassCurrentStage() override { return pass ? MasterPassConvertToStage(nullptr, pass->tokens) : 0; }
    bool MasterPassIsMasterPassFinished() override { return passFinished; }
    int32_t MasterPassGetEffectiveEventId(const MasterPassPayload* payload) override {
        return payload ? payload->eventId : 0;
    }

    // The pointer leads into the optional itself, so what a test changes in the record is seen by
    // the screen at its next look, and resetting the optional would leave an old pointer dangling.
    HalloweenPayload* HalloweenFindPayload() override { return halloween ? &*halloween : nullptr; }
    bool HalloweenIsUnlockFeature() override { return true; }
    bool HalloweenIsTimeSkipper() override { return false; }
    // Same rule as the pass: 21 and 25 candies are both stage 2, so moving between them fills
    // within one stage.
    int32_t HalloweenConvertToStage(int32_t candies) override { return std::clamp(candies / 10, 0, maxStage); }
    int32_t HalloweenThresholdAt(int32_t stage) override { return std::clamp(stage, 0, maxStage) * 10; }
    int32_t HalloweenGetTokenRequiredAt(int32_t) override { return 10; }
    int32_t HalloweenGetMaxStage() override { return maxStage; }
    int32_t HalloweenCurrentStage() override { return halloween ? HalloweenConvertToStage(halloween->candies) : 0; }

    // Left unset, the event has no record, which is how a session that is already over is played.
    std::optional<HalloweenPayload> halloween;
    bool tokenEnabled = true;
    std::optional<TokenCollectionCycleState> cycleState;
    bool graceFinished = false;
    int32_t homeDelta = 0;
    // Keys left to fly; unset: the whole delta.
    std::optional<int32_t> pendingKeys;
    bool passEnabled = true;
    std::optional<MasterPassPayload> pass;
    bool timeSkip = false;
    int32_t maxStage = 10;
    int32_t maxBankCoin = 1500;
    bool passFinished = false;
};

// A flow step executable once switched on (the flow start then lifts the block, not the collection).
class SwitchedStep : public HomeFlowStepSO {
  public:
    // The result is set only when the step is switched on; a switched-off step stops at the first
    // operand and reports that it cannot run.
    bool OnCanExecute() override { return runnable && SetResultOk(1); }
    // Ends at once, so a flow that does run the step has nothing to wait for.
    platform::Routine OnExecute() override { co_return; }
    bool runnable = false;
};

class HomeFrameProgressTest : public ::testing::Test {
  protected:
    // Also called by hand inside tests that need a fresh home per case, so it must work again
    // after each TearDown. It leaves ops, log and fired alone: a case has to assign whatever it
    // depends on.
    void SetUp() override {
        wiring::HomeScreen();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        TempData::FromGamePlay = false;
        // Installed before a home is created, so the show already asks the scripted object instead
        // of the services.
        HomeLiveOps::Install(&ops);
        HomeFrame::RegisterTemplates();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        // Handlers registered by a test capture its local variables by reference, and those are
        // gone by now; they must be dropped before anything can call them again.
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        engine.reset();
        // The installed pointer refers to this fixture's member, so it is taken back before the
        // fixture is destroyed, but after the engine and its screens are gone.
        HomeLiveOps::Install(nullptr);
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
        TempData::FromGamePlay = false;
        // These counters are static; a count left here would be played as a collection by the next
        // test's home.
        TempData::PreMasterPassTokenCollected = 0;
        TempData::PreMasterPassBankTokenCollected = 0;
        TempData::PreHalloweenTokenCollected = 0;
        TempData::PreHalloweenToken = 0;
        wiring::UnwireHomeScreen();
    }

    // Returns once the show trace has its first entry. It uses EXPECT because a fatal assertion
    // cannot be used in a function that returns a value, so callers must check the result for null
    // themselves.
    HomeFrame* CreateShownHome() {
        auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        HomeFrame* frame = controller->HomeFrame();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));
        }
        return frame;
    }

    // Arms the gate again with an action that counts its firings (the show's own already ran).
    void ArmGate() {
        fired = 0;
        // The action captures the fixture and replaces the one the gate had, so from here on a
        // firing only raises the counter.
        HomeAutoPopupGate::Init([this] { ++fired; });
    }

    // Declared before the engine, so the directory is destroyed after it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    ProgressLiveOps ops;
    platform::ScopedLogCapture log;
    // Firings since the last ArmGate, not since the start of the test.
    int fired = 0;
};

// ---------------------------------------------------------------- token bar

TEST_F(HomeFrameProgressTest, TheTokenBarByLevelAndStateMovesTheTargetsOnce) {
    struct Case {
        int32_t level;
        bool enabled;
        // Empty means the cycle state cannot be read, which is different from a state that says
        // the cycle has ended.
        std::optional<TokenCollectionCycleState> state;
        bool graceFinished;
        const char* bar;  // "lock", "active", "end" or "" for none
    };
    // The rows pin both edges of the locked range: 9 shows nothing, 10 to 14 the lock, 15 the
    // active bar even without a readable state. An ended cycle shows the end bar, except a
    // completed one whose grace display is over, which goes back to the active bar.
    const Case cases[] = {
        {9, true, {}, false, ""},
        {10, true, {}, false, "lock"},
        {14, true, {}, false, "lock"},
        {12, false, {}, false, ""},
        {15, true, {}, false, "active"},
        {20, true, TokenCollectionCycleState::Active, false, "active"},
        {20, true, TokenCollectionCycleState::EndedIncomplete, false, "end"},
        {20, true, TokenCollectionCycleState::EndedComplete, false, "end"},
        {20, true, TokenCollectionCycleState::EndedComplete, true, "active"},
    };
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    auto* moved = platform::GameObject::Create("Moved")->AddComponent<platform::RectTransform>();
    // A known position on a target of the test's own makes the shift measurable, whatever targets
    // the screen was built with.
    moved->SetAnchoredPosition({0, 100});
    frame->targetMoves = {moved};
    // The starting point must be without a bar, or the height of 100 would already stand for the
    // shifted position.
    ASSERT_FALSE(frame->IsTokenBarVisible());

    // One frame goes through the rows in order, so changes between bars are covered as well: the
    // third row leaves the target at -106, and the fourth, with the collection off, must bring it
    // back to 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameData::Instance()->level = c.level;
        ops.tokenEnabled = c.enabled;
        ops.cycleState = c.state;
        ops.graceFinished = c.graceFinished;
        // Twice: a bar already shown must not move the targets again.
        frame->HandleShowTokenBar();
        frame->HandleShowTokenBar();
        const std::string bar = c.bar;
        EXPECT_EQ(frame->tokenBarLock->activeSelf(), bar == "lock");
        EXPECT_EQ(frame->tokenBarActive->gameObject().activeSelf(), bar == "active");
        EXPECT_EQ(frame->tokenBarEnd->gameObject().activeSelf(), bar == "end");
        EXPECT_EQ(frame->IsTokenBarVisible(), !bar.empty());
        // Any bar costs 206 once: 100 - 206 = -106. A second shift would read -312.
        EXPECT_FLOAT_EQ(moved->anchoredPosition().y, bar.empty() ? 100.f : 100.f - 206.f);
    }
}

TEST_F(HomeFrameProgressTest, TheTokenHoldIsReleasedOnlyAfterTheBarsEndActionTookItsHolds) {
    // Set before the home is shown, because the level decides which bar the show picks; 20 is past
    // the locked range.
    GameData::Instance()->level = 20;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->tokenBarActive->gameObject().GetComponentInChildren<TokenStageProgressBar>(true), nullptr);

    // A live-ops animation started by the end action holds the gate itself.
    HomeAutoPopupGate::GateHandle laterHold;
    // -1 stands for an end action that has not run, which a count of zero holds could not be told
    // from.
    int tokenHoldsAtEndAction = -1;
    // Reads the token hold before taking its own, so the recorded number shows whether the two
    // holds overlap. Without the overlap the gate would be idle for a moment and fire too early.
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        tokenHoldsAtEndAction = HomeAutoPopupGate::TagHolds("token_flow");
        laterHold = HomeAutoPopupGate::Acquire("master_pass");
        return true;
    });
    // Raised only after the show, so the keys are flown by the call below and not by the show
    // itself.
    ops.homeDelta = 3;
    ArmGate();
    frame->HandleShowTokenBar();
    // An explicit try at firing: the token hold has to keep the gate from running its action.
    HomeAutoPopupGate::FireIfIdle();
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 1);
    EXPECT_EQ(tokenHoldsAtEndAction, -1);  // the collection waits for the keys

    engine->RunSeconds(2.0);
    // The hold was still in place while the end action ran, and is released only afterwards.
    EXPECT_EQ(tokenHoldsAtEndAction, 1);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
    // The token hold is gone, but the one taken by the end action still keeps the gate shut.
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Unblock when all key hit"));

    laterHold.Dispose();
    // No frame is run in between: giving back the last hold fires the gate within the Dispose
    // call.
    EXPECT_EQ(fired, 1);
}

// The bar is behind the record but no key is left to fly (a stage reached and not yet paid): the
// bar still runs its catch-up, and the hold taken for the keys goes with it.
TEST_F(HomeFrameProgressTest, ADeltaWithNoKeyToFlyStillReleasesTheTokenHold) {
    GameData::Instance()->level = 20;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    int collections = 0;
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        ++collections;
        return false;
    });
    ops.homeDelta = 3;
    // Separates the two numbers: the bar is 3 behind, yet no key will arrive whose landing could
    // end the flow.
    ops.pendingKeys = 0;
    ArmGate();
    frame->HandleShowTokenBar();
    engine->RunSeconds(2.0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
    // Exactly one run: the catch-up must lead to the collection, and must not start it a second
    // time.
    EXPECT_EQ(collections, 1);
}

// The two ways of not flying keys: no delta, where the collection has to start by itself, and a
// level too low for the active bar, where nothing is held.
TEST_F(HomeFrameProgressTest, NothingToShowRunsTheCollectionAtOnceAndKeysNeedTheBar) {
    GameData::Instance()->level = 20;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    int collections = 0;
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        ++collections;
        return false;
    });
    ArmGate();
    frame->HandleShowTokenBar();
    // Checked without running a frame, so the collection started inside the call. With a delta it
    // would wait for the keys.
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
    // The handler returned false, meaning no animation of its own, so input is not left blocked
    // for one.
    EXPECT_FALSE(frame->IsInputBlocked());

    // Keys of a level passed at 14 or below are not flown (the bar is the locked one there).
    GameData::Instance()->level = 14;
    ops.homeDelta = 2;
    // False tells the caller that no key flow was started, so no hold may remain that nobody would
    // release.
    EXPECT_FALSE(frame->CheckToGiveTokenCollectionReward());
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
}

// ---------------------------------------------------------------- collection counter

TEST_F(HomeFrameProgressTest, TheLastCollectionUnblocksOnlyWithoutAnExecutableFlowStep) {
    // Both endings of the same collection: without a runnable step the screen lifts the input
    // block itself, with one it leaves the block to the flow.
    for (bool stepToRun : {false, true}) {
        SCOPED_TRACE(stepToRun);
        // The test framework calls these once per test, so the second case rebuilds engine, record
        // and home by hand.
        TearDown();
        SetUp();
        // Off during the show (its gate fires and starts no flow), then as the case says.
        auto* manager = platform::GameObject::Create("HomeFlowManager")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* step = platform::ScriptableObject::CreateInstance<SwitchedStep>();
        step->stepName = "Switched";
        profile->steps.push_back(step);
        manager->flowProfile = profile;
        GameData::Instance()->level = 25;
        ops.pass = MasterPassPayload{};
        // 34 tokens are stage 3 with 4 of the next 10.
        ops.pass->tokens = 34;
        ops.pass->startedSession = true;
        HomeFrame* frame = CreateShownHome();
        ASSERT_NE(frame, nullptr);
        // The show must have let go of the block, or the block seen after the collection could be
        // an old one.
        ASSERT_FALSE(frame->IsInputBlocked());
        step->runnable = stepToRun;
        ArmGate();

        // 6 of the 34 tokens came from the level, so the animation starts at 28 and crosses one
        // stage, from 2 to 3.
        TempData::PreMasterPassTokenCollected = 6;
        frame->HandleLiveOpsCollectionRewardProgress();
        // One collection is counted and holds the gate under its own tag; both must end together.
        EXPECT_EQ(frame->LiveOpsProgressPending(), 1);
        EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 1);
        EXPECT_TRUE(frame->IsInputBlocked());
        // Shown once: a second collection finds nothing more to show.
        EXPECT_EQ(TempData::PreMasterPassTokenCollected, 0);

        // Crossing one stage takes 0.6 s, so the collection is over well within this time.
        engine->RunSeconds(1.5);
        EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
        EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 0);
        EXPECT_TRUE(log->Contains(platform::LogType::Log, "ALL TOKEN FLOW DONE — UNBLOCK"));
        // The gate's action is now only a counter, so no flow starts here to lift the block, and
        // it stays on in the runnable case.
        EXPECT_EQ(frame->IsInputBlocked(), stepToRun);
    }
}

TEST_F(HomeFrameProgressTest, HalloweenCandiesEndTheirOwnCountAndHoldOnly) {
    GameData::Instance()->level = 25;
    ops.pass = MasterPassPayload{};
    ops.pass->tokens = 55;
    ops.pass->startedSession = true;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ArmGate();

    // Candies counted while the event's payload is gone (its session ended on entry): the
    // count and the hold end at once instead of holding the gate for the rest of the visit.
    TempData::PreHalloweenTokenCollected = 4;
    // True although there was nothing to animate: the candies were handled by ending their count
    // and hold within the call.
    EXPECT_TRUE(frame->HandleGiveHalloweenCollectionReward());
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("halloween_flow"), 0);
    EXPECT_EQ(frame->LiveOpsProgressPending(), 0);

    // A pass collection of three stages (1.8 s) runs; a purchase's candies (1 s) end meanwhile
    // and must not count the pass collection as done.
    log->Clear();
    // Armed afresh, so that the single firing expected at the end belongs to this part alone.
    ArmGate();
    // 30 of 55 tokens are new: from 25 to 55 is stage 2 to 5, the three stages of 0.6 s each.
    TempData::PreMasterPassTokenCollected = 30;
    ASSERT_TRUE(frame->HandleGiveMasterPassCollectionReward());
    ops.halloween = HalloweenPayload{};
    ops.halloween->candies = 25;
    // 21 candies before and 4 new make the 25 of the record. Both ends lie in stage 2, so the fill
    // takes the fixed second of a move without a new stage.
    TempData::PreHalloweenToken = 21;
    TempData::PreHalloweenTokenCollected = 4;
    frame->HandleGiveHalloweenCollectionRewardWithBlockInput();
    // 1.3 s lies between the two ends, 1.0 s for the candies and 1.8 s for the pass.
    engine->RunSeconds(1.3);
    // Only the pass is left in the count. If the candies had taken away a pass entry, this would
    // be 0 and the unblock line would already be logged.
    EXPECT_EQ(frame->LiveOpsProgressPending(), 1);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 1);
    EXPECT_FALSE(log->Contains(platform::LogType::Log, "ALL TOKEN FLOW DONE — UNBLOCK"));
    // Now 2.3 s in, past the end of the pass collection.
    engine->RunSeconds(1.0);
    EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "ALL TOKEN FLOW DONE — UNBLOCK"));
    // Fired once, by the release of the pass hold; the earlier end of the candies left the gate
    // shut.
    EXPECT_EQ(fired, 1);
}

// The candies' button state is waited on the kit's own timer for the state's length; only then
// does the progress follow (and, after its fill, the hold end).
TEST_F(HomeFrameProgressTest, HalloweenCandiesWaitTheirButtonStateOnTheKitTimer) {
    ops.halloween = HalloweenPayload{};
    ops.halloween->candies = 25;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // The state's length of 1.0 s is what the wait has to follow; the idle state gives the
    // animator somewhere to start.
    frame->halloweenAnimator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(
        R"({"states": [{"name": "Idle"}, {"name": "Btn_Halloween_Getcoin", "length": 1.0}],
            "defaultState": "Idle"})"));
    ArmGate();
    log->Clear();
    TempData::PreHalloweenToken = 21;
    TempData::PreHalloweenTokenCollected = 4;
    ASSERT_TRUE(frame->HandleGiveHalloweenCollectionReward());
    // A few frames let the animator enter the state before its name is read.
    engine->RunSeconds(0.1);
    EXPECT_EQ(frame->halloweenAnimator->GetCurrentStateName(0), "Btn_Halloween_Getcoin");
    kit::TweenManager* kitTweens = kit::TweenManager::Current();
    ASSERT_NE(kitTweens, nullptr);
    // The home has no other kit tween running at this point, so the count is the wait itself.
    EXPECT_EQ(kitTweens->ActiveCount(), 1) << "the wait is a kit tween";

    // Now 0.95 s in, just short of the state's end; the next step, to 1.05 s, passes it. The two
    // checks together bound the wait from both sides.
    engine->RunSeconds(0.85);
    EXPECT_FALSE(log->Contains(platform::LogType::Log, "1 halloween")) << "still in the button's state";
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("halloween_flow"), 1);
    engine->RunSeconds(0.1);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "1 halloween"));
    EXPECT_EQ(kitTweens->ActiveCount(), 0);
    // The fill stays within stage 2 and needs 1 s after the wait, so this covers it.
    engine->RunSeconds(2.0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("halloween_flow"), 0);
    EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
    // The candies held the gate alone, so their release fires it.
    EXPECT_EQ(fired, 1);
}

// ---------------------------------------------------------------- master pass

TEST_F(HomeFrameProgressTest, MasterPassAnimatesStagesOrBankSteps) {
    struct Case {
        const char* name;
        // a and b are what the level added, to the stage tokens and to the bank; tokens and
        // bankTokens are the totals that already include them.
        int32_t tokens, bankTokens, a, b;
        bool finished;
        const char* numbers;  // the logged animation numbers
        float fill;           // the fill at the end
    };
    // The fill amount at which the bar looks empty. Progress is spread over 0.725 above it, so
    // half a stage is 0.14 + 0.3625 = 0.5025.
    const float f = 0.14f;
    // A full bar at the last stage reads 0.865, the top of the mapped range, while a finished pass
    // is set to 1. The last row repeats the bank row's numbers, so the flag alone makes that
    // difference.
    const Case cases[] = {
        // 25 tokens, 12 from the level: stage 1 -> 2, 5 of the next 10.
        {"stage", 25, 0, 12, 0, false,
         "master_pass: cur_stage=2, cur_stage_require=10, total=25, remain=5, next_require=10, amount=12",
         f + 0.725f * 0.5f},
        // At the last stage only bank tokens come: 47 bank tokens, 25 new: steps 2 -> 4, 7 of 10.
        {"bank", 100, 47, 0, 25, false,
         "master_pass: cur_stage=4, cur_stage_require=10, total=47, remain=7, next_require=10, amount=25",
         f + 0.725f * 0.7f},
        // Tokens at the last stage from the level still animate stages (a above 0); the maximum
        // reads full, and a finished pass shows full at the end.
        {"last stage", 100, 47, 3, 0, false,
         "master_pass: cur_stage=10, cur_stage_require=10, total=100, remain=0, next_require=10, amount=3",
         f + 0.725f},
        {"finished", 100, 47, 0, 25, true,
         "master_pass: cur_stage=4, cur_stage_require=10, total=47, remain=7, next_require=10, amount=25", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home per case: the fill and the pending count start from the same place each time.
        TearDown();
        SetUp();
        ops.pass = MasterPassPayload{};
        ops.pass->tokens = c.tokens;
        ops.pass->bankTokens = c.bankTokens;
        ops.pass->startedSession = true;
        // Set before the home is built, like the record, so the show already sees the case's
        // state. The level's gains come after it, or the show would collect them first.
        ops.passFinished = c.finished;
        HomeFrame* frame = CreateShownHome();
        ASSERT_NE(frame, nullptr);
        TempData::PreMasterPassTokenCollected = c.a;
        TempData::PreMasterPassBankTokenCollected = c.b;
        ASSERT_TRUE(frame->HandleGiveMasterPassCollectionReward());
        EXPECT_TRUE(log->Contains(platform::LogType::Log, c.numbers));
        // The longest case moves two steps, from 22 to 47 bank tokens, which is 1.2 s.
        engine->RunSeconds(2.0);
        // The record keeps its default event id, so the first fill is the one that moves.
        EXPECT_NEAR(frame->masterPassProgressFills[0]->fillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
    }
}

TEST_F(HomeFrameProgressTest, TheKeyAnimationByCountRunsBeforeTheFill) {
    ops.pass = MasterPassPayload{};
    ops.pass->tokens = 25;
    ops.pass->startedSession = true;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // Each state is 1.0 s long, and the times checked below are derived from that length.
    frame->btnMasterPassAnimator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(
        R"({"states": [{"name": "Idle"}, {"name": "Btn_Masterpass_Get1", "length": 1.0},
                       {"name": "Btn_Masterpass_Get2", "length": 1.0}, {"name": "Btn_Masterpass_Get3", "length": 1.0}],
            "defaultState": "Idle"})"));
    // One key, two keys and five keys pick different states. All three gains stay inside stage 2
    // (24, 23 and 20 up to 25), so the fill takes the same time in each round.
    for (auto [amount, state] : {std::pair{1, "Btn_Masterpass_Get1"}, std::pair{2, "Btn_Masterpass_Get2"},
                                 std::pair{5, "Btn_Masterpass_Get3"}}) {
        SCOPED_TRACE(amount);
        // The earlier rounds logged the same word, which would otherwise satisfy the check too
        // early.
        log->Clear();
        TempData::PreMasterPassTokenCollected = amount;
        ASSERT_TRUE(frame->HandleGiveMasterPassCollectionReward());
        engine->RunSeconds(0.1);
        EXPECT_EQ(frame->btnMasterPassAnimator->GetCurrentStateName(0), state);
        // The fill follows the state's length less 0.3 s.
        engine->RunSeconds(0.5);
        // 0.6 s have passed, and the fill is due at 1.0 - 0.3 = 0.7 s.
        EXPECT_FALSE(log->Contains(platform::LogType::Log, "action"));
        // 0.8 s: past the due time, though the button's state itself has not ended.
        engine->RunSeconds(0.2);
        EXPECT_TRUE(log->Contains(platform::LogType::Log, "action"));
        // 2.0 s in all, enough for the 0.7 s wait and the 1 s fill. The next round must start with
        // nothing pending.
        engine->RunSeconds(1.2);
        EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
    }
}

TEST_F(HomeFrameProgressTest, MasterPassCollectionSkipsWithoutPayloadFillOrOnATimeSkip) {
    ops.pass = MasterPassPayload{};
    ops.pass->tokens = 25;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);

    // A clock cheat discards what the level added.
    ops.timeSkip = true;
    TempData::PreMasterPassTokenCollected = 5;
    TempData::PreMasterPassBankTokenCollected = 2;
    // The counters are cleared even though the call reports nothing done, so the same gain cannot
    // be shown later when the clock is right again.
    EXPECT_FALSE(frame->HandleGiveMasterPassCollectionReward());
    EXPECT_EQ(TempData::PreMasterPassTokenCollected, 0);
    EXPECT_EQ(TempData::PreMasterPassBankTokenCollected, 0);

    // A missing fill is an error, and nothing waits for an animation that cannot run.
    ops.timeSkip = false;
    TempData::PreMasterPassTokenCollected = 5;
    // Emptied after the show, which needs the fills itself.
    frame->masterPassProgressFills.clear();
    EXPECT_FALSE(frame->HandleGiveMasterPassCollectionReward());
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "Cannot Handle Give Master Pass because progress fill is null or payload is null!"));
    // The check for the fill comes before the count and the hold are taken; otherwise both would
    // stay for good, with no animation to end them.
    EXPECT_EQ(frame->LiveOpsProgressPending(), 0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 0);
}

TEST_F(HomeFrameProgressTest, PresetsDrawTheStateBeforeTheLevel) {
    struct Case {
        const char* name;
        // Totals after the level, then its gains a and b; the preset subtracts them. The event id
        // picks which fill is drawn.
        int32_t tokens, bankTokens, a, b, eventId;
        bool finished;
        float fill;
    };
    // Worked through: 25 - 12 = 13 tokens, stage 1 with 3 of 10, fill 0.3575. For the bank, 47 -
    // 25 = 22, so 2 of 10, fill 0.285. Without a gain the totals are drawn as they are, from the
    // bank once the last stage is reached.
    const Case cases[] = {
        {"stage before the level", 25, 0, 12, 0, 2, false, 0.14f + 0.725f * 0.3f},  // 13 tokens: 3 of 10
        {"bank before the level", 100, 47, 0, 25, 1, false, 0.14f + 0.725f * 0.2f},  // 22 bank tokens
        {"no gain, inside a stage", 37, 0, 0, 0, 0, false, 0.14f + 0.725f * 0.7f},
        {"no gain, last stage", 100, 43, 0, 0, 0, false, 0.14f + 0.725f * 0.3f},  // the bank bar
        {"no gain, finished", 100, 0, 0, 0, 3, true, 1.f},
    };
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops.pass = MasterPassPayload{};
        ops.pass->tokens = c.tokens;
        ops.pass->bankTokens = c.bankTokens;
        ops.pass->eventId = c.eventId;
        ops.passFinished = c.finished;
        TempData::PreMasterPassTokenCollected = c.a;
        TempData::PreMasterPassBankTokenCollected = c.b;
        // Every fill is emptied first, so a value left by an earlier case cannot pass for this
        // one's drawing.
        for (auto& fill : frame->masterPassProgressFills) fill->SetFillAmount(0.f);
        // Draws at once, without an animation: the fill is read below with no frame run.
        frame->UpdatePreMasterPassProgress();
        // The fill of the payload's pass skin.
        EXPECT_NEAR(frame->masterPassProgressFills[static_cast<size_t>(c.eventId)]->fillAmount(), c.fill, 1e-4f);
    }
    // An out-of-range skin draws on the first fill.
    ops.pass->eventId = 9;
    // The screen has no tenth fill; falling back to the first keeps the index in range.
    EXPECT_EQ(frame->GetMasterPassProgressFill(&*ops.pass), frame->masterPassProgressFills[0].Get());
}

TEST_F(HomeFrameProgressTest, ClaimableStagesCountFreeOrBoughtPremiumRewards) {
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ops.pass = MasterPassPayload{};
    ops.pass->tokens = 35;  // stages 0..3
    ops.pass->startedSession = true;
    // Claims are kept in two lists, and a stage in either one counts as claimed: 0 and 1 here, 2
    // in the other.
    ops.pass->freeStageClaimed = {0, 1};
    ops.pass->freeStageClaimedAfterStartCardAlbum = {2};
    // Has no effect until the premium pass is bought; then it takes stage 0 out of the open
    // premium rewards.
    ops.pass->premiumStageClaimed = {0};

    frame->UpdateMasterPassStageCanClaim();
    EXPECT_EQ(frame->txtMasterPassStageCanClaim->text(), "1");  // stage 3's free reward
    EXPECT_TRUE(frame->masterPassStageClaimObject->activeSelf());

    ops.pass->purchasePremiumPass = true;  // premium of stages 1, 2 and 3 are open too
    frame->UpdateMasterPassStageCanClaim();
    // Stages are counted, not rewards: stage 3 has both its free and its premium reward open but
    // adds only one, or the text would read 4.
    EXPECT_EQ(frame->txtMasterPassStageCanClaim->text(), "3");
    // The argument stands in for the record's tokens. 15 tokens reach stage 1, and of stages 0 and
    // 1 only the premium reward of stage 1 is still open.
    frame->UpdateMasterPassStageCanClaim(15);  // as if at stage 1
    EXPECT_EQ(frame->txtMasterPassStageCanClaim->text(), "1");

    // Open rewards remain, but an ended session hides the badge all the same.
    ops.pass->endedSession = true;
    frame->UpdateMasterPassStageCanClaim();
    EXPECT_FALSE(frame->masterPassStageClaimObject->activeSelf());
}

// ---------------------------------------------------------------- fills

TEST_F(HomeFrameProgressTest, FillMappingsSkipTheEmptyStartOfTheArt) {
    struct Case {
        float x, pass, halloween;
    };
    // Input is clamped to 0 and 1 before it is mapped, so -0.5 reads as empty and 3 as full. The
    // pass maps to 0.14 + 0.725x and Halloween to 0.095 + 0.8x; at one half that is 0.5025 and
    // 0.495.
    for (const Case c : {Case{-0.5f, 0.14f, 0.095f}, Case{0.f, 0.14f, 0.095f}, Case{0.5f, 0.5025f, 0.495f},
                         Case{1.f, 0.865f, 0.895f}, Case{3.f, 0.865f, 0.895f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(HomeFrame::ValidateProgressFillMasterPass(c.x), c.pass, 1e-6f);
        EXPECT_NEAR(HomeFrame::ValidateProgressFillHalloween(c.x), c.halloween, 1e-6f);
    }
}

TEST_F(HomeFrameProgressTest, ProgressFillRunsStageByStageInItsTimes) {
    struct Case {
        const char* name;
        // remaining is the progress inside the current stage, out of required.
        int32_t current, previous, maximum, remaining, required;
        std::vector<float> stageTimes;  // when each new stage is reported
        float duration;
        float fill;  // mapped
    };
    auto f = &HomeFrame::ValidateProgressFillMasterPass;
    // Each new stage takes 0.6 s and is reported halfway, so three stages report at 0.3, 0.9 and
    // 1.5 s and end at 1.8 s. Without a new stage the fill lasts 1 s. With nothing required it
    // ends empty instead of dividing by zero, and at the maximum it ends full although nothing
    // remains.
    const std::vector<Case> cases = {
        {"nothing required", 3, 1, 10, 4, 0, {}, 1.0f, f(0.f)},
        {"same stage", 2, 2, 10, 4, 10, {}, 1.0f, f(0.4f)},
        {"one stage", 3, 2, 10, 4, 10, {0.3f}, 0.6f, f(0.4f)},
        {"three stages", 5, 2, 10, 4, 10, {0.3f, 0.9f, 1.5f}, 1.8f, f(0.4f)},
        {"at the maximum", 10, 9, 10, 0, 10, {0.3f}, 0.6f, f(1.f)},
    };
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    auto* image = platform::GameObject::Create("Fill")->AddComponent<platform::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from every expected end value, so the animation must have written what is
        // read at the end.
        image->SetFillAmount(0.5f);
        std::vector<std::pair<int32_t, float>> stages;
        std::optional<float> finishedAfter;
        const float start = platform::Time::time();
        // The callbacks write to locals of this round by reference, so the round may not end
        // before the animation does.
        frame->AnimationUpdateProgressFill(
            "master_pass", image, f,
            [&](int32_t stage) {
                stages.emplace_back(stage, platform::Time::time() - start);
            },
            c.current, c.previous, c.maximum, c.remaining, c.required,
            [&] { finishedAfter = platform::Time::time() - start; });
        // The extra 0.2 s is room for the last frame; the finish time itself is checked against
        // the tighter tolerance below.
        engine->RunSeconds(c.duration + 0.2);
        ASSERT_TRUE(finishedAfter.has_value());
        EXPECT_NEAR(*finishedAfter, c.duration, 0.05f);
        ASSERT_EQ(stages.size(), c.stageTimes.size());
        for (size_t i = 0; i < stages.size(); ++i) {
            // Stages come one at a time and in order, with none skipped: from 2 to 5 the reports
            // are 3, 4 and 5.
            EXPECT_EQ(stages[i].first, c.previous + static_cast<int32_t>(i) + 1);
            EXPECT_NEAR(stages[i].second, c.stageTimes[i], 0.05f);
        }
        EXPECT_NEAR(image->fillAmount(), c.fill, 1e-4f);
    }
}

// ---------------------------------------------------------------- countdowns

TEST_F(HomeFrameProgressTest, DailyCountdownCountsToLocalMidnightEverySecond) {
    // A minute and a half before midnight, given as local time because the reset is at local
    // midnight.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 23, 58, 30, platform::DateTimeKind::Local));
    EXPECT_EQ(HomeFrame::GetTimeUntilNextReset(), TimeSpan::FromSeconds(90));
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    // The show may have started the countdown; stopping it and emptying the text gives the timing
    // below a known start.
    frame->StopDailyCountdown();
    frame->textDaily->SetText("");

    frame->StartDailyCountdown();
    frame->StartDailyCountdown();  // one routine only
    EXPECT_TRUE(frame->IsDailyCountdownRunning());
    engine->RunSeconds(0.9);
    EXPECT_EQ(frame->textDaily->text(), "");  // the first update comes after 1 s
    engine->RunSeconds(0.2);
    // Still the full 90 s although the engine ran 1.1 s: the device clock moves only when the test
    // advances it, and the text is computed from that clock.
    EXPECT_EQ(frame->textDaily->text(), "01:30");
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(10));
    engine->RunSeconds(1.0);
    // 90 - 10 = 80 s, picked up by the next tick.
    EXPECT_EQ(frame->textDaily->text(), "01:20");

    frame->StopDailyCountdown();
    EXPECT_FALSE(frame->IsDailyCountdownRunning());
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(10));
    // Two ticks' worth of time with a changed clock: a routine still alive would have written
    // 01:10.
    engine->RunSeconds(2.0);
    EXPECT_EQ(frame->textDaily->text(), "01:20");

    // Just past midnight the next reset is a whole day away.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 11, 0, 0, 0, platform::DateTimeKind::Local));
    // At midnight itself the answer is the next midnight, not zero.
    EXPECT_EQ(HomeFrame::GetTimeUntilNextReset(), TimeSpan::FromHours(24));
}

TEST_F(HomeFrameProgressTest, CoinOffersCountdownReadsFinishedAtFiveMinutesAndEnds) {
    const DateTime start(2026, 3, 10, 12, 0, 0, platform::DateTimeKind::Local);
    // 298 s into the five minutes, so 2 s are left when the home is shown.
    platform::DeviceClock::SetUtcNow(start + TimeSpan::FromSeconds(298));
    GameData::Instance()->level = 20;
    // Start time and level are set before the show, because that is when the button and its
    // countdown are decided.
    GameData::Instance()->SetStartCoinOffersTime(start);
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->btnCoinOffers->gameObject().activeSelf());
    // The show started its countdown even though the entry's checks had shown the button.
    ASSERT_TRUE(frame->IsCoinOffersCountdownRunning());
    EXPECT_EQ(frame->textCoinOffers->text(), "00:02");

    // The limit itself belongs to the offers: at 300 s the text changes, but the button stays
    // until a later tick finds the time exceeded.
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(2));  // exactly 300 s
    engine->RunSeconds(1.05);
    EXPECT_EQ(frame->textCoinOffers->text(), "Finished");
    EXPECT_TRUE(frame->btnCoinOffers->gameObject().activeSelf());

    platform::DeviceClock::Advance(TimeSpan::FromSeconds(1));  // past it: the offers end
    engine->RunSeconds(1.0);
    EXPECT_EQ(frame->textCoinOffers->text(), "Finished");
    EXPECT_FALSE(frame->btnCoinOffers->gameObject().activeSelf());
    // The start time is cleared in the record as well, so the offers are over for a later home
    // too, not just hidden on this one.
    EXPECT_EQ(GameData::Instance()->StartCoinOffersTime(), DateTime::MinValue());
    // The routine stops on the tick after the one that ended the offers, hence one more second.
    engine->RunSeconds(1.0);
    EXPECT_FALSE(frame->IsCoinOffersCountdownRunning());
}

// The token collection's parts come only from its registration: without it the active bar carries
// no stage bar and the screen's seam answers nothing; registered parts are what the seam forwards
// to, and a second registration is refused.
TEST_F(HomeFrameProgressTest, TheTokenCollectionsPartsComeOnlyFromItsRegistration) {
    // Taken away before the home is created, since the bar gets its parts while the screen is
    // being built.
    UnregisterTokenCollectionHomeEntries();
    GameData::Instance()->level = 20;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->tokenBarActive->gameObject().GetComponentInChildren<HomeTokenStageBar>(true), nullptr);
    // A plain object, because the scripted one installed by the fixture overrides these calls and
    // would hide the forwarding.
    HomeLiveOps plain;
    // Starts with a real state, so the check shows that a refused call overwrites it with
    // Unavailable rather than leaving it alone.
    TokenCollectionCycleState state = TokenCollectionCycleState::Active;
    EXPECT_FALSE(plain.TokenCollectionTryGetCyclePresentationState(state));
    EXPECT_EQ(state, TokenCollectionCycleState::Unavailable);
    EXPECT_EQ(plain.TokenCollectionFindPayload(), nullptr);

    auto payload = std::make_shared<TokenPayload>();
    int saved = 0;
    HomeTokenCollectionParts parts;
    parts.findPayload = [payload] { return payload; };
    // Counts by reference to a local, so the registration has to be removed before this test
    // returns.
    parts.savePayload = [&saved](std::shared_ptr<TokenPayload>) { ++saved; };
    ASSERT_TRUE(HomeTokenCollection::Register(parts));
    // The refused registration leaves the first in force, as the calls below show.
    EXPECT_FALSE(HomeTokenCollection::Register(parts));
    EXPECT_EQ(plain.TokenCollectionFindPayload(), payload);
    plain.TokenCollectionSavePayload(payload);
    EXPECT_EQ(saved, 1);
    HomeTokenCollection::Unregister();
}

// The season pass's parts come only from its registration: without it the pass button carries no
// notice dot, the events' column no pass icons, and the screen's seam answers no record and no
// stage; registered parts are what the seam forwards to, and a second registration is refused.
TEST_F(HomeFrameProgressTest, TheSeasonPassPartsComeOnlyFromItsRegistration) {
    // Only the registration is removed; the fixture's scripted pass is still enabled, so the
    // missing dot and icons are due to the missing parts.
    UnregisterMasterPassHomeEntries();
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->btnMasterPassActive->gameObject().GetComponent<HomeNoticeDot>(), nullptr);
    EXPECT_EQ(frame->masterPassIconManager.Get(), nullptr);
    HomeLiveOps plain;
    EXPECT_EQ(plain.MasterPassFindPayload(), nullptr);
    EXPECT_EQ(plain.MasterPassMaxStage(nullptr), 0);
    // With no record to find, the event counts as absent, which callers treat like an ended one.
    EXPECT_TRUE(plain.IsPayloadAbsentOrEnded(MasterPassService::EventId));

    MasterPassPayload payload;
    payload.tokens = 7;
    HomeMasterPassParts parts;
    parts.findPayload = [&payload] { return &payload; };
    // A rule unlike the real one: 7 from the record plus 2 from the argument give 9 only if both
    // are passed through.
    parts.convertToStage = [](const MasterPassPayload* record, int32_t tokens) {
        return record->tokens + tokens;
    };
    ASSERT_TRUE(HomeMasterPass::Register(parts));
    EXPECT_FALSE(HomeMasterPass::Register(parts));
    EXPECT_EQ(plain.MasterPassFindPayload(), &payload);
    EXPECT_EQ(plain.MasterPassConvertToStage(&payload, 2), 9);
    // The parts point to this test's local record, so they must not stay registered after it.
    HomeMasterPass::Unregister();
}

// The Halloween feature's parts likewise: unwired, its button has no notice dot and the seam no
// record (a stage needs at least one candy); registered parts are what the seam forwards to.
TEST_F(HomeFrameProgressTest, TheHalloweenPartsComeOnlyFromItsRegistration) {
    // As with the pass, removed before the screen is built, because the dot is attached while
    // building.
    UnregisterHalloweenHomeEntries();
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->btnHalloween->gameObject().GetComponent<HomeNoticeDot>(), nullptr);
    HomeLiveOps plain;
    EXPECT_EQ(plain.HalloweenFindPayload(), nullptr);
    // Unwired, the answer is 1 and not 0, so a caller dividing progress by it stays clear of a
    // zero divisor.
    EXPECT_EQ(plain.HalloweenGetTokenRequiredAt(3), 1);

    HalloweenPayload payload;
    HomeHalloweenParts parts;
    parts.findPayload = [&payload] { return &payload; };
    // Only the record lookup is supplied; parts may be registered without the other functions.
    ASSERT_TRUE(HomeHalloween::Register(parts));
    EXPECT_FALSE(HomeHalloween::Register(parts));
    EXPECT_EQ(plain.HalloweenFindPayload(), &payload);
    HomeHalloween::Unregister();
}

}  // namespace
