// Swamp Quest's home-flow steps: the start step runs only on the way back from a level, once per
// window, forcing the start popup only for a player who never started a run, and lasts until the
// start popup and what it opened have closed; the result step plays a lost run's animation or a
// won run's final jump and prize, and then the start popup when the event is back at Start.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SwampQuestScreensFixture.h"
#include "events/swamp_quest/ui/SwampQuestHomeFlowSteps.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/ScriptableObject.h"
#include "ui_kit/kit/KitButton.h"

namespace swamp_screens_test {
namespace {

using Reason = SwampQuestResultStepSO::Reason;

// Adds to the shared fixture a home flow and one fresh instance of each step. Several tests below
// call TearDown and SetUp per case, so anything reached through these members must be read again
// after SetUp; the case lambdas capture `this` for that reason.
class SwampQuestStepsTest : public SwampQuestScreensTest {
  protected:
    // The base goes first, since it builds the engine and the event that the objects below work
    // with.
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        flow = platform::GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
        // The default is a return from a level, the one entry the start step accepts; cases that
        // need another entry call ComeHome again.
        ComeHome(HomeFlowTrigger::GameToHome);
        startStep = platform::ScriptableObject::CreateInstance<SwampQuestStartStepSO>();
        resultStep = platform::ScriptableObject::CreateInstance<SwampQuestResultStepSO>();
    }
    // The flow has no profile: this only records how the home screen was entered.
    void ComeHome(HomeFlowTrigger trigger) { flow->HasExecutableStep(trigger); }
    // Asks for a reason only once the step agrees to run. The optional keeps "does not run" apart
    // from reason 0, which is a real answer: the start step gives it.
    static std::optional<int32_t> Check(HomeFlowStepSO* step) {
        if (!step->CanExecute()) return std::nullopt;
        return step->GetReason();
    }
    // Waits until the step's routine has ended, at most `frames` frames.
    bool EndsWithin(const platform::RoutineHandle& step, int frames) {
        // The handle is read once more after RunUntil gives up, so a routine that ended in the
        // last allowed frame still counts as ended.
        return engine->RunUntil([&step] { return !step.IsRunning(); }, frames) || !step.IsRunning();
    }

    // Reassigned by each SetUp. The "no home flow" case destroys the manager's object, after which
    // this pointer must not be used until the next SetUp.
    HomeFlowManager* flow = nullptr;
    SwampQuestStartStepSO* startStep = nullptr;
    SwampQuestResultStepSO* resultStep = nullptr;
};

TEST_F(SwampQuestStepsTest, StepsAreRegisteredUnderTheirClassNamesInTheFlowsUtilityCategory) {
    // Entries left from elsewhere would let the lookups below pass without the registration under
    // test, so both names are cleared first.
    for (const char* name : {"SwampQuestStartStepSO", "SwampQuestResultStepSO"})
        HomeFlowSteps::Unregister(name);
    RegisterSwampQuestHomeFlowSteps();
    for (const char* name : {"SwampQuestStartStepSO", "SwampQuestResultStepSO"}) {
        HomeFlowStepSO* step = HomeFlowSteps::Get(name);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->stepName, name);
        EXPECT_EQ(step->CategoryForFlow(), HomeFlowCategory::Utility);
        EXPECT_FALSE(step->ForceBypassQuotaFlag);
        EXPECT_FALSE(step->IsForcedBeforeCanExecute());
        HomeFlowSteps::Unregister(name);
    }
    EXPECT_EQ(startStep->eventId, "swamp_quest");
    EXPECT_EQ(resultStep->eventId, "swamp_quest");
}

TEST_F(SwampQuestStepsTest, StartStepRunsOnlyComingHomeFromALevelOncePerWindow) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool runs;
    };
    // The first case is the baseline that runs; each later one changes a single condition and must
    // stop the step. The last sets the clock to Tuesday 03:00 UTC, three hours after the first
    // window closed.
    const std::vector<Case> cases = {
        {"back from a level in Start", [] {}, true},
        {"home entry at app start", [this] { ComeHome(HomeFlowTrigger::EntryToHome); }, false},
        {"no home flow", [this] { platform::Object::DestroyImmediate(&flow->gameObject()); }, false},
        {"no event under the id", [this] { startStep->eventId = "other"; }, false},
        {"start popup already shown after a result", [this] { event->MarkStartShownAfterLose(); }, false},
        {"auto-start already shown in this window", [this] { AutoStartShownInThisWindow(); }, false},
        {"a run is on", [this] { Running(); }, false},
        {"outside a window", [this] { clock->now = kWindowStart.AddDays(1).AddHours(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once before the body, so each case tears down
        // first. The final SetUp is then matched by the framework's own TearDown.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Check(startStep), c.runs ? std::optional<int32_t>(0) : std::nullopt);
    }
}

TEST_F(SwampQuestStepsTest, StartStepForcesThePopupOnlyForANeverStartedPlayer) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool forced;
    };
    const std::vector<Case> cases = {
        {"never started", [] {}, true},
        {"first run done", [this] { State().firstRunDone = true; }, false},
        {"a run long over, first run not marked",
         [this] {
             // A run started 220 minutes ago and lost 120 minutes ago. With the animation no
             // longer pending the event is back at Start, and with firstRunDone cleared only the
             // run's own record shows that the player has played.
             Lost(120);
             State().loseAnimPending = false;
             State().firstRunDone = false;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        ASSERT_EQ(Check(startStep), 0);
        // The routine runs up to its first wait inside this call, so the popup can be looked up
        // without stepping a frame.
        platform::RoutineHandle step = Run(startStep->Execute());
        SwampQuestStartPopup* popup = StartPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsForced(), c.forced);
        EXPECT_FALSE(popup->ByClick());
        // Shown for this window: the step does not ask again on the next visit.
        EXPECT_TRUE(event->AutoStartShownThisWindow());
        // Checked while the popup is still up: the window is marked when the popup shows, not when
        // it closes.
        EXPECT_FALSE(startStep->CanExecute());
        popup->Hide();
        EXPECT_TRUE(EndsWithin(step, 5));
    }
}

TEST_F(SwampQuestStepsTest, StartStepLastsUntilTheStartPopupAndWhatItOpenedHaveClosed) {
    ASSERT_EQ(Check(startStep), 0);
    platform::RoutineHandle step = Run(startStep->Execute());
    SwampQuestStartPopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnStart);
    popup->btnStart->OnClicked.Invoke();
    EXPECT_EQ(event->Status(), SwampQuestStatus::Running);
    auto* matchmaking = Showing<TestMatchmakingPopup>();
    ASSERT_NE(matchmaking, nullptr);
    EXPECT_FALSE(matchmaking->ByClick());
    // The start popup is already hidden here, so only the matchmaking popup can be holding the
    // step open during these ten frames.
    engine->RunFrames(10);
    EXPECT_TRUE(step.IsRunning());
    matchmaking->Hide();
    EXPECT_TRUE(EndsWithin(step, 5));
}

TEST_F(SwampQuestStepsTest, ResultStepAsksOnlyForAResultToPlay) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<int32_t> reason;
    };
    // Won(5) ended five minutes ago and has a prize to give. Won(-30) already holds a win, but its
    // end lies 30 minutes ahead (started 570 minutes ago, 600 long), so there is nothing to play
    // yet.
    const std::vector<Case> cases = {
        {"prize pending", [this] { Won(5); }, static_cast<int32_t>(Reason::Reward)},
        {"lose animation pending", [this] { Lost(5); }, static_cast<int32_t>(Reason::LoseAnim)},
        {"lose animation pending, entered at app start",
         [this] {
             // Unlike the start step, the result step does not depend on how the home screen was
             // entered.
             Lost(5);
             ComeHome(HomeFlowTrigger::EntryToHome);
         },
         static_cast<int32_t>(Reason::LoseAnim)},
        {"start", [] {}, std::nullopt},
        {"running", [this] { Running(); }, std::nullopt},
        {"waiting for the run's end", [this] { Won(-30); }, std::nullopt},
        {"no event under the id",
         [this] {
             Won(5);
             resultStep->eventId = "other";
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Check(resultStep), c.reason);
    }
}

TEST_F(SwampQuestStepsTest, ResultStepAfterALossPlaysTheLoseAnimationThenTheStartPopup) {
    // Eliminated 40 minutes ago: the cooldown is over, and this window's own start popup was shown.
    Lost(40);
    // With the window marked, the start popup expected below can only come from the result step's
    // own rule after a loss, which ignores that mark. After a win the mark does count, as the next
    // test shows.
    AutoStartShownInThisWindow();
    ASSERT_EQ(Check(resultStep), static_cast<int32_t>(Reason::LoseAnim));
    platform::RoutineHandle step = Run(resultStep->Execute());
    TestMainScreen* main = Showing<TestMainScreen>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Mode(), SwampQuestPresentation::LoseAnim);
    EXPECT_FALSE(main->ByClick());
    engine->RunFrames(3);
    EXPECT_EQ(StartPopup(), nullptr);
    main->Hide();
    engine->RunFrames(1);

    SwampQuestStartPopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsForced());
    EXPECT_FALSE(popup->ByClick());
    EXPECT_TRUE(event->StartShownAfterLoseThisSession);
    popup->Hide();
    EXPECT_TRUE(EndsWithin(step, 5));
    // Back from the next level: the start step stays quiet until the app restarts or a run starts.
    State().autoStartShownWindowUtc = 0;
    // The window mark was just cleared, so the refusal must come from the session flag checked
    // above.
    EXPECT_FALSE(startStep->CanExecute());
}

TEST_F(SwampQuestStepsTest, ResultStepAfterAWinOpensTheStartPopupOnlyWhenThisWindowHadNone) {
    for (bool shownInWindow : {true, false}) {
        SCOPED_TRACE(shownInWindow);
        TearDown();
        SetUp();
        // The run ended 65 minutes ago: once the prize is claimed, its cooldown is over.
        Won(65);
        if (shownInWindow) AutoStartShownInThisWindow();
        ASSERT_EQ(Check(resultStep), static_cast<int32_t>(Reason::Reward));
        platform::RoutineHandle step = Run(resultStep->Execute());
        TestMainScreen* main = Showing<TestMainScreen>();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->Mode(), SwampQuestPresentation::OthersFinalJump);
        // Hides the screen and runs the action it was handed; the prize popup is expected one
        // frame later.
        main->FinishFinalJump();
        engine->RunFrames(1);
        TestRewardPopup* reward = Showing<TestRewardPopup>();
        ASSERT_NE(reward, nullptr);
        // Claims before hiding, so the event has left its prize state by the time the step sees
        // the popup closed.
        reward->Claim();
        engine->RunFrames(2);
        // Without this check a missing start popup could merely mean that the event was not at
        // Start; with it, the window mark is what decides.
        ASSERT_EQ(event->Status(), SwampQuestStatus::Start);

        SwampQuestStartPopup* popup = StartPopup();
        EXPECT_EQ(popup != nullptr, !shownInWindow);
        EXPECT_EQ(event->StartShownAfterLoseThisSession, !shownInWindow);
        if (popup) popup->Hide();
        EXPECT_TRUE(EndsWithin(step, 5));
    }
}

TEST_F(SwampQuestStepsTest, StepsWithoutTheirEventEndAtOnce) {
    startStep->eventId = "other";
    resultStep->eventId = "other";
    // With no event there is nothing to wait for, so each routine must finish inside the Run call
    // itself, with no frame stepped. The casts give the braced list a single element type.
    for (HomeFlowStepSO* step :
         {static_cast<HomeFlowStepSO*>(startStep), static_cast<HomeFlowStepSO*>(resultStep)})
        EXPECT_FALSE(Run(step->OnExecute()).IsRunning());
    EXPECT_EQ(ShowingCount(), 0);
}

}  // namespace
}  // namespace swamp_screens_test
