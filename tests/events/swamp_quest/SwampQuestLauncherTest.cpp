// The Swamp Quest popup launcher on stepped frames: waits that end when their popup hides and also
// when it goes away without hiding, the wait for a whole chain of popups, what a tap on the home
// icon opens in each status, the reward flow with its bounded wait for flying coins, and the
// level-exit presentation's ends.
#include <functional>
#include <string>
#include <vector>

#include "SwampQuestScreensFixture.h"
#include "platform/engine/Time.h"

namespace swamp_screens_test {
namespace {

using Presentation = SwampQuestPresentation;

class SwampQuestLauncherTest : public SwampQuestScreensTest {
  protected:
    SwampQuestPopupLauncher launcher{nullptr};
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        launcher = SwampQuestPopupLauncher(event);
    }
};

TEST_F(SwampQuestLauncherTest, PushBindsAndSetsOptionsBeforeTheShow) {
    auto* screen =
        dynamic_cast<TestMainScreen*>(launcher.OpenMain(Presentation::LoseAnim, nullptr, /*byClick=*/true));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Event(), event);
    ASSERT_NE(screen->Launcher(), nullptr);
    EXPECT_EQ(screen->Launcher()->Event(), event);
    EXPECT_EQ(screen->Mode(), Presentation::LoseAnim);
    EXPECT_TRUE(screen->ByClick());
    EXPECT_EQ(screen->shows, 1);

    // No template: nothing opens, and a wait on it ends in the step it started.
    EXPECT_EQ(launcher.OpenTutorial(), nullptr);
    EXPECT_FALSE(Run(launcher.PushAndWait<SwampQuestTutorialPopup>("SwampQuestTutorialPopup")).IsRunning());
}

TEST_F(SwampQuestLauncherTest, PushAndWaitEndsWhenThePopupHidesOrGoesWithoutHiding) {
    enum class End { Hide, Destroy, TurnedOff };
    for (End end : {End::Hide, End::Destroy, End::TurnedOff}) {
        TestMatchmakingPopup* popup = nullptr;
        platform::RoutineHandle wait = Run(launcher.PushAndWait<TestMatchmakingPopup>(
            launcher.Names().matchmaking, [&popup](TestMatchmakingPopup* pushed) { popup = pushed; }));
        ASSERT_NE(popup, nullptr);
        engine->RunFrames(3);
        EXPECT_TRUE(wait.IsRunning());
        switch (end) {
            case End::Hide:
                popup->Hide();
                break;
            case End::Destroy:
                // Gone without ever calling its hide callback: the wait must not hang on it.
                platform::Object::Destroy(&popup->gameObject());
                break;
            case End::TurnedOff:
                // A scene load turns every popup off without their hide callbacks.
                FrameManager::Instance()->TurnOffAllFrames();
                break;
        }
        engine->RunFrames(1);
        EXPECT_FALSE(wait.IsRunning()) << static_cast<int>(end);
    }
}

TEST_F(SwampQuestLauncherTest, PushAndWaitKeepsTheHideCallbackThatWasThere) {
    TestMatchmakingPopup* popup = nullptr;
    platform::RoutineHandle wait = Run(launcher.PushAndWait<TestMatchmakingPopup>(
        launcher.Names().matchmaking, [&popup](TestMatchmakingPopup* pushed) { popup = pushed; }));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ownHiddenCalls, 0);
    popup->Hide();
    EXPECT_EQ(popup->ownHiddenCalls, 1);  // the popup's own callback, set as it showed, still runs
    engine->RunFrames(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(SwampQuestLauncherTest, FramesClosedWaitsForAPopupOpenedFromAnothersHide) {
    SwampQuestMainScreen* chained = nullptr;
    SwampQuestMatchmakingPopup* first = launcher.OpenMatchmaking(false);
    ASSERT_NE(first, nullptr);
    platform::RoutineHandle wait = Run(SwampQuestPopupLauncher::WaitSwampFramesClosed());
    engine->RunFrames(5);
    EXPECT_TRUE(wait.IsRunning());
    // Hides and, from its completion, opens the next screen: no idle frame in between.
    first->Hide([this, &chained] { chained = launcher.OpenMain(Presentation::None, nullptr, false); });
    ASSERT_NE(chained, nullptr);
    engine->RunFrames(5);
    EXPECT_TRUE(wait.IsRunning());

    chained->Hide();
    engine->RunFrames(2);
    EXPECT_TRUE(wait.IsRunning());  // three idle frames in a row are needed
    engine->RunFrames(2);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(SwampQuestLauncherTest, IconTapOpensWhatTheStatusCallsFor) {
    enum class Opens { Nothing, Start, Main, Reward, End };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        SwampQuestStatus status;
        Opens opens;
        Presentation presentation;  // Main
        bool isWin;                 // End
    };
    const std::vector<Case> cases = {
        {"start", [] {}, SwampQuestStatus::Start, Opens::Start, Presentation::None, false},
        {"running", [this] { Running(); }, SwampQuestStatus::Running, Opens::Main, Presentation::None, false},
        {"waiting run end", [this] { Won(-30); }, SwampQuestStatus::WaitingRunEnd, Opens::Main,
         Presentation::None, false},
        {"prize, final jump not shown", [this] { Won(5); }, SwampQuestStatus::RewardPending, Opens::Main,
         Presentation::OthersFinalJump, false},
        {"prize, final jump shown",
         [this] {
             Won(5);
             event->MarkFinalJumpShown();
         },
         SwampQuestStatus::RewardPending, Opens::Reward, Presentation::None, false},
        {"lose animation", [this] { Lost(5); }, SwampQuestStatus::LoseAnimPending, Opens::Main,
         Presentation::LoseAnim, false},
        {"finished, won",
         [this] {
             Won(5);
             event->ClaimReward();
         },
         SwampQuestStatus::Finished, Opens::End, Presentation::None, true},
        {"finished, lost",
         [this] {
             Lost(5);
             event->MarkLoseAnimShown();
         },
         SwampQuestStatus::Finished, Opens::End, Presentation::None, false},
        {"cooldown",
         [this] {
             Lost(5);
             State().loseAnimPending = false;
         },
         SwampQuestStatus::Cooldown, Opens::Nothing, Presentation::None, false},
        {"hidden, outside a window", [this] { clock->now = kWindowStart.AddDays(1).AddHours(3); },
         SwampQuestStatus::Hidden, Opens::Nothing, Presentation::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        ASSERT_EQ(event->Status(), c.status);
        launcher.OpenForIconTap();

        SwampQuestStartPopup* start = StartPopup();
        TestMainScreen* main = Showing<TestMainScreen>();
        TestRewardPopup* reward = Showing<TestRewardPopup>();
        TestEndPopup* end = Showing<TestEndPopup>();
        EXPECT_EQ(ShowingCount(), c.opens == Opens::Nothing ? 0 : 1);
        EXPECT_EQ(start != nullptr, c.opens == Opens::Start);
        EXPECT_EQ(main != nullptr, c.opens == Opens::Main);
        EXPECT_EQ(reward != nullptr, c.opens == Opens::Reward);
        EXPECT_EQ(end != nullptr, c.opens == Opens::End);
        if (start) {
            EXPECT_FALSE(start->IsForced());
            EXPECT_TRUE(start->ByClick());
        }
        if (main) {
            EXPECT_EQ(main->Mode(), c.presentation);
            EXPECT_TRUE(main->ByClick());
            // Only the prize's final jump goes on to the reward popup, once the jump is done.
            EXPECT_EQ(static_cast<bool>(main->PresentationDone()),
                      c.presentation == Presentation::OthersFinalJump);
            if (main->PresentationDone()) {
                main->FinishFinalJump();
                EXPECT_NE(Showing<TestRewardPopup>(), nullptr);
            }
        }
        if (end) {
            EXPECT_EQ(end->IsWin, c.isWin);
            EXPECT_TRUE(end->resultSeenAtShow);
        }
    }
}

TEST_F(SwampQuestLauncherTest, RewardFlowShowsTheFinalJumpThenThePrize) {
    Won(5);
    platform::RoutineHandle flow = Run(launcher.RewardFlow());
    TestMainScreen* main = Showing<TestMainScreen>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Mode(), Presentation::OthersFinalJump);
    EXPECT_FALSE(main->ByClick());
    engine->RunFrames(3);
    EXPECT_EQ(Showing<TestRewardPopup>(), nullptr);
    main->FinishFinalJump();
    engine->RunFrames(1);
    TestRewardPopup* reward = Showing<TestRewardPopup>();
    ASSERT_NE(reward, nullptr);
    reward->Claim();
    engine->RunFrames(1);
    EXPECT_FALSE(flow.IsRunning());
    EXPECT_EQ(event->Status(), SwampQuestStatus::Finished);
}

TEST_F(SwampQuestLauncherTest, RewardFlowAfterTheScreenClosedEarlyShowsThePrizeOnlyWhilePending) {
    for (bool claimedMeanwhile : {false, true}) {
        SCOPED_TRACE(claimedMeanwhile);
        TearDown();
        SetUp();
        Won(5);
        platform::RoutineHandle flow = Run(launcher.RewardFlow());
        TestMainScreen* main = Showing<TestMainScreen>();
        ASSERT_NE(main, nullptr);
        if (claimedMeanwhile) event->ClaimReward();
        main->Hide();  // closed before the final jump ended
        engine->RunFrames(1);
        EXPECT_EQ(Showing<TestRewardPopup>() != nullptr, !claimedMeanwhile);
        EXPECT_EQ(flow.IsRunning(), !claimedMeanwhile);
    }
}

TEST_F(SwampQuestLauncherTest, RewardFlowWaitsForFlyingCoinsAtMostThreeRealSeconds) {
    struct Case {
        const char* name;
        double landAfter;  // seconds after the popup hid; negative: the coins never land
        double endsBy;
    };
    const Case cases[] = {{"coins land after a second", 1.0, 1.0}, {"coins keep flying", -1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Won(5);
        event->MarkFinalJumpShown();
        platform::RoutineHandle flow = Run(launcher.RewardFlow());
        TestRewardPopup* reward = Showing<TestRewardPopup>();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(Showing<TestMainScreen>(), nullptr);
        // The wait counts real time: a stopped game clock must not hold it.
        platform::Time::SetTimeScale(0.f);
        reward->flying = true;
        reward->Claim();
        engine->RunFrames(1);
        const double hidAt = platform::Time::realtimeSinceStartupAsDouble();
        while (flow.IsRunning() && platform::Time::realtimeSinceStartupAsDouble() - hidAt < 5.0) {
            if (c.landAfter >= 0 && platform::Time::realtimeSinceStartupAsDouble() - hidAt >= c.landAfter)
                reward->flying = false;
            engine->RunFrames(1);
        }
        const double waited = platform::Time::realtimeSinceStartupAsDouble() - hidAt;
        EXPECT_FALSE(flow.IsRunning());
        EXPECT_GE(waited, c.endsBy - 0.05);
        EXPECT_LE(waited, c.endsBy + 0.1);
    }
}

TEST_F(SwampQuestLauncherTest, LevelExitEndsWhenItsPresentationIsDoneOrTheScreenGoes) {
    enum class End { Done, Hidden, Destroyed, TurnedOff };
    for (End end : {End::Done, End::Hidden, End::Destroyed, End::TurnedOff}) {
        SCOPED_TRACE(static_cast<int>(end));
        TearDown();
        SetUp();
        platform::RoutineHandle exit = Run(launcher.OpenMainForLevelExit(Presentation::HalfProgress));
        TestMainScreen* main = Showing<TestMainScreen>();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->Mode(), Presentation::HalfProgress);
        EXPECT_FALSE(main->ByClick());
        EXPECT_FALSE(main->PresentationDone());
        EXPECT_TRUE(main->levelExitAtShow);  // the continue button is decided as the screen opens
        engine->RunFrames(3);
        EXPECT_TRUE(exit.IsRunning());
        switch (end) {
            case End::Done:
                // The screen stays up (it hides once the level has been left); the gate goes on now.
                main->LevelExitDone()();
                break;
            case End::Hidden:
                main->Hide();
                break;
            case End::Destroyed:
                platform::Object::Destroy(&main->gameObject());
                break;
            case End::TurnedOff:
                main->gameObject().SetActive(false);
                break;
        }
        engine->RunFrames(1);
        EXPECT_FALSE(exit.IsRunning());
    }
}

// When a push makes nothing (here the screens' templates are missing; the manager itself is made
// on demand), every routine of the launcher still ends at once, and nothing the player has won is
// lost or paid unseen: the prize stays pending until a reward popup shows it, and a lose animation
// stays to be shown.
TEST_F(SwampQuestLauncherTest, RoutinesEndWhenNothingOpensAndThePrizeWaitsForItsPopup) {
    const SwampQuestPopupNames names;
    platform::Templates::Unregister(names.main);
    platform::Templates::Unregister(names.reward);
    GameData::Install(GameData::CreateGameData());
    const int32_t coins = GameData::Instance()->Coin();

    Running();
    EXPECT_FALSE(Run(launcher.OpenMainForLevelExit(Presentation::Jump)).IsRunning());
    EXPECT_EQ(launcher.OpenMain(Presentation::None, nullptr, /*byClick=*/true), nullptr);

    store->state = std::make_shared<SwampQuestState>();
    Lost(5);
    EXPECT_FALSE(Run(launcher.OpenMainAndWait(Presentation::LoseAnim)).IsRunning());
    EXPECT_EQ(event->Status(), SwampQuestStatus::LoseAnimPending);

    store->state = std::make_shared<SwampQuestState>();
    Won(5);
    ASSERT_EQ(event->Status(), SwampQuestStatus::RewardPending);
    EXPECT_FALSE(Run(launcher.RewardFlow()).IsRunning());
    EXPECT_EQ(launcher.OpenReward(), nullptr);
    launcher.OpenForIconTap();
    engine->RunFrames(1);
    EXPECT_FALSE(State().rewardClaimed);
    EXPECT_EQ(event->Status(), SwampQuestStatus::RewardPending);
    EXPECT_EQ(GameData::Instance()->Coin(), coins);

    // Once the popup is there again, the prize is shown and claimed by it.
    RegisterStandIn<TestRewardPopup>(names.reward);
    auto* reward = dynamic_cast<TestRewardPopup*>(launcher.OpenReward());
    ASSERT_NE(reward, nullptr);
    reward->Claim();
    EXPECT_TRUE(State().rewardClaimed);
}

}  // namespace
}  // namespace swamp_screens_test
