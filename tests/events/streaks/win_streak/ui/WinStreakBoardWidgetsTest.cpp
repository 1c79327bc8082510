// The widgets of the win-streak board, driven as the board drives them, on the engine's own
// frame clock: the star's look per milestone state, one claim per double tap, the claim
// presentation's call order and the punch the tick follows; the chest reset before every look;
// the fish's restored posture, its bubble and the routines that only return to idle; the
// checkpoint's change of look; the indicator's hide distance without retweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "events/streaks/win_streak/ui/WinStreakFish.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using platform::GameObject;

std::string Current(platform::SkeletonGraphic* graphic) {
    if (!graphic || !graphic->animationState()) return "<none>";
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "<empty>";
}

// Looks at the object's own active flag, not at its parents', and counts a null part as hidden.
bool Shown(const platform::Component* part) { return part && part->gameObject().activeSelf(); }

// Shared base of the star, chest, fish, checkpoint and indicator tests. It gives the widgets an
// active parent and steps the engine by whole frames, so timings are repeatable.
class BoardWidgetsTest : public test::WinStreakTest {
  protected:
    void SetUp() override {
        WinStreakTest::SetUp();
        board = GameObject::CreateWith<platform::RectTransform>("Board");
    }
    void TearDown() override {
        // Tooltip state is static and outlives the test's objects, so an open tooltip would still
        // count as showing in the next test.
        TooltipContainer::ResetForTests();
        WinStreakTest::TearDown();
    }
    // Runs frames until the condition holds, at most `frames` of them.
    template <class F>
    void RunUntil(F done, int frames = 900) {
        // The condition is tested before each tick, so one that already holds costs no frame.
        // Running out of frames is silent: callers must check the result themselves. At 60 frames
        // a second the default 900 gives 15 seconds.
        for (int i = 0; i < frames && !done(); ++i) engine->Tick();
    }
    // Adding a half before the cast rounds to the nearest frame, so a product that lands just
    // under a whole number does not lose one: 0.1 s gives 6 frames, 2.35 s gives 141.
    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    GameObject* board = nullptr;
};

// ---- star ----

class StarTest : public BoardWidgetsTest {
  protected:
    // The stored baseline equals the fixture's starting clock, so a tap at the unchanged clock
    // does not count as time going backwards.
    void SetUp() override {
        BoardWidgetsTest::SetUp();
        StorePayload(kNowUnix);
        manager = &MakeManager();
    }
    // The index is a target index, one above the milestone index: star 1 stands for milestone 0,
    // and star 0 is the start marker without a milestone.
    WinStreakStar* MakeStar(int index) {
        WinStreakStar* star = BuildWinStreakStar(*board, index);
        engine->Tick();
        return star;
    }
    // Each callback the star receives writes one entry to `calls`, which turns the order of the
    // presentation into a list that a test can compare. Init does not clear the list.
    void Init(WinStreakStar* star) {
        star->Init([this] { calls.push_back("fish reward"); },
                   [this](bool locked) { calls.push_back(locked ? "lock" : "unlock"); },
                   [this](int index, float duration) {
                       // The duration is printed by std::to_string with six decimals, which is why
                       // a zero appears as "0.000000" in the expected list.
                       calls.push_back("scroll " + std::to_string(index) + " " + std::to_string(duration));
                       return platform::Tween{};
                   },
                   [this](WinStreakStar* s) {
                       calls.push_back("claim " + std::to_string(s->starIndex));
                       // The sequence is started inside the claim callback, so its first entries
                       // are already in `calls` when the tap's Invoke returns.
                       s->RunClaimedSequence([this](WinStreakStar*) -> platform::Routine {
                           calls.push_back("completion");
                           co_return;
                       });
                   });
    }
    static platform::SkeletonGraphic* ChestSkeleton(WinStreakStar* star) { return star->chest->chestSkeleton.Get(); }
    // This check has side effects: it closes whatever tooltip was showing, and leaves a new one
    // open when the chest is hooked. A test that looks at the tooltip afterwards has to reset it
    // first.
    bool ChestTapHooked(WinStreakStar* star) {
        // A tap on the chest opens the tooltip only through the star's listener.
        TooltipContainer::ResetForTests();
        star->chest->chestButton->OnClicked.Invoke();
        return TooltipContainer::IsShowing();
    }

    WinStreakManager* manager = nullptr;
    std::vector<std::string> calls;
};

TEST_F(StarTest, LookFollowsTheMilestoneState) {
    // Milestone 1 (streak 5) in each of its three states.
    struct Case {
        const char* state;
        bool tick, claim, chestTap;
        const char* chest;
    };
    // The chest tap and the claim button do not go together: the chest answers both before the
    // milestone is reached and while it is claimable, and stops once it is claimed.
    const Case cases[] = {
        {"reached-later", false, false, true, "chest_idle"},
        {"claimable", false, true, true, "chest_claimable"},
        {"claimed", true, false, false, "chest_claimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Claim state belongs to the run and not to the star, so without this reset milestone 1
        // would carry its state from one case into the next.
        WinStreakService::ResetRunState();
        StorePayload(kNowUnix);
        // The claimed case passes through both conditions: it is marked claimable first and then
        // claimed, the same path a player takes.
        if (std::string(c.state) != "reached-later") manager->MarkMilestoneClaimable(1);
        if (std::string(c.state) == "claimed") manager->ClaimMilestone(1, nullptr);
        WinStreakStar* star = MakeStar(2);
        Init(star);
        EXPECT_EQ(star->RealIndex(), 1);
        EXPECT_EQ(star->txtStarCount->text(), "5");
        EXPECT_EQ(Shown(star->starTick.Get()), c.tick);
        EXPECT_EQ(Shown(star->claimBtn.Get()), c.claim);
        EXPECT_EQ(star->IsClaimHooked(), c.claim);
        EXPECT_TRUE(star->star->activeSelf());
        EXPECT_EQ(Current(ChestSkeleton(star)), c.chest);
        EXPECT_EQ(star->claimBtn->transform().localScale(), WinStreakStar::ClaimBtnInitialScale);
        // The button keeps its own rest scale in `originScale`, apart from the transform's current
        // scale, so both are checked.
        EXPECT_EQ(star->claimBtn->originScale, WinStreakStar::ClaimBtnInitialScale);
        EXPECT_EQ(ChestTapHooked(star), c.chestTap);
        GameObject::Destroy(&star->gameObject());
        engine->Tick();
    }
}

TEST_F(StarTest, StartMarkerShowsOnlyTheTickAndOutOfRangeStarsHide) {
    // Star 0 has no milestone behind it, so it shows the tick although nothing was claimed, and it
    // hides the star graphic.
    WinStreakStar* start = MakeStar(0);
    Init(start);
    EXPECT_TRUE(Shown(start->starTick.Get()));
    EXPECT_FALSE(start->star->activeSelf());
    EXPECT_FALSE(Shown(start->claimBtn.Get()));
    // Turning the start marker claimable only hides its button.
    start->SetClaimable();
    EXPECT_FALSE(Shown(start->claimBtn.Get()));
    EXPECT_FALSE(start->IsClaimHooked());

    platform::ScopedLogCapture log;
    // The small strategy has three milestones, so star 3 is the last valid one. Star 4 would need
    // milestone index 3, and Init hides the whole object with a warning.
    WinStreakStar* beyond = MakeStar(4);  // milestone 3 of three
    Init(beyond);
    EXPECT_FALSE(beyond->gameObject().activeSelf());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "starIndex=4"));
}

TEST_F(StarTest, WithoutStrategyOnlyWarnsAndKeepsItsLook) {
    // The strategy has to be removed before Init, which is the call that looks it up.
    manager->currentStrategy = nullptr;
    WinStreakStar* start = MakeStar(0);
    // The look is read before Init and compared afterwards, so the test does not depend on how the
    // builder leaves the star graphic.
    const bool starShown = start->star->activeSelf();
    platform::ScopedLogCapture log;
    Init(start);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[WinStreakStar] Strategy is null, cannot init starIndex=0 on Star0"));
    EXPECT_EQ(start->star->activeSelf(), starShown);
}

TEST_F(StarTest, TwoTapsInOneFrameClaimOnceAndARefusedClockClaimsNothing) {
    manager->MarkMilestoneClaimable(0);
    WinStreakStar* star = MakeStar(1);
    Init(star);
    // The clock went back a day: the tap is refused and the star stays claimable.
    clockUnix = kNowUnix - 86400;
    star->claimBtn->OnClicked.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(star->IsClaimHooked());

    clockUnix = kNowUnix;
    star->claimBtn->OnClicked.Invoke();
    // No frame runs between the two taps, so the first one has to unhook the listener during its
    // own call. If that waited for the next frame, the second tap would claim again.
    star->claimBtn->OnClicked.Invoke();
    // Counts the one entry instead of comparing the whole list, because the sequence started by
    // the first tap adds its own entries.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "claim 1"), 1);
    EXPECT_FALSE(star->IsClaimHooked());
    EXPECT_FALSE(ChestTapHooked(star));
}

TEST_F(StarTest, ClaimedSequenceRunsInOrderAndTheTickFollowsThePunch) {
    manager->MarkMilestoneClaimable(0);
    WinStreakStar* star = MakeStar(1);
    Init(star);
    star->claimBtn->OnClicked.Invoke();
    // The board scrolls to the star at its default duration; without a scroll tween the
    // sequence waits one frame.
    ASSERT_EQ(calls, (std::vector<std::string>{"claim 1", "lock", "scroll 1 0.000000"}));
    engine->Tick();
    // Equal scales alone would also hold if neither object moved. This flag proves that the star
    // really left scale 1 during the 20 frames compared.
    bool punched = false;
    for (int frame = 0; frame < 20; ++frame) {
        engine->Tick();
        const platform::Vector3 starScale = star->star->transform().localScale();
        EXPECT_EQ(star->starTick->transform().localScale(), starScale) << "frame " << frame;
        punched = punched || starScale.x != 1.f;
    }
    EXPECT_TRUE(punched);
    // "unlock" is the last entry expected, so it serves as the end of the sequence. If it does not
    // come within 900 frames, the list comparison below fails.
    RunUntil([&] { return !calls.empty() && calls.back() == "unlock"; });
    EXPECT_EQ(calls, (std::vector<std::string>{"claim 1", "lock", "scroll 1 0.000000", "fish reward", "completion",
                                               "unlock"}));
    EXPECT_FALSE(Shown(star->claimBtn.Get()));
    EXPECT_TRUE(Shown(star->starTick.Get()));
    EXPECT_FLOAT_EQ(star->starTick->color().a, 1.f);
    EXPECT_EQ(Current(ChestSkeleton(star)), "chest_claimed");
}

TEST_F(StarTest, AnimatedRevealIsPressableOnlyAtItsEnd) {
    WinStreakStar* star = MakeStar(1);
    Init(star);
    ASSERT_FALSE(Shown(star->claimBtn.Get()));
    // The reveal shows the button at zero scale straight away but keeps it non-interactable until
    // it has grown, so a tap cannot land on a half-shown button.
    platform::Tween reveal = star->RunShowClaimable();
    ASSERT_TRUE(reveal.IsActive());
    EXPECT_EQ(star->claimBtn->transform().localScale(), WinStreakStar::ClaimBtnZeroScale);
    EXPECT_TRUE(Shown(star->claimBtn.Get()));
    EXPECT_FALSE(star->claimBtn->UiButton()->IsInteractable());
    // 0.35 s is 21 frames, enough for the reveal to finish and hand the button back as
    // interactable.
    RunSeconds(0.35);
    EXPECT_TRUE(star->claimBtn->UiButton()->IsInteractable());
    // The rest scale must be the full size and not the zero the reveal started from, or later
    // scaling based on it would shrink the button to nothing.
    EXPECT_EQ(star->claimBtn->originScale, WinStreakStar::ClaimBtnInitialScale);
    EXPECT_EQ(Current(ChestSkeleton(star)), "chest_claimable");
    EXPECT_TRUE(star->IsClaimHooked());
}

TEST_F(StarTest, BoundChestTakesTheTapOnlyAfterTheNextHook) {
    WinStreakStar* star = MakeStar(1);
    WinStreakChest* own = star->chest.Get();
    Init(star);
    WinStreakChest* other = BuildWinStreakChest(*board, "Prize");
    engine->Tick();
    // Binding swaps the chest the star works with but moves no listener. SetClaimable then hooks
    // the bound chest, while the star's own chest stays available through OriginalChest.
    star->BindChest(other);
    EXPECT_EQ(star->OriginalChest(), own);
    EXPECT_FALSE(ChestTapHooked(star));  // bound, not hooked yet
    star->SetClaimable();
    EXPECT_TRUE(ChestTapHooked(star));
    // The check before this one left a tooltip open, which would otherwise look as if the star's
    // own chest had opened it.
    TooltipContainer::ResetForTests();
    own->chestButton->OnClicked.Invoke();
    EXPECT_FALSE(TooltipContainer::IsShowing());
    // Binding null means going back to the star's own chest, not having no chest.
    star->BindChest(nullptr);
    EXPECT_EQ(star->chest.Get(), own);
}

// ---- chest ----

TEST_F(BoardWidgetsTest, ChestResetsBeforeEveryLook) {
    WinStreakChest* chest = BuildWinStreakChest(*board);
    engine->Tick();
    platform::Transform* tick = chest->tickObject.Get();
    // The rest scale has to come from the chest's stored value, since the claimed look starts by
    // setting the tick's scale to zero.
    const platform::Vector3 rest = chest->TickInitialScale();

    chest->PlayClaimedAnimation();
    EXPECT_TRUE(tick->gameObject().activeSelf());
    EXPECT_EQ(tick->localScale(), platform::Vector3(0, 0, 0));
    RunSeconds(0.1);
    ASSERT_TRUE(chest->ClaimedSequence().IsActive());
    chest->chestParticles->Play();

    // The opening look stands last on purpose: the particle check after the loop needs it to be
    // the one that ran most recently.
    for (auto play : {&WinStreakChest::PlayIdleAnimation, &WinStreakChest::PlayClaimableAnimation,
                      &WinStreakChest::PlayOpenAnimation}) {
        // Each round restarts the claimed look and interrupts it after 6 frames, while the tick,
        // the tint and the sequence are under way. Without that there would be nothing for the
        // next look to reset.
        chest->PlayClaimedAnimation();
        RunSeconds(0.1);
        (chest->*play)();
        EXPECT_FALSE(tick->gameObject().activeSelf());
        EXPECT_EQ(tick->localScale(), rest);
        EXPECT_EQ(chest->chestSkeleton->color(), platform::Color::white());
        EXPECT_FALSE(chest->ClaimedSequence().IsActive());
    }
    // Only the opening plays its particles.
    EXPECT_TRUE(chest->chestParticles->isPlaying());
    chest->PlayIdleAnimation();
    EXPECT_FALSE(chest->chestParticles->isPlaying());

    // The claimed look lands on the grey tint with the tick back at rest.
    chest->PlayClaimedAnimation();
    RunSeconds(0.5);
    EXPECT_EQ(chest->chestSkeleton->color(), chest->claimedColor);
    EXPECT_EQ(tick->localScale(), rest);
    EXPECT_TRUE(tick->gameObject().activeSelf());
}

TEST_F(BoardWidgetsTest, ChestTapReachesEachListenerOnceWithTheAnchor) {
    WinStreakChest* chest = BuildWinStreakChest(*board);
    engine->Tick();
    std::vector<GameObject*> anchors;
    // The listener is kept in one named object because unregistering has to find the same listener
    // that was registered.
    const WinStreakChest::TapListener listener([&](GameObject* anchor) { anchors.push_back(anchor); });
    chest->RegisterOnClick(listener);
    chest->UnregisterOnClick(listener);
    // Registering again after an unregister must leave a single entry. A leftover from the first
    // registration would deliver the tap twice and make the count 2.
    chest->RegisterOnClick(listener);
    chest->chestButton->OnClicked.Invoke();
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0], chest->tooltipTarget.Get());
    EXPECT_EQ(chest->chestButton->OnClicked.Count(), 1u);

    // An offset shifts the anchor for the call only.
    platform::Transform& anchor = chest->tooltipTarget->transform();
    const platform::Vector3 before = anchor.position();
    // The anchor's position is copied inside the callback, as the shift is undone by the time
    // ShowTooltip returns.
    platform::Vector3 during{};
    chest->ShowTooltip([&](GameObject* a) { during = a->transform().position(); }, true, {0, 50, 0});
    EXPECT_FLOAT_EQ(during.y, before.y + 50);
    EXPECT_EQ(anchor.position(), before);
}

// ---- fish ----

TEST(WinStreakFishRestore, SavedPostureThenStreak) {
    struct Case {
        int32_t saved, streak;
        FishState expected;
    };
    // A saved 0 or 1 decides alone, whatever the streak: (0, 3) is Down and (1, 0) is Up. With -1
    // or 7, neither a known posture, the streak decides: 0 gives Down, 1 or 3 gives Up.
    for (const Case c : {Case{-1, 0, FishState::Down}, Case{-1, 3, FishState::Up}, Case{0, 3, FishState::Down},
                         Case{1, 0, FishState::Up}, Case{7, 0, FishState::Down}, Case{7, 1, FishState::Up}}) {
        EXPECT_EQ(WinStreakFish::RestoredState(c.saved, c.streak), c.expected) << c.saved << " " << c.streak;
    }
}

class FishTest : public BoardWidgetsTest {
  protected:
    // The fish picks its posture when it is created, so the saved state and streak must be in the
    // service before it is built.
    WinStreakFish* MakeFish(int32_t saved, int32_t streak) {
        auto payload = StorePayload(kNowUnix);
        payload->savedFishState = saved;
        payload->currentStreak = streak;
        // The payload was stored before its fields were set, so it is saved again with the posture
        // and streak filled in.
        WinStreakService::SavePayLoad(payload);
        MakeManager();
        WinStreakFish* fish = BuildWinStreakFish(*board);
        engine->Tick();
        return fish;
    }
    std::string Anim(WinStreakFish* fish) { return Current(fish->fishSkeleton.Get()); }
};

TEST_F(FishTest, RestoresFromThePayloadAtCreation) {
    WinStreakFish* down = MakeFish(-1, 0);
    EXPECT_EQ(down->State(), FishState::Down);
    EXPECT_EQ(Anim(down), "idle");
    EXPECT_FALSE(down->bubble->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(down->bubbleText->color().a, 0.f);
    GameObject::Destroy(&down->gameObject());
    WinStreakFish* up = MakeFish(-1, 3);
    EXPECT_EQ(up->State(), FishState::Up);
    EXPECT_EQ(Anim(up), "idle_up");
}

TEST_F(FishTest, RoutinesForTheOtherPostureOnlyReturnToIdle) {
    for (auto [saved, expectedIdle] : {std::pair{1, "idle_up"}, std::pair{0, "idle"}}) {
        WinStreakFish* fish = MakeFish(saved, 2);
        fish->RunGoUp();  // differs per posture; idle must come back either way
        // Each posture gets the routine meant for the other one: ToUp for a fish already up,
        // GetBubble for one that is down.
        platform::RoutineHandle run =
            fish->StartCoroutine(saved == 1 ? fish->ToUp(4) : fish->GetBubble(4));
        // The handle has finished right after the start, with no frame run, so the refusal happens
        // before the routine's first wait and no bubble is shown.
        EXPECT_FALSE(run.IsRunning());
        EXPECT_FALSE(fish->bubble->gameObject().activeSelf());
        EXPECT_EQ(Anim(fish), expectedIdle);
        GameObject::Destroy(&fish->gameObject());
        engine->Tick();
    }
}

TEST_F(FishTest, ToUpEatsTheBubbleForTwoPointThreeSecondsThenRisesAndSaves) {
    WinStreakFish* fish = MakeFish(0, 2);
    // The waits below rest on this duration. 2.3 s is 138 frames: the first wait stops at frame
    // 135 with the bubble still visible, the second at 141, just after it.
    EXPECT_FLOAT_EQ(fish->BubbleDuration(), 2.3f);
    const platform::RoutineHandle run = fish->StartCoroutine(fish->ToUp(2));
    EXPECT_EQ(fish->bubbleText->text(), "+2");
    EXPECT_TRUE(fish->bubble->gameObject().activeSelf());
    RunSeconds(2.25);
    EXPECT_TRUE(fish->bubble->gameObject().activeSelf());
    EXPECT_EQ(Anim(fish), "idle");
    RunSeconds(0.1);
    EXPECT_FALSE(fish->bubble->gameObject().activeSelf());
    EXPECT_EQ(Anim(fish), "to_up");
    // The posture does not change when the rise begins. It is still Down while "to_up" plays, and
    // reads Up, in the fish and in the service, once the routine has ended.
    EXPECT_EQ(fish->State(), FishState::Down);
    RunUntil([&] { return !run.IsRunning(); });
    EXPECT_EQ(fish->State(), FishState::Up);
    EXPECT_EQ(WinStreakService::GetSavedFishState(), 1);
    EXPECT_EQ(Anim(fish), "idle_up");
}

TEST_F(FishTest, GetBubbleWhileUpAndTheFallSaveDown) {
    WinStreakFish* fish = MakeFish(1, 2);
    const platform::RoutineHandle run = fish->StartCoroutine(fish->GetBubble(1));
    // 141 frames, just past the 2.3 s bubble, so the fish has moved on to its reaction. For a fish
    // that is up this is "get_bubble_up", and the posture stays Up.
    RunSeconds(2.35);
    EXPECT_EQ(Anim(fish), "get_bubble_up");
    RunUntil([&] { return !run.IsRunning(); });
    EXPECT_EQ(fish->State(), FishState::Up);

    fish->RunGoUp();
    EXPECT_EQ(Anim(fish), "loop_up");
    // The returned wait is not awaited. All three stages of the fall run within one frame, which
    // shows that each call sets its animation at once; the posture is checked after the landing.
    platform::WaitUntil started = fish->RunStartDrop();
    EXPECT_EQ(Anim(fish), "to_down");
    fish->RunDrop();
    EXPECT_EQ(Anim(fish), "to_down_2");
    fish->RunDropGround();
    EXPECT_EQ(Anim(fish), "to_down_3");
    EXPECT_EQ(fish->State(), FishState::Down);
    EXPECT_EQ(WinStreakService::GetSavedFishState(), 0);

    platform::ScopedLogCapture log;
    // The same call that looped "loop_up" before the fall now meets a fish that is Down, so it
    // logs an error and goes back to idle.
    fish->RunGoUp();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[WinStreakFish] RunGoUp called but fish is not in Up state"));
    EXPECT_EQ(Anim(fish), "idle");
}

TEST_F(FishTest, LandingBounceRisesAndComesBack) {
    WinStreakFish* fish = MakeFish(0, 0);
    platform::Transform* main = fish->mainFishTransform.Get();
    // The height is read before the bounce, since the rise of 20 and the return are both measured
    // from it.
    const float y = main->localPosition().y;
    platform::Sequence bounce = fish->PlayDropBounce();
    EXPECT_FLOAT_EQ(bounce.Duration(), 0.5f + 0.35f);
    // 0.675 s is halfway through the closing 0.35 s, where the rise peaks. The tolerance of 0.5
    // allows for a frame that does not land exactly on the peak. Another 0.25 s runs past the end
    // at 0.85 s.
    RunSeconds(0.5 + 0.175);
    EXPECT_NEAR(main->localPosition().y, y + 20.f, 0.5f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(main->localPosition().y, y);
}

// ---- checkpoint ----

TEST_F(BoardWidgetsTest, CheckPointPlaysTheChangeOnceThenLoopsTheNewLook) {
    WinStreakCheckPoints* checkpoint = BuildWinStreakCheckPoints(*board, 3);
    engine->Tick();
    EXPECT_EQ(checkpoint->MilestoneId(), 3);
    // Init goes straight to the looping look, without the transition that SetCurrent plays when
    // the value changes.
    checkpoint->Init(true);
    EXPECT_EQ(Current(checkpoint->skeleton.Get()), "idle2");
    checkpoint->SetCurrent(true);  // unchanged: nothing
    EXPECT_EQ(Current(checkpoint->skeleton.Get()), "idle2");
    checkpoint->SetCurrent(false);
    EXPECT_EQ(Current(checkpoint->skeleton.Get()), "anim2to1");
    // 36 frames are enough for the transition to end and the loop of the new look to take over.
    RunSeconds(0.6);
    EXPECT_EQ(Current(checkpoint->skeleton.Get()), "idle1");
    checkpoint->SetCurrent(true);
    EXPECT_EQ(Current(checkpoint->skeleton.Get()), "anim1to2");
}

// ---- indicator ----

class IndicatorTest : public BoardWidgetsTest {
  protected:
    void SetUp() override {
        BoardWidgetsTest::SetUp();
        // Targets and indicator are children of the same board, which is also the indicator's
        // `mainTransform`, so a local height can be compared directly with 0, 100 and 200.
        for (float h : {0.f, 100.f, 200.f}) {
            GameObject* star = GameObject::Create("Target");
            star->transform().SetParent(&board->transform(), false);
            star->transform().SetLocalPosition({0, h, 0});
            targets.emplace_back(&star->transform());
        }
        indicator = BuildWinStreakIndicator(*board);
        indicator->mainTransform = &board->transform();
    }
    void MoveTo(float height) {
        indicator->transform().SetLocalPosition({0, height, 0});
        // A few frames, so at least one physics step sees the new height.
        engine->RunFrames(3);
    }
    std::vector<platform::Ref<platform::Transform>> targets;
    WinStreakIndicator* indicator = nullptr;
};

TEST_F(IndicatorTest, NearestTargetAndTheHideDistance) {
    indicator->Setup(targets);
    ASSERT_EQ(indicator->TargetHeights(), (std::vector<float>{0, 100, 200}));
    struct Case {
        float height;
        int target;
        float distance;
        WinStreakIndicatorState state;
    };
    // The cases pin the edges. The indicator hides strictly below a distance of 20: 119 is 19 from
    // target 1 and hides, 120 is exactly 20 and shows. At a tie the lower target wins: 150 picks
    // target 1, 50 picks target 0. Heights beyond the ends still measure to the nearest target, as
    // -19.5 and 230 do.
    for (const Case c : {Case{150, 1, 50, WinStreakIndicatorState::Show}, Case{119, 1, 19, WinStreakIndicatorState::Hide},
                         Case{120, 1, 20, WinStreakIndicatorState::Show}, Case{-19.5f, 0, 19.5f, WinStreakIndicatorState::Hide},
                         Case{50, 0, 50, WinStreakIndicatorState::Show}, Case{230, 2, 30, WinStreakIndicatorState::Show}}) {
        float distance = 0;
        EXPECT_EQ(indicator->GetTarget(c.height, distance), c.target) << c.height;
        EXPECT_FLOAT_EQ(distance, c.distance);
        MoveTo(c.height);
        EXPECT_EQ(indicator->state, c.state) << c.height;
    }
    // With no targets there is no index to return, so callers must expect -1, with the distance
    // left at the largest float.
    indicator->Setup({});
    float distance = 0;
    EXPECT_EQ(indicator->GetTarget(10, distance), -1);
    EXPECT_EQ(distance, std::numeric_limits<float>::max());
}

TEST_F(IndicatorTest, ShrinksPastAStarAndGrowsBackWithoutRetweening) {
    // Moved before Setup so that the first evaluation finds it 40 away from the nearest target,
    // already in the shown state and with no tween to start.
    MoveTo(160);
    indicator->Setup(targets);
    EXPECT_EQ(indicator->TweenCount(), 0);
    platform::Transform* scaler = indicator->scaler.Get();
    // The distances are 50, 30 and 21, all outside the hide range, so nothing may tween yet.
    for (float h : {150.f, 130.f, 121.f}) MoveTo(h);
    EXPECT_EQ(indicator->TweenCount(), 0);
    // Passes right over the star at 100 with distances 15, 8, 0, 8 and 15. All five lie inside the
    // hide range, so entering it starts one tween and the steps after it must not start more.
    for (float h : {115.f, 108.f, 100.f, 92.f, 85.f}) MoveTo(h);
    EXPECT_EQ(indicator->TweenCount(), 1);
    EXPECT_EQ(indicator->state, WinStreakIndicatorState::Hide);
    RunSeconds(0.6);
    EXPECT_NEAR(scaler->localScale().x, 0.f, 1e-4f);
    // At 79 the distance is 21, so the indicator grows back. The steps to 70 and 60 keep the
    // state, which leaves the total at two tweens.
    for (float h : {79.f, 70.f, 60.f}) MoveTo(h);
    EXPECT_EQ(indicator->TweenCount(), 2);
    RunSeconds(0.6);
    EXPECT_NEAR(scaler->localScale().x, 1.f, 1e-4f);
}

}  // namespace
