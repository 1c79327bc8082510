// The board's progression routine, driven on the engine's frame clock as an opening drives it:
// the course durations (halves to even, capped), the fall's landing and bounce, a rise over two
// milestones (claimable in order with their sound, each star popping, one fish reward), the bar
// preset to the peak streak, a streak exactly on a milestone, a rise through an open checkpoint,
// and the openings with nothing to animate. Sequences and saved state are checked, not pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventManagerSwitches.h"
#include "events/streaks/win_streak/ui/WinStreakBoardFixture.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using test::WinStreakBoardTest;

// The win-streak cycle is joined and running now, so the streak may be written (the sync at the
// end of every routine, a loss applied by the test).
class RunningCycle : public EventCycleManager {
  public:
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& snapshot) override {
        if (eventId != WinStreakService::EventId) return false;
        snapshot.eventId = eventId;
        snapshot.joined = true;
        snapshot.isActiveNow = true;
        snapshot.isFinishedByTime = false;
        return true;
    }
};

std::string Current(platform::SkeletonGraphic* graphic) {
    if (!graphic || !graphic->animationState()) return "<none>";
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "<empty>";
}

class ProgressionTest : public WinStreakBoardTest {
  protected:
    void SetUp() override {
        WinStreakBoardTest::SetUp();
        ASSERT_TRUE(EventManagerSwitches::Switches().Add(EventIds::WinStreak, [] { return true; }));
        switchAdded = true;
        auto* cycles = platform::GameObject::Create("EventCycleManager");
        cycles->SetActive(false);
        cycleManager = cycles->AddComponent<RunningCycle>();
        cycles->SetActive(true);
        sounds = platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    }
    void TearDown() override {
        if (cycleManager) platform::Object::DestroyImmediate(&cycleManager->gameObject());
        if (switchAdded) EventManagerSwitches::Switches().Remove(EventIds::WinStreak);
        // The cycle manager answers the remote-values fetch the engine makes after a few seconds
        // of play by reading the remote lifecycles and the server time into statics.
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        EventCycleManager::ResetServerTime();
        WinStreakBoardTest::TearDown();
    }

    // Ten milestones at streaks 2, 4, … 20; milestone 1 (streak 4, target 2) is the checkpoint.
    WinStreakPopup& Board(int prev, int cur, int savedFish = -1, int openCheckpoint = -1) {
        streak = &MakeBoardManager(10, {1});
        payload->previousStreak = prev;
        payload->currentStreak = cur;
        payload->savedFishState = savedFish;
        payload->openCheckpointMilestoneId = openCheckpoint;
        WinStreakService::SavePayLoad(payload);
        WinStreakPopup& board = BuildBoard(10);
        Activate();
        engine->Tick();
        return board;
    }

    // What the opening does before its routine: layout, indicator at the previous streak, bars
    // preset, checkpoints read back.
    void PresetOpening() {
        popup->ConfigureActiveMilestoneVisuals();
        const float g0 = popup->PreviousGlobalProgress();
        popup->UpdateProgressionIndicator(0.f, g0, streak->PrevStreakLevel(), streak->StreakLevel());
        popup->ResetAndPresetBars(std::clamp(streak->GetPreviousMilestoneIndex(), 0, popup->ActiveMilestoneCount()),
                                  streak->PrevStreakLevel(), streak->PreviousProgression());
        popup->SetupCheckPoints();
    }

    // Runs the routine to its end (at most 20 s of frames), calling `each` after every frame.
    void RunRoutine(const std::function<void()>& each = {}) {
        platform::RoutineHandle routine = popup->StartCoroutine(popup->UpdateMilestonesProgression(false));
        for (int frame = 0; frame < 1200 && routine.IsRunning(); ++frame) {
            engine->Tick();
            if (each) each();
        }
        ASSERT_FALSE(routine.IsRunning()) << "the routine did not end";
    }

    // The course tween the routine runs (its target is the board), or none.
    platform::Tween CourseTween() const {
        std::vector<platform::Tween> tweens = platform::Tweens::TweensByKey(popup);
        return tweens.empty() ? platform::Tween{} : tweens.front();
    }

    int Played(EnumAudio audio) const {
        const std::vector<EnumAudio>& played = sounds->PlayedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), audio));
    }
    bool Available(int milestone) const { return streak->IsMileStoneAvailable(milestone, nullptr); }
    WinStreakPayLoad& Saved() const { return *WinStreakService::FindPayLoad(); }

    bool switchAdded = false;
    RunningCycle* cycleManager = nullptr;
    SettingManager* sounds = nullptr;
    WinStreakManager* streak = nullptr;
};

// ---- numbers ----

TEST(ProgressionNumbers, NearestTakesHalvesToEven) {
    const std::vector<std::pair<float, int>> cases{{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {2.4f, 2}, {2.6f, 3}};
    for (auto [x, expected] : cases) EXPECT_EQ(WinStreakPopup::Nearest(x), expected) << x;
}

TEST_F(ProgressionTest, CourseDurationsCountLoopsHalfToEvenBetweenOneAndTheCap) {
    WinStreakPopup& board = BuildBoard(10);
    struct Case {
        float moved;
        float rise;
        float fall;
    };
    // Rise: 3 s × clamp(nearest(moved / 2), 1, 3); fall: 1 s × the same + 1 s.
    for (const Case& c : {Case{1, 3, 2}, Case{2, 3, 2}, Case{3, 6, 3}, Case{5, 6, 3}, Case{7, 9, 4}, Case{0.4f, 3, 2}}) {
        EXPECT_FLOAT_EQ(board.RiseDuration(c.moved), c.rise) << c.moved;
        EXPECT_FLOAT_EQ(board.FallDuration(-c.moved), c.fall) << c.moved;
    }
}

// ---- global progress ----

TEST_F(ProgressionTest, AStreakExactlyOnAMilestoneStartsTheNextBarEmpty) {
    // Streak 4 is milestone 1's requirement: the manager's fraction reads 1 there, but the board
    // stands at the start of bar 2, and milestone 2 is not reached.
    WinStreakPopup& board = Board(4, 4);
    EXPECT_FLOAT_EQ(board.PreviousGlobalProgress(), 2.f);
    EXPECT_FLOAT_EQ(board.CurrentGlobalProgress(), 2.f);
    PresetOpening();
    EXPECT_FLOAT_EQ(Bar(0)->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(Bar(1)->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(Bar(2)->fillAmount(), 0.f);
    EXPECT_TRUE(Available(0));
    EXPECT_TRUE(Available(1));
    EXPECT_FALSE(Available(2));
    EXPECT_EQ(board.txtProgressionIndicator->text(), "4");
    // Halfway to milestone 2 (streak 5) stands halfway along bar 2.
    payload->currentStreak = 5;
    EXPECT_FLOAT_EQ(board.CurrentGlobalProgress(), 2.5f);
}

TEST_F(ProgressionTest, BarsArePresetToThePeakStreakAndEveryMilestoneOnTheWayTurnsClaimable) {
    // Wins to 6 and a loss back to the checkpoint at 4, none of it seen: the payload's previous
    // streak holds the peak.
    Board(6, 4);
    PresetOpening();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Bar(i)->fillAmount(), 1.f) << i;
        EXPECT_TRUE(Available(i)) << i;
        EXPECT_TRUE(Star(i + 1)->claimBtn->gameObject().activeSelf()) << i;
    }
    EXPECT_FLOAT_EQ(Bar(3)->fillAmount(), 0.f);
    EXPECT_FALSE(Available(3));
    EXPECT_EQ(Played(EnumAudio::ws_milestone_reach), 3);

    // Then the fish falls to the checkpoint: bar 2 empties, the checkpoint opens, the streak syncs;
    // what was unlocked stays claimable.
    RunRoutine();
    EXPECT_FLOAT_EQ(Bar(1)->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(Bar(2)->fillAmount(), 0.f);
    EXPECT_EQ(Saved().openCheckpointMilestoneId, 2);
    EXPECT_EQ(Saved().previousStreak, 4);
    EXPECT_TRUE(Available(2));
    EXPECT_EQ(Played(EnumAudio::ws_milestone_reach), 3);
    EXPECT_FALSE(popup->IsProgressionInputLocked());
}

// ---- rise ----

TEST_F(ProgressionTest, ARiseOverTwoMilestonesUnlocksEachInOrderPopsEachStarAndRewardsTheFishOnce) {
    Board(0, 4, /*savedFish=*/0);
    PresetOpening();
    std::vector<std::string> calls;
    std::vector<bool> available(3, false), popping(11, false);
    // The effects play on awake: stopped here, a pop is seen as a start.
    for (int j = 0; j <= 10; ++j) {
        Star(j)->popEffect->Stop();
        Star(j)->popEffect->Clear();
    }
    bool lockedThroughout = true;
    bool sawLoop = false;
    std::string lastAnimation;
    RunRoutine([&] {
        for (int i = 0; i < 3; ++i)
            if (!available[i] && Available(i)) {
                available[i] = true;
                calls.push_back("claimable " + std::to_string(i));
            }
        for (int j = 0; j <= 10; ++j) {
            const bool now = Star(j)->popEffect->isPlaying();
            if (now && !popping[j]) calls.push_back("pop " + std::to_string(j));
            popping[j] = now;
        }
        const std::string animation = Current(popup->fish->fishSkeleton.Get());
        if (animation != lastAnimation && (animation == "to_up" || animation == "reward_up")) calls.push_back(animation);
        lastAnimation = animation;
        sawLoop = sawLoop || !sounds->LoopingSounds().empty();
        if (CourseTween().IsActive()) lockedThroughout = lockedThroughout && popup->IsProgressionInputLocked();
    });

    EXPECT_EQ(calls, (std::vector<std::string>{"to_up", "claimable 0", "pop 1", "claimable 1", "pop 2", "reward_up"}));
    EXPECT_EQ(Played(EnumAudio::ws_milestone_reach), 2);
    EXPECT_EQ(Played(EnumAudio::ws_fish_happy), 1);
    EXPECT_TRUE(sawLoop);
    EXPECT_TRUE(sounds->LoopingSounds().empty()) << "the rise's loop is released";
    EXPECT_TRUE(lockedThroughout);
    EXPECT_FALSE(popup->IsProgressionInputLocked());
    EXPECT_FALSE(popup->blocker->activeSelf());
    EXPECT_EQ(Saved().previousStreak, 4);
    EXPECT_EQ(popup->fish->State(), FishState::Up);
    EXPECT_FLOAT_EQ(Bar(1)->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(Bar(2)->fillAmount(), 0.f);
    EXPECT_EQ(popup->txtProgressionIndicator->text(), "4");
    EXPECT_FLOAT_EQ(popup->GlobalProgressDrawn(), 2.f);
}

TEST_F(ProgressionTest, ARiseThroughAnOpenCheckpointClosesItAndTheFishStaysUp) {
    // The fish sits on the open checkpoint at target 2 (streak 4) and wins to 6.
    Board(4, 6, /*savedFish=*/0, /*openCheckpoint=*/2);
    PresetOpening();
    ASSERT_EQ(popup->OpenCheckpointIndex(), 2);
    bool closedDuringTheRise = false;
    RunRoutine([&] {
        if (!closedDuringTheRise && Saved().openCheckpointMilestoneId == -1)
            closedDuringTheRise = CourseTween().IsActive() && popup->GlobalProgressDrawn() > 2.f;
    });
    EXPECT_TRUE(closedDuringTheRise);
    EXPECT_EQ(Saved().openCheckpointMilestoneId, -1);
    EXPECT_EQ(popup->OpenCheckpointIndex(), -1);
    for (const auto& marker : popup->checkPoints) EXPECT_FALSE(marker->IsCurrent()) << marker->MilestoneId();
    EXPECT_EQ(popup->fish->State(), FishState::Up);
    EXPECT_EQ(Saved().savedFishState, 1);
    EXPECT_EQ(Saved().previousStreak, 6);
}

TEST_F(ProgressionTest, AStartBeyondTheOpenCheckpointClosesItAndSnapsTheFishUpFirst) {
    // Saved on the checkpoint at target 2, but the streak the board showed last is already past it.
    Board(5, 6, /*savedFish=*/0, /*openCheckpoint=*/2);
    PresetOpening();
    std::vector<std::string> animations;
    RunRoutine([&] {
        const std::string animation = Current(popup->fish->fishSkeleton.Get());
        if (animations.empty() || animations.back() != animation) animations.push_back(animation);
    });
    EXPECT_EQ(Saved().openCheckpointMilestoneId, -1);
    // Up before the rise: the fish eats its bubble up there instead of rising from the ground.
    EXPECT_NE(std::find(animations.begin(), animations.end(), "get_bubble_up"), animations.end());
    EXPECT_EQ(std::find(animations.begin(), animations.end(), "to_up"), animations.end());
}

TEST_F(ProgressionTest, AMarkTheClockGuardRefusesShowsNoClaimAndIsTriedAgainAtTheNextOpening) {
    Board(0, 2, /*savedFish=*/1);
    PresetOpening();
    // The device clock went back beyond the guard's tolerance: every write of the streak's state
    // is refused from here on.
    clockUnix -= 3600;
    RunRoutine();
    EXPECT_FLOAT_EQ(Bar(0)->fillAmount(), 1.f);
    EXPECT_FALSE(Available(0));
    EXPECT_FALSE(Star(1)->claimBtn->gameObject().activeSelf());
    EXPECT_EQ(Played(EnumAudio::ws_milestone_reach), 0) << "no reveal for a claim the ledger does not hold";
    EXPECT_EQ(Saved().previousStreak, 0) << "the sync is refused too, so the next opening rises again";
    EXPECT_FALSE(popup->IsProgressionInputLocked());

    // The clock is right again: the next opening unlocks the milestone.
    clockUnix += 3600;
    PresetOpening();
    RunRoutine();
    EXPECT_TRUE(Available(0));
    EXPECT_EQ(Played(EnumAudio::ws_milestone_reach), 1);
    EXPECT_EQ(Saved().previousStreak, 2);
}

TEST_F(ProgressionTest, ABoardHiddenMidRiseReleasesTheLockTheLoopAndTheTween) {
    Board(0, 4, /*savedFish=*/1);
    PresetOpening();
    platform::RoutineHandle routine = popup->StartCoroutine(popup->UpdateMilestonesProgression(false));
    for (int frame = 0; frame < 600 && !CourseTween().IsActive(); ++frame) engine->Tick();
    ASSERT_TRUE(CourseTween().IsActive());
    engine->RunFrames(30);
    ASSERT_TRUE(popup->IsProgressionInputLocked());
    ASSERT_FALSE(sounds->LoopingSounds().empty());

    root->SetActive(false);
    engine->Tick();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(popup->IsProgressionInputLocked());
    EXPECT_FALSE(popup->blocker->activeSelf());
    EXPECT_TRUE(sounds->LoopingSounds().empty());
    EXPECT_TRUE(platform::Tweens::TweensByKey(popup).empty());
    EXPECT_EQ(Saved().previousStreak, 0) << "unseen, the rise plays again at the next opening";
}

// ---- fall ----

struct FallCase {
    std::string name;
    int openBefore;  // the checkpoint open when the board opens
    bool bounces;
};

class FallTest : public ProgressionTest, public testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, ALossAtTheCheckpointFallsForTwoSecondsAndLandsHalfASecondEarly) {
    const FallCase& c = GetParam();
    // Streak 4 is the checkpoint: a loss there keeps it, so the board sees no change of streak,
    // only the fish coming down from Up.
    Board(4, 4, /*savedFish=*/1, c.openBefore);
    streak->ApplyLose();
    ASSERT_EQ(streak->State(), WinStreakState::Lose);
    ASSERT_EQ(streak->StreakLevel(), 4);
    PresetOpening();

    float duration = 0.f;
    float landedAt = -1.f;
    bool bounced = false;
    platform::Transform* main = popup->fish->mainFishTransform.Get();
    RunRoutine([&] {
        platform::Tween course = CourseTween();
        if (course.IsActive()) {
            duration = course.Duration();
            if (landedAt < 0 && popup->fish->State() == FishState::Down) landedAt = course.Elapsed();
        }
        bounced = bounced || platform::Tweens::IsTweening(main);
    });
    EXPECT_FLOAT_EQ(duration, 2.f);
    EXPECT_NEAR(landedAt, 1.5f, 1.5f / 60.f);
    EXPECT_EQ(bounced, c.bounces);
    EXPECT_EQ(Saved().openCheckpointMilestoneId, 2);
    EXPECT_EQ(Saved().savedFishState, 0);
    EXPECT_TRUE(sounds->LoopingSounds().empty()) << "the fall's loop is released";
    EXPECT_FALSE(popup->IsProgressionInputLocked());
    EXPECT_EQ(Current(popup->fish->fishSkeleton.Get()), "idle");
}

INSTANTIATE_TEST_SUITE_P(Cases, FallTest,
                         testing::Values(FallCase{"NewlyOpenedCheckpointBounces", -1, true},
                                         FallCase{"AlreadyOpenCheckpointDoesNot", 2, false}),
                         [](const testing::TestParamInfo<FallCase>& info) { return info.param.name; });

TEST_F(ProgressionTest, AFallOfOneMilestoneTakesTwoSecondsAndSyncsTheFallenStreak) {
    Board(6, 4, /*savedFish=*/1);
    PresetOpening();
    float duration = 0.f;
    RunRoutine([&] {
        if (CourseTween().IsActive()) duration = CourseTween().Duration();
    });
    EXPECT_FLOAT_EQ(duration, 2.f);
    EXPECT_EQ(Saved().previousStreak, 4);
    EXPECT_EQ(Saved().openCheckpointMilestoneId, 2);
    EXPECT_EQ(popup->txtProgressionIndicator->text(), "4");
}

// ---- nothing to animate ----

struct StillCase {
    std::string name;
    int streakValue;
    int savedFish;
    bool lose;
};

class StillTest : public ProgressionTest, public testing::WithParamInterface<StillCase> {};

TEST_P(StillTest, WithoutAChangeOrAFallOnlyTheStreakIsSynced) {
    const StillCase& c = GetParam();
    Board(c.streakValue, c.streakValue, c.savedFish);
    if (c.lose) streak->ApplyLose();
    ASSERT_EQ(streak->StreakLevel(), c.streakValue);
    PresetOpening();
    // The sync touches the login-time baseline: a later clock shows it ran.
    clockUnix += 3600;
    bool locked = false;
    bool tweened = false;
    RunRoutine([&] {
        locked = locked || popup->IsProgressionInputLocked() || popup->blocker->activeSelf();
        tweened = tweened || CourseTween().IsActive();
    });
    EXPECT_FALSE(locked);
    EXPECT_FALSE(tweened);
    EXPECT_TRUE(sounds->LoopingSounds().empty());
    EXPECT_EQ(Saved().previousStreak, c.streakValue);
    EXPECT_EQ(Saved().lastValidLoginUnixTime, clockUnix);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StillTest,
    testing::Values(StillCase{"NoLevelPlayed", 4, 1, false},
                    StillCase{"LossAtZeroIsNoCheckpoint", 0, 1, true},
                    StillCase{"LossAtTheCheckpointWithTheFishDown", 4, 0, true}),
    [](const testing::TestParamInfo<StillCase>& info) { return info.param.name; });

TEST_F(ProgressionTest, WithoutAManagerNothingRunsAndNothingIsSaved) {
    BuildBoard(10);
    Activate();
    engine->Tick();
    const std::string before = Store().GetString("event_win_streak", "");
    RunRoutine();
    EXPECT_FALSE(popup->IsProgressionInputLocked());
    EXPECT_EQ(Store().GetString("event_win_streak", ""), before);
}

}  // namespace
