// The board's shell on the engine's frame clock: the first opening starts at the prize, pushes the
// tutorial, saves the flag and tours down to the start in 2 s without progression; a later opening
// puts the previous streak at the target point; ScrollTo outside the active targets gives none;
// the buttons do nothing while the input is locked; Play asks the interaction clock check; Info
// pushes the tutorial and the close report carries it. Then the unlock popup and the templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/CycleManagerTestSupport.h"
#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/ui/WinStreakBoardFixture.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "events/streaks/win_streak/ui/WinStreakTutorialPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using test::WinStreakBoardTest;

// Fixture for tests that open the board through Show, as a player would. Each test chooses the
// first-start flag first, then calls OpenBoard, then steps the engine's frames and checks heights,
// the input lock, the shown popups and the captured log.
class WinStreakShellTest : public WinStreakBoardTest {
  protected:
    // The tutorial template is registered for every test here because both a first opening and the
    // Info button push that popup.
    void SetUp() override {
        WinStreakBoardTest::SetUp();
        WinStreakTutorialPopup::RegisterTemplates();
        platform::Debug::AddSink(log);
    }
    // The sink goes before the base tear-down, so lines logged during that tear-down are not
    // captured and the capture does not stay attached for the next test.
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        WinStreakBoardTest::TearDown();
    }
    // The streaks of the stored payload (equal: the opening has nothing to animate).
    void SetStreaks(int previous, int current) {
        // Must run before OpenBoard: Show places the board from these streaks straight away, so
        // values stored later would miss the opening.
        payload->previousStreak = previous;
        payload->currentStreak = current;
        WinStreakService::SavePayLoad(payload);
    }
    // The height of a world point in the viewport's space.
    float ViewY(platform::Vector3 world) const { return viewport->InverseTransformPoint(world).y; }
    // Worked out anew on each call and compared with other ViewY heights, so both sides of a check
    // share one space. It dereferences the target point, which is why the scroll test resets that
    // point only after its last height check.
    float TargetPointY() const { return ViewY(popup->targetPoint->position()); }
    // Null when no tutorial is showing, so the same call proves both that one was pushed and that
    // none was.
    WinStreakTutorialPopup* ShownTutorial() {
        return FrameManager::Instance()->CheckShowingFrame<WinStreakTutorialPopup>();
    }
    // The first number is the strategy's milestones, the second the size of the built layout. With
    // 5 and 10, targets 0 to 5 are active (the start plus five milestones, the prize at 5) and the
    // rest of the layout stays unused.
    WinStreakPopup& OpenBoard(int strategyMilestones, int layout) {
        MakeBoardManager(strategyMilestones);
        BuildBoard(layout);
        // The test board's start sits lower than the target point: no elastic edge pulls it back.
        scrollRect->SetMovementType(platform::ScrollRect::MovementType::Unrestricted);
        Activate();
        // Show does the placement before it returns: tests check the prize or the previous streak
        // at the target point without running a frame. Manager, layout and movement type must
        // therefore be ready before this call.
        popup->Show();
        return *popup;
    }

    // Shared so that the same object can be handed to AddSink and RemoveSink. A fresh capture
    // comes with each test's fixture, so a Contains check sees only that test's lines.
    std::shared_ptr<cycle_test::LogCapture> log = std::make_shared<cycle_test::LogCapture>();
};

TEST_F(WinStreakShellTest, FirstOpeningStartsAtThePrizeThenToursDownToTheStartWithoutProgression) {
    // Chooses the first-opening path. It has to be set before OpenBoard, since the opening itself
    // turns the flag to true.
    GameData::Instance()->SetHasStartWinStreak(false);
    WinStreakPopup& board = OpenBoard(5, 10);

    // At the prize (the last active target), the tutorial on top, the flag saved.
    EXPECT_NEAR(ViewY(board.targets[5]->position()), TargetPointY(), 1e-3);
    WinStreakTutorialPopup* tutorial = ShownTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(GameData::Instance()->HasStartWinStreak());
    EXPECT_TRUE(board.IsOpeningRunning());
    // The lock belongs to the tour, not to the wait: while the tutorial is up the opening is
    // running but input is still free.
    EXPECT_FALSE(board.IsProgressionInputLocked());
    engine->RunSeconds(1.0);
    EXPECT_NEAR(ViewY(board.targets[5]->position()), TargetPointY(), 1e-3) << "nothing moves before the tutorial closes";

    // Closing it starts the tour: the pulse (1 s) and the tooltip's stay (0.6 s), then 2 s down.
    tutorial->Hide();
    // Two frames let the waiting routine notice that the tutorial has closed and take the lock.
    engine->RunFrames(2);
    EXPECT_TRUE(board.IsProgressionInputLocked());
    // The pulse and the tooltip take 1 + 0.6 = 1.6 s, so 1.5 s later the scroll has not begun. The
    // tolerance is wider than before, but far smaller than a move towards the start.
    engine->RunSeconds(1.5);
    EXPECT_NEAR(ViewY(board.targets[5]->position()), TargetPointY(), 1.0) << "still at the prize during the pulse";
    // Now about 2.5 s after the close: the scroll runs from about 1.6 s to 3.6 s, so the board is
    // midway and must still be locked.
    engine->RunSeconds(1.0);
    EXPECT_TRUE(board.IsProgressionInputLocked()) << "the scroll down takes 2 s";
    ASSERT_TRUE(engine->RunUntil([&] { return !board.IsOpeningRunning(); }, 120));
    EXPECT_FALSE(board.IsProgressionInputLocked());
    EXPECT_NEAR(ViewY(board.targets[0]->position()), TargetPointY(), 1e-2);
    EXPECT_EQ(board.OpenedFromStreak(), 0);
    EXPECT_EQ(board.OpenedToStreak(), 0);
}

TEST_F(WinStreakShellTest, LaterOpeningsPutThePreviousStreakAtTheTargetPoint) {
    GameData::Instance()->SetHasStartWinStreak(true);
    SetStreaks(5, 5);  // between milestones 1 (4) and 2 (6)
    WinStreakPopup& board = OpenBoard(5, 10);
    EXPECT_EQ(ShownTutorial(), nullptr);
    // Streak 5 is halfway from 4 (progress 2) to 6 (progress 3), so the value should be near 2.5.
    // The bounds only require it to lie strictly between the two targets.
    const float g0 = board.PreviousGlobalProgress();
    EXPECT_GT(g0, 2.f);
    EXPECT_LT(g0, 3.f);
    EXPECT_NEAR(ViewY(board.GetVirtualIndicatorWorldPositionFromGlobal(g0)), TargetPointY(), 1e-2);
    engine->RunFrames(3);
    EXPECT_FALSE(board.IsOpeningRunning()) << "no change: the routine ends at once";
    EXPECT_FALSE(board.IsProgressionInputLocked());
}

TEST_F(WinStreakShellTest, ScrollToOnlyReachesTheActiveTargets) {
    GameData::Instance()->SetHasStartWinStreak(true);
    WinStreakPopup& board = OpenBoard(5, 10);
    // Lets the opening's routine end, so that the content is at rest before its position is
    // recorded.
    engine->RunFrames(2);
    const platform::Vector2 before = content->anchoredPosition();
    // One below the start, the first index past the prize, the last star of the ten-milestone
    // layout, and one beyond the layout. Index 10 shows that the limit is the active count, not
    // the number of built targets.
    for (int index : {-1, 6, 10, 11}) {
        EXPECT_FALSE(static_cast<bool>(board.ScrollTo(index))) << index;
        // Compared exactly: a refused scroll must not write the position at all.
        EXPECT_EQ(content->anchoredPosition().y, before.y) << index;
    }
    platform::Tween tween = board.ScrollTo(5);
    ASSERT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Duration(), board.scrollDuration);
    EXPECT_FALSE(scrollRect->inertia()) << "inertia is off while the scroll runs";
    ASSERT_TRUE(engine->RunUntil([&] { return !tween.IsActive(); }, 120));
    EXPECT_NEAR(ViewY(board.targets[5]->position()), TargetPointY(), 1e-2);
    EXPECT_TRUE(scrollRect->inertia()) << "and back on after";
    // A missing target point: none.
    board.targetPoint.Reset();
    // Index 0 is an active target, so only the missing target point can be the reason for the
    // empty tween.
    EXPECT_FALSE(static_cast<bool>(board.ScrollTo(0)));
}

TEST_F(WinStreakShellTest, ButtonsDoNothingWhileLockedAndPlayAsksTheClock) {
    GameData::Instance()->SetHasStartWinStreak(true);
    WinStreakPopup& board = OpenBoard(5, 10);
    engine->RunFrames(2);
    // Play logs this once it is past the lock and the clock check, because the test has no
    // LevelHome. The line's presence or absence tells whether Play got that far.
    const std::string noLevel = "[WinStreakPopup] OnClickStartPlay: LevelHome not found, cannot start level.";

    board.SetProgressionInputLock(true);
    EXPECT_TRUE(board.blocker->activeSelf());
    EXPECT_FALSE(board.btnClose->gameObject().activeSelf());
    board.OnClickClose();
    board.OnClickInfo();
    board.OnClickStartPlay();
    EXPECT_TRUE(board.gameObject().activeSelf());
    // Info returns before it records the tap, so a locked tap does not count as an inspection in
    // the close report.
    EXPECT_FALSE(board.ClickedInfo());
    EXPECT_EQ(ShownTutorial(), nullptr);
    EXPECT_FALSE(log->Contains(noLevel));

    board.SetProgressionInputLock(false);
    EXPECT_FALSE(board.blocker->activeSelf());
    EXPECT_TRUE(board.btnClose->gameObject().activeSelf());
    // A clock set back past the login baseline: the check fails, Play does nothing.
    clockUnix = kNowUnix - 3600;
    board.OnClickStartPlay();
    EXPECT_FALSE(log->Contains(noLevel));
    clockUnix = kNowUnix + 60;
    board.OnClickStartPlay();
    EXPECT_TRUE(log->Contains(noLevel)) << log->All();

    // A show over the showing board opens it afresh, with its input free.
    board.SetProgressionInputLock(true);
    // Without this reset, a board shown again while locked would come up with its blocker on and
    // its close button hidden.
    board.Show();
    EXPECT_FALSE(board.IsProgressionInputLocked());
    EXPECT_FALSE(board.blocker->activeSelf());
    EXPECT_TRUE(board.btnClose->gameObject().activeSelf());
}

TEST_F(WinStreakShellTest, InfoPushesTheTutorialAndTheCloseReportCarriesIt) {
    GameData::Instance()->SetHasStartWinStreak(true);
    WinStreakPopup& board = OpenBoard(5, 10);
    engine->RunFrames(2);
    board.OnClickInfo();
    WinStreakTutorialPopup* tutorial = ShownTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(board.ClickedInfo());
    tutorial->Hide();
    // Gives the board frames in which it could react. Only a first opening waits for the
    // tutorial's closing; one pushed by Info must not start a tour.
    engine->RunFrames(2);
    EXPECT_FALSE(board.IsOpeningRunning()) << "the board does not react to that popup's closing";
    board.OnClickClose();
    EXPECT_FALSE(board.gameObject().activeSelf());
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::win_streak);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->Inspect, 1);
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);
    // The next opening starts uninspected.
    board.Show();
    EXPECT_FALSE(board.ClickedInfo());
}

// ---- the unlock popup ----

class WinStreakUnlockTest : public WinStreakShellTest {
  protected:
    // Play and the home button push the board by name, so its template is registered too. No test
    // board is built here: the tests use the board the frame manager makes. Nine milestones plus
    // the start fill the ten targets of the shipped templates.
    void SetUp() override {
        WinStreakShellTest::SetUp();
        WinStreakUnlockPopup::RegisterTemplates();
        WinStreakPopup::RegisterTemplates();
        MakeBoardManager(9);
    }
};

TEST_F(WinStreakUnlockTest, InitHidesCloseAndPlayOpensTheBoardOnceAfterTheClockCheck) {
    auto* unlock = FrameManager::Instance()->Push<WinStreakUnlockPopup>(WinStreakPopupNames::Unlock);
    ASSERT_NE(unlock, nullptr);
    unlock->Init(WinStreakUnlockDataEventType::FirstTime);
    EXPECT_FALSE(unlock->btnClose->gameObject().activeSelf());
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::win_streak);
    EXPECT_EQ(feature->OpenType, FeatureData::OpenTypeEnum::Auto);

    clockUnix = kNowUnix - 3600;
    unlock->OnStartPlay();
    EXPECT_TRUE(unlock->gameObject().activeSelf()) << "a refused clock leaves the popup as it was";
    // The clock is checked before the latch is set; otherwise a refused tap would use up the
    // popup's only click.
    EXPECT_FALSE(unlock->IsClicked());

    clockUnix = kNowUnix + 60;
    unlock->OnStartPlay();
    EXPECT_FALSE(unlock->gameObject().activeSelf());
    auto* board = FrameManager::Instance()->CheckShowingFrame<WinStreakPopup>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(feature->OpenType, FeatureData::OpenTypeEnum::Click);
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
    // The count is taken after the successful tap, so the repeated tap and the close below must
    // both stop at the latch to leave it unchanged.
    const int openings = board->OpeningCount();
    unlock->OnStartPlay();
    unlock->OnClose();
    EXPECT_EQ(board->OpeningCount(), openings) << "the latch holds until the next Init";
}

TEST_F(WinStreakUnlockTest, TheShippedTemplatesCarryEveryReference) {
    for (const char* name : {WinStreakPopupNames::Board, WinStreakPopupNames::BoardHalloween}) {
        SCOPED_TRACE(name);
        auto* board = FrameManager::Instance()->GetFrame<WinStreakPopup>(name);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->targets.size(), 10u);
        EXPECT_EQ(board->milestoneStars.size(), 10u);
        // One bar for each gap between neighbouring targets: ten targets give nine bars.
        EXPECT_EQ(board->progressionBars.size(), 9u);
        EXPECT_EQ(board->chestGraphics.size(), board->chestShadows.size());
        // Each star's own index must match its place in the list.
        for (int j = 0; j < 10; ++j) EXPECT_EQ(board->milestoneStars[j]->starIndex, j);
        EXPECT_TRUE(board->scroller && board->targetPoint && board->fish && board->fishPreferAnchor &&
                    board->shadowObject && board->progressionIndicator && board->txtProgressionIndicator &&
                    board->blocker && board->btnClose && board->btnStartPlay && board->btnInfo && board->bigPriceObj &&
                    board->bigPriceStar && board->boardTrack);
        EXPECT_EQ(board->ActiveMilestoneCount(), 9);
        // Hidden so that this board is not still showing when the next template is fetched.
        board->gameObject().SetActive(false);
    }
}

TEST_F(WinStreakShellTest, TheShippedBoardKeepsTheStartAndThePrizeWithinItsScrollOnAShorterStrategy) {
    // The content's padding lets both ends reach the target point: no elastic edge pulls back.
    WinStreakPopup::RegisterTemplates();
    MakeBoardManager(5);
    // A first opening visits both ends in a single run: the prize first, then the start after the
    // tour.
    GameData::Instance()->SetHasStartWinStreak(false);
    auto* board = FrameManager::Instance()->Push<WinStreakPopup>(WinStreakPopupNames::Board);
    ASSERT_NE(board, nullptr);
    // This board comes from the template, so the fixture's viewport and its height helpers do not
    // apply; heights are measured in this board's own viewport.
    platform::RectTransform* view = board->scroller->content()->parentRectTransform();
    auto y = [view](platform::Transform* t) { return view->InverseTransformPoint(t->position()).y; };
    // Time for an elastic edge to act: if the prize lay outside the scroll's range, the content
    // would have drifted off the target point by now. The half second after the tour does the same
    // for the start.
    engine->RunSeconds(0.5);
    EXPECT_EQ(board->ActiveTargetCount(), 6);
    EXPECT_NEAR(y(board->targets[5].Get()), y(board->targetPoint.Get()), 0.5) << "at the prize";
    WinStreakTutorialPopup* tutorial = FrameManager::Instance()->CheckShowingFrame<WinStreakTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->Hide();
    ASSERT_TRUE(engine->RunUntil([board] { return !board->IsOpeningRunning(); }, 600));
    engine->RunSeconds(0.5);
    EXPECT_NEAR(y(board->targets[0].Get()), y(board->targetPoint.Get()), 0.5) << "at the start";
    // The prize chest stands on the last active star; the art of the unused gaps is hidden.
    EXPECT_NEAR(y(&board->bigPriceObj->transform()), y(board->targets[5].Get()), 0.5);
    EXPECT_TRUE(board->bigPriceObj->activeInHierarchy());
    platform::Transform* art = board->boardArtContainers[0].Get();
    EXPECT_TRUE(art->Find("Rock3")->gameObject().activeSelf());
    EXPECT_FALSE(art->Find("Rock5")->gameObject().activeSelf());
    EXPECT_GT(y(board->boardArtPieces[0].Get()), y(board->targets[5].Get()));
}

// ---- the home button and the tutorial ----

TEST_F(WinStreakUnlockTest, TheHomeButtonsTapOpensTheBoardAfterTheClockCheck) {
    GameData::Instance()->SetHasStartWinStreak(true);
    WinStreakManager::Instance()->enableSystem = true;  // Init binds the tap of an enabled manager's button
    auto* home = platform::GameObject::CreateWith<platform::RectTransform>("Home");
    platform::Button* face = UiTemplate::ButtonChild(*home, "WinStreakHomeBtnNormal");
    WinStreakHomeBtn* button = AddWinStreakHomeBtn(face->gameObject());
    button->Init();
    KitButton* kit = button->button.Get();
    ASSERT_NE(kit, nullptr);

    clockUnix = kNowUnix - 3600;
    // Fires the click event directly, so the test covers what Init bound to it and not the pointer
    // handling.
    kit->OnClicked.Invoke();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<WinStreakPopup>(), nullptr) << "a refused clock opens nothing";
    clockUnix = kNowUnix + 60;
    kit->OnClicked.Invoke();
    WinStreakPopup* board = FrameManager::Instance()->CheckShowingFrame<WinStreakPopup>();
    ASSERT_NE(board, nullptr);
    // Exactly one opening: the refused tap before it left none behind.
    EXPECT_EQ(board->OpeningCount(), 1);
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::win_streak)->OpenType, FeatureData::OpenTypeEnum::Click);
    WinStreakManager::Instance()->enableSystem = false;
}

TEST_F(WinStreakShellTest, TheTutorialKeepsCloseHiddenWhileItsExplanationPlays) {
    auto* tutorial = FrameManager::Instance()->Push<WinStreakTutorialPopup>(WinStreakPopupNames::Tutorial);
    // Read with no frame run since the push, so it is the time at which the tutorial was shown.
    const double shownAt = platform::Time::timeAsDouble();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->btnClose->gameObject().activeSelf());
    // Called directly although the button is hidden, to prove that the latch itself refuses and
    // not just the missing button.
    tutorial->OnClose();
    EXPECT_TRUE(tutorial->gameObject().activeSelf()) << "no close before the explanation has played";
    // Taken from the animator's current state, so the timings below follow the clip if its length
    // changes.
    const float length = tutorial->animator->GetCurrentAnimatorStateInfo(0).length;
    ASSERT_GT(length, 0.f);
    engine->RunSeconds(length - 0.2);
    EXPECT_FALSE(tutorial->btnClose->gameObject().activeSelf());
    // Still hidden in a frame that comes after the explanation's length: shown one frame later.
    bool hiddenPastLength = false;
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            const bool shown = tutorial->btnClose->gameObject().activeSelf();
            // Needs at least one frame where the full length has passed and the button is still
            // hidden. A button shown in the very frame that reaches the length would leave this
            // false.
            if (!shown && platform::Time::timeAsDouble() - shownAt >= length) hiddenPastLength = true;
            return shown;
        },
        60));
    EXPECT_TRUE(hiddenPastLength);
    // The upper bound: the button may come a frame late, but not more than a tenth of a second.
    EXPECT_LT(platform::Time::timeAsDouble() - shownAt, length + 0.1);
    tutorial->OnClose();
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    // Shown again: hidden and latched again until its explanation has played once more.
    FrameManager::Instance()->Push<WinStreakTutorialPopup>(WinStreakPopupNames::Tutorial);
    EXPECT_FALSE(tutorial->btnClose->gameObject().activeSelf());
    // A set latch right after showing is what makes OnClose do nothing; it was released together
    // with the button in the first round.
    EXPECT_TRUE(tutorial->IsClicked());
}

}  // namespace
