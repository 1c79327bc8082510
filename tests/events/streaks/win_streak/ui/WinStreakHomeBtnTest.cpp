// The win-streak home button on the engine's frame clock, built with the parts the home screen's
// template gives it, over a joined cycle running now and a started manager with milestones at 3, 5
// (checkpoint) and 8 (the maximum): the ring value and fill, the reward count, the progression
// routine with its gate holds (gained streak, nothing changed, a loss, two refreshes overlapping),
// the clean-up of a rollback and of a button hidden mid-animation, the session left open, and
// the visibility rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/CycleManagerTestSupport.h"
#include "events/CycleSchedule.h"
#include "events/EventIndexStorage.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using cycle_test::Local;

// The reward ids are built from the streak, "n3", "n5" and "n8", and the claimed and claimable
// lists in the tests use these ids, so changing them here changes the reward counts expected
// there. Only 5 is passed as a checkpoint, and 8 is both the last milestone and maxStreak.
WinStreakStrategySO Milestones358() {
    WinStreakStrategySO s;
    s.id = 1;
    s.maxStreak = 8;
    s.name = "n";
    for (int32_t streak : {3, 5, 8})
        s.milestones.push_back(
            test::Milestone(streak, streak == 5, {test::Coins("n" + std::to_string(streak), 10)}));
    return s;
}

class WinStreakHomeBtnTest : public cycle_test::CycleManagerTest {
  protected:
    // The order matters: the run state and the progression cache are static and outlive a test, so
    // both are reset before anything reads them, and the event is joined and an empty payload
    // saved before the streak manager starts.
    void SetUp() override {
        CycleManagerTest::SetUp();
        WinStreakService::ResetRunState();
        WinStreakHomeBtn::ResetProgressionCache();
        TempData::IsNightmareLevel = false;
        auto schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        schedule->startDay = platform::DayOfWeek::Monday;
        schedule->startHour = 8;
        MakeManager({cycle_test::Config("win_streak", schedule)});
        ASSERT_TRUE(manager->EnsureJoined("win_streak"));
        engine->Store()->SetInt(WinStreakManager::RemoteConfigKey, 1);
        WinStreakService::SavePayLoad(std::make_shared<WinStreakPayLoad>());
        auto* holder = platform::GameObject::Create("WinStreakManager");
        // The holder is inactive while the component gets its config and its switch, and is
        // activated last, so the manager starts with both in place. The id stored above, 1, is
        // that of the only strategy in the config; the assertion ends the test here if no strategy
        // was picked.
        holder->SetActive(false);
        streak = holder->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies = {Milestones358()};
        streak->winStreakConfig = config;
        streak->enableSystem = true;
        holder->SetActive(true);
        ASSERT_TRUE(streak->CurrentStrategy());
        audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
        HomeAutoPopupGate::Init([this] { ++gateFired; });
    }
    void TearDown() override {
        // The gate's callback captures this fixture, so it is taken out first: a hold given back
        // during the rest of the clean-up can no longer reach gateFired.
        HomeAutoPopupGate::Init(nullptr);
        // SetUp can stop at an assertion before the manager is made, and TearDown runs even then,
        // hence the null check.
        if (streak) platform::Object::DestroyImmediate(&streak->gameObject());
        streak = nullptr;
        WinStreakService::ResetRunState();
        WinStreakHomeBtn::ResetProgressionCache();
        CycleManagerTest::TearDown();
    }

    // The streaks of the stored payload, with the reward ids already claimed or ready to claim.
    void SetStreaks(int32_t previous, int32_t current, std::vector<std::string> claimed = {},
                    std::vector<std::string> claimable = {}) {
        // Works on the stored payload, so fields other than these four keep their values. The two
        // lists are replaced, not extended: a call without them empties both.
        WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
        payload->previousStreak = previous;
        payload->currentStreak = current;
        payload->claimedRewards = std::move(claimed);
        payload->claimableRewards = std::move(claimable);
        WinStreakService::SavePayLoad(payload);
    }
    // A home-screen button made as the template makes it, active under a screen, set up.
    WinStreakHomeBtn& MakeButton() {
        // Each call makes a new screen and points the button member at the new button. BadgeScale
        // and Fill read that member, so they describe the latest button made and need MakeButton
        // to have run.
        auto* screen = platform::GameObject::CreateWith<platform::RectTransform>("Home");
        platform::Button* face = UiTemplate::ButtonChild(*screen, "WinStreakHomeBtnNormal");
        button = AddWinStreakHomeBtn(face->gameObject());
        button->Init();
        return *button;
    }
    // Counts over the whole list of played sounds, which no test here clears, so an expected 0
    // means the sound has not been played since the fixture was set up.
    int SoundsPlayed(EnumAudio sound) const {
        const auto& played = audio->PlayedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // The tests read 0 as "no badge" and 1 as its size at rest; values above 1 occur only while it
    // animates.
    float BadgeScale() const { return button->rewardIcon->transform().localScale().x; }
    float Fill() const { return button->progressionImage->fillAmount(); }
    // Counts the holds under the button's own tag only. TotalHolds, used in the clean-up test,
    // covers the gate as a whole.
    int Holds() const { return HomeAutoPopupGate::TagHolds(WinStreakHomeBtn::GateTag); }

    WinStreakManager* streak = nullptr;
    WinStreakHomeBtn* button = nullptr;
    SettingManager* audio = nullptr;
    int gateFired = 0;
};

// ---- the values ----

TEST_F(WinStreakHomeBtnTest, RingValueAndFillFollowTheMilestonesWithAFullRingAtTheLast) {
    WinStreakHomeBtn& home = MakeButton();
    // The whole part of ring is the number of milestones reached and the fraction is the way to
    // the next one. At streak 7, 3 and 5 are reached and 2 of the 3 wins from 5 to 8 are done:
    // ring 2 + 2/3, fill 0.1 + 0.8 × 2/3 ≈ 0.633. At 8 no segment follows, so the fill stays at
    // the end, 0.9, instead of going back to 0.1.
    struct Case {
        int32_t streak;
        float ring;
        float fill;
    };
    // Fill 0.1 + 0.8 × the share of the segment; a reached milestone starts the next segment.
    const Case cases[] = {
        {0, 0.f, 0.1f}, {2, 2.f / 3.f, 0.1f + 0.8f * 2.f / 3.f},       {3, 1.f, 0.1f}, {4, 1.5f, 0.5f},
        {5, 2.f, 0.1f}, {7, 2.f + 2.f / 3.f, 0.1f + 0.8f * 2.f / 3.f}, {8, 3.f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        SetStreaks(c.streak, c.streak);
        EXPECT_NEAR(home.GetCurrentProgression(), c.ring, 1e-5);
        // The cache is brought to this case's streak before the fill is read; otherwise the fill
        // could still belong to the case before.
        home.SeedProgressionCacheFromCurrentState();
        EXPECT_NEAR(home.GetFillAmount(), c.fill, 1e-5);
    }
    // Without a strategy: 0, and the segment's start.
    streak->currentStrategy = nullptr;
    EXPECT_EQ(home.GetCurrentProgression(), 0.f);
    EXPECT_EQ(home.GetCurrentReward(), 0);
    EXPECT_EQ(home.GetFillAmount(), home.startFillAmount);
}

TEST_F(WinStreakHomeBtnTest, RewardCountKeepsMilestonesReachedBeforeALossUntilClaimed) {
    WinStreakHomeBtn& home = MakeButton();
    struct Case {
        const char* name;
        int32_t previous, current;
        std::vector<std::string> claimed, claimable;
        int32_t rewards;
    };
    // Milestones count up to the higher of the two streaks, less the claimed ones. With 7 and 0
    // and "n3" claimed, 7 has reached 3 and 5, which leaves 1, although the current streak alone
    // would give 0. If more rewards are marked claimable than that, their number is used, as in
    // the last case.
    const Case cases[] = {
        {"nothing reached", 0, 2, {}, {}, 0},
        {"first milestone reached", 2, 4, {}, {}, 1},
        {"lost from 7 back to 5", 7, 5, {}, {}, 2},
        {"lost to 0, one claimed", 7, 0, {"n3"}, {}, 1},
        {"all claimed at the maximum", 8, 8, {"n3", "n5", "n8"}, {}, 0},
        // Marked ready on the board, though the streak now stands below them.
        {"ready to claim outnumber the reached", 0, 0, {}, {"n3", "n5"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStreaks(c.previous, c.current, c.claimed, c.claimable);
        EXPECT_EQ(home.GetCurrentReward(), c.rewards);
    }
}

// ---- the progression routine ----

TEST_F(WinStreakHomeBtnTest, AGainedStreakPlaysTheEffectThenBadgeAndRingWhileHoldingTheGate) {
    // The button is made while the streak is 2, and that becomes the cached state. Only the
    // payload then moves to 3, so the refresh finds a difference of one win and treats it as a
    // gain.
    SetStreaks(2, 2);
    WinStreakHomeBtn& home = MakeButton();
    home.RenderCachedProgression();
    EXPECT_EQ(BadgeScale(), 0.f) << "no reward yet";
    SetStreaks(2, 3);  // the win that reaches milestone 3

    home.UpdateProgression(true);
    EXPECT_EQ(Holds(), 1);
    EXPECT_EQ(home.PendingGateHolds(), 1);
    EXPECT_EQ(SoundsPlayed(EnumAudio::small_reward), 1);
    EXPECT_TRUE(home.streakEffectAnimator->enabled());
    EXPECT_TRUE(home.streakEffectAnimator->GetCurrentAnimatorStateInfo(0).IsName(home.streakAnimationName));
    const float effect = home.streakEffectAnimator->GetCurrentAnimatorStateInfo(0).length;
    // With a length of 0 the checks below would pass without any effect having been waited for.
    ASSERT_GT(effect, 0.f);

    // The effect and its tail first: nothing else moves, the coins wait.
    engine->RunSeconds(effect + WinStreakHomeBtn::kEffectTailSeconds - 0.1);
    EXPECT_FALSE(home.getCoin->isPlaying());
    EXPECT_EQ(BadgeScale(), 0.f);
    EXPECT_EQ(WinStreakHomeBtn::CachedWinStreak(), 2);
    // The two runs straddle the end of the tail: the first stops 0.1 s before it, this one 0.05 s
    // after it. The coins must therefore start within that window.
    engine->RunSeconds(0.15);
    EXPECT_TRUE(home.getCoin->isPlaying());

    // Badge and ring together (the count changed): the badge grows past its size meanwhile.
    float largest = 0.f;
    // The ring starts at about 0.633 for streak 2, climbs to 0.9 and drops to 0.1 once milestone 3
    // is reached. The lowest value is recorded only after 0.8 has been passed, and it starts at 1,
    // so a ring that never gets to the top fails the check on 0.1 as well.
    float lowestFillAfterTop = 1.f;
    bool reachedTop = false;
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            largest = std::max(largest, BadgeScale());
            if (Fill() > 0.8f) reachedTop = true;
            if (reachedTop) lowestFillAfterTop = std::min(lowestFillAfterTop, Fill());
            return home.RunningProgressions() == 0;
        },
        240));
    EXPECT_GT(largest, 1.2f);
    EXPECT_TRUE(reachedTop) << "the ring runs to the end of its segment";
    EXPECT_NEAR(lowestFillAfterTop, 0.1f, 1e-4) << "and starts again at the next one";
    EXPECT_EQ(BadgeScale(), 1.f);
    EXPECT_EQ(home.rewardText->text(), "1");
    EXPECT_EQ(WinStreakHomeBtn::CachedWinStreak(), 3);
    EXPECT_EQ(WinStreakHomeBtn::CachedReward(), 1);
    EXPECT_NEAR(WinStreakHomeBtn::CachedProgression(), 1.f, 1e-5);
    EXPECT_FALSE(home.xIcon->activeSelf());
    // The hold is given back and the waiting flow fires.
    EXPECT_EQ(Holds(), 0);
    EXPECT_EQ(home.PendingGateHolds(), 0);
    EXPECT_EQ(gateFired, 1);
}

TEST_F(WinStreakHomeBtnTest, NothingChangedHoldsTheGateForAMomentOnly) {
    SetStreaks(4, 4);
    WinStreakHomeBtn& home = MakeButton();
    home.UpdateProgression(true);
    EXPECT_EQ(Holds(), 1);
    // The two extra frames at 60 per second keep the check off the exact end of the wait, where
    // rounding could decide the result.
    engine->RunSeconds(WinStreakHomeBtn::kUnchangedWaitSeconds + 2.0 / 60.0);
    EXPECT_EQ(Holds(), 0);
    EXPECT_EQ(gateFired, 1);
    EXPECT_EQ(SoundsPlayed(EnumAudio::small_reward), 0);
    EXPECT_FALSE(home.streakEffectAnimator->enabled());
    EXPECT_NEAR(Fill(), 0.5f, 1e-5);
    // Without the gate nothing is held at all.
    home.UpdateProgression(false);
    EXPECT_EQ(Holds(), 0);
    // The routine runs without the gate too; the argument decides only whether it takes a hold.
    EXPECT_EQ(home.RunningProgressions(), 1);
}

TEST_F(WinStreakHomeBtnTest, ALossAnimatesTheRingBackWithoutSoundOrEffect) {
    // The cached ring value is 2 + 2/3 for streak 7, and 5 stands for exactly 2. Half way through
    // the animation the cached value must lie strictly between them, which shows that the cache
    // follows the ring as it moves and does not jump to the target.
    SetStreaks(7, 7);
    WinStreakHomeBtn& home = MakeButton();
    SetStreaks(7, 5);  // fell back to the checkpoint
    home.UpdateProgression(true);
    EXPECT_EQ(SoundsPlayed(EnumAudio::small_reward), 0);
    EXPECT_FALSE(home.streakEffectAnimator->enabled());
    // The ring starts at once (no effect to wait for) and runs back over the segment.
    engine->RunSeconds(home.progressionUpdateDuration * 0.5);
    EXPECT_LT(WinStreakHomeBtn::CachedProgression(), 2.f + 2.f / 3.f);
    EXPECT_GT(WinStreakHomeBtn::CachedProgression(), 2.f);
    ASSERT_TRUE(engine->RunUntil([&] { return home.RunningProgressions() == 0; }, 120));
    EXPECT_FALSE(home.getCoin->isPlaying());
    EXPECT_NEAR(WinStreakHomeBtn::CachedProgression(), 2.f, 1e-5);
    EXPECT_EQ(WinStreakHomeBtn::CachedReward(), 2) << "3 and 5 were reached and are not claimed";
    EXPECT_EQ(home.rewardText->text(), "2");
    EXPECT_EQ(Holds(), 0);
}

TEST_F(WinStreakHomeBtnTest, OverlappingRefreshesEachGiveBackTheirOwnHold) {
    SetStreaks(0, 0);
    WinStreakHomeBtn& home = MakeButton();
    SetStreaks(0, 1);
    home.UpdateProgression(true);
    engine->RunSeconds(1.0);  // the first one's ring is running
    // The second refresh does not replace the first: both routines run and each owns a hold. When
    // the first ends, one hold is still there, so the gate stays shut until the second ends too.
    // Neither 1 nor 2 reaches a milestone, and the ring ends at 2/3.
    SetStreaks(1, 2);
    home.UpdateProgression(true);
    EXPECT_EQ(Holds(), 2);
    EXPECT_EQ(home.PendingGateHolds(), 2);
    ASSERT_TRUE(engine->RunUntil([&] { return home.RunningProgressions() == 0; }, 240));
    EXPECT_EQ(Holds(), 0);
    EXPECT_EQ(gateFired, 1) << "the flow waited for both";
    EXPECT_EQ(WinStreakHomeBtn::CachedWinStreak(), 2) << "the later state wins";
    EXPECT_NEAR(WinStreakHomeBtn::CachedProgression(), 2.f / 3.f, 1e-5);
}

// ---- clean-up ----

TEST_F(WinStreakHomeBtnTest, ARollbackOrAHiddenButtonGivesEveryHoldBack) {
    // The stop functions capture nothing and act on the button passed in, which is why a plain
    // function pointer is enough here.
    struct Case {
        const char* name;
        void (*stop)(WinStreakHomeBtn&);
    };
    const Case cases[] = {
        {"rollback", [](WinStreakHomeBtn& b) { b.ReconcileRuntimeAfterRollback(); }},
        {"hidden", [](WinStreakHomeBtn& b) { b.gameObject().SetActive(false); }},
        {"destroyed", [](WinStreakHomeBtn& b) { platform::Object::DestroyImmediate(&b.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache outlives the buttons, and the pass before may have left streak 3 in it. It is
        // cleared so that going from 0 to 3 counts as a gain again. The gate and its counter also
        // start afresh, so the single firing expected below belongs to this pass.
        WinStreakHomeBtn::ResetProgressionCache();
        HomeAutoPopupGate::Init([this] { ++gateFired; });
        gateFired = 0;
        SetStreaks(0, 0);
        WinStreakHomeBtn& home = MakeButton();
        SetStreaks(0, 3);
        home.UpdateProgression(true);
        home.UpdateProgression(true);
        engine->RunSeconds(0.5);
        // Both holds must still be out at this moment; otherwise the stop would have nothing to
        // give back and the checks after it would prove nothing. No frame runs between the stop
        // and those checks, so the holds have to come back within the call itself.
        ASSERT_EQ(Holds(), 2);
        const bool rollback = std::string(c.name) == "rollback";
        c.stop(home);
        EXPECT_EQ(Holds(), 0);
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0) << "nothing given back twice either";
        EXPECT_EQ(gateFired, 1);
        // Only the rolled-back button may be looked at further: in the last case the object is
        // destroyed, and home then refers to a button that no longer exists.
        if (rollback) {
            EXPECT_EQ(home.PendingGateHolds(), 0);
            EXPECT_EQ(home.RunningProgressions(), 0);
            EXPECT_EQ(WinStreakHomeBtn::CachedWinStreak(), 3) << "the present state is cached and shown";
            EXPECT_EQ(home.rewardText->text(), "1");
            EXPECT_TRUE(home.gameObject().activeSelf());
        }
        // Leaves time for a routine that survived the stop to finish and fire the gate a second
        // time.
        engine->RunSeconds(2.0);
        EXPECT_EQ(gateFired, 1);
    }
}

TEST_F(WinStreakHomeBtnTest, ALevelSessionLeftOpenCostsTheWholeStreakWithoutTheEvent) {
    int notified = 0;
    // The delegate is kept in a variable because the same one has to be removed at the end.
    platform::Delegate<int32_t> listener([&](int32_t) { ++notified; });
    streak->OnStreakLevelChanged.Add(listener);
    SetStreaks(7, 7);
    WinStreakHomeBtn& home = MakeButton();
    // Cleared after the set-up steps, so that only notifications from the refresh under test are
    // counted.
    notified = 0;
    WinStreakService::StartNewSession();  // a level began and never ended
    ASSERT_TRUE(WinStreakService::IsSessionNotCompleted());
    home.UpdateProgression(true);
    // The refresh itself settles the open session. The streak goes from 7 straight to 0, not to
    // the checkpoint at 5, and the listener is not told.
    EXPECT_EQ(streak->StreakLevel(), 0);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(SoundsPlayed(EnumAudio::small_reward), 0) << "a drop: no celebration";

    // With the clock set back past the baseline, nothing is taken.
    SetStreaks(7, 7);
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    // Puts the last valid login one hour (3600 s) ahead of the present, which looks the same as a
    // clock turned back by an hour.
    payload->lastValidLoginUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds() + 3600;
    WinStreakService::SavePayLoad(payload);
    home.UpdateProgression(false);
    EXPECT_EQ(streak->StreakLevel(), 7);
    // The listener writes to a local variable, while the manager lives on until TearDown, so it
    // must be removed before the test returns.
    streak->OnStreakLevelChanged.Remove(listener);
}

// ---- visibility and the manager ----

TEST_F(WinStreakHomeBtnTest, ShownOnlyWhileValidJoinedActiveAndNotCompleted) {
    WinStreakHomeBtn& home = MakeButton();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool shown;
    };
    const Case cases[] = {
        {"valid", [] {}, true},
        {"manager off", [this] { streak->enableSystem = false; }, false},
        {"not joined", [] { EventIndexStorage::Remove("win_streak"); }, false},
        {"cycle over",
         [] {
             EventIndexStorage::SetCycleWindow("win_streak", Local(2026, 2, 23, 8), Local(2026, 3, 2, 8), 1);
         },
         false},
        {"event completed",
         [] {
             WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
             payload->completeEvent = true;
             WinStreakService::SavePayLoad(payload);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores what the case before took away: the switch, the joined cycle and a payload that
        // is not completed. Without this a later case could be hidden for an earlier case's
        // reason.
        streak->enableSystem = true;
        ASSERT_TRUE(manager->EnsureJoined("win_streak"));
        WinStreakService::SavePayLoad(std::make_shared<WinStreakPayLoad>());
        // The button starts in the opposite state, so CheckShowButton has to change it; a call
        // that did nothing would fail every case.
        home.gameObject().SetActive(!c.shown);
        c.arrange();
        home.CheckShowButton();
        EXPECT_EQ(home.gameObject().activeSelf(), c.shown);
    }
}

TEST_F(WinStreakHomeBtnTest, AShownButtonIsTheManagersAndFollowsItsStreakChanges) {
    WinStreakHomeBtn& home = MakeButton();
    home.gameObject().SetActive(false);
    EXPECT_EQ(streak->winStreakHomeBtn.Get(), nullptr);
    home.gameObject().SetActive(true);
    EXPECT_EQ(streak->winStreakHomeBtn.Get(), &home);

    // A streak change or a claim refreshes it, without the gate.
    streak->OnStreakLevelChanged.Invoke(1);
    // Each event starts a routine of its own, and the earlier one keeps running, hence 1 and then
    // 2.
    EXPECT_EQ(home.RunningProgressions(), 1);
    streak->OnMilestoneClaimed.Invoke();
    EXPECT_EQ(home.RunningProgressions(), 2);
    EXPECT_EQ(Holds(), 0);
    ASSERT_TRUE(engine->RunUntil([&] { return home.RunningProgressions() == 0; }, 240));

    // Hidden, it lets go of the manager and hears no more.
    home.gameObject().SetActive(false);
    EXPECT_EQ(streak->winStreakHomeBtn.Get(), nullptr);
    // The routines were run to their end before hiding, so this number is settled and can grow
    // only if the hidden button still reacts to the event.
    const int finished = home.FinishedProgressions();
    streak->OnStreakLevelChanged.Invoke(2);
    engine->RunSeconds(2.0);
    EXPECT_EQ(home.FinishedProgressions(), finished);

    // Without an enabled manager the button hides at Init; an invalid refresh shows an empty ring.
    streak->enableSystem = false;
    home.gameObject().SetActive(true);
    // The gate is asked for, yet no hold is taken, since there is nothing to play. The ring is
    // then at 0, below the 0.1 at which a valid segment starts.
    home.UpdateProgression(true);
    EXPECT_EQ(Fill(), 0.f);
    EXPECT_EQ(BadgeScale(), 0.f);
    EXPECT_EQ(home.rewardText->text(), "0");
    EXPECT_EQ(Holds(), 0);
    home.Init();
    EXPECT_FALSE(home.gameObject().activeSelf());
}

}  // namespace
