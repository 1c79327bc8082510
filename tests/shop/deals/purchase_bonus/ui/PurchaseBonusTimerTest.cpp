// The purchase bonus's countdown: rounding and the clock icon's alignment, the last chance, the
// waiting state, and both displays while the device clock is rolled back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusUiFixture.h"

namespace test {
namespace {

using Desc = platform::AnimatorControllerDescription;

class PurchaseBonusTimerTest : public PurchaseBonusUiFixture {
  protected:
    void TearDown() override {
        platform::Time::SetTimeScale(1.f);
        PurchaseBonusUiFixture::TearDown();
    }

    // A countdown with its text and a clock icon ("Icon_Clock", bool "IsFinished"), enabled.
    PurchaseBonusTimer* MakeTimer() {
        platform::GameObject* root = Make("Timer");
        root->SetActive(false);
        platform::GameObject* label = platform::GameObject::Create("Text", &root->transform());
        platform::GameObject* icon = platform::GameObject::Create("Clock", &root->transform());
        Desc desc;
        desc.parameters = {Desc::Parameter(PurchaseBonusTimer::IsFinishedParameter,
                                           platform::AnimatorControllerParameterType::Bool)};
        desc.layers = {Desc::Layer({Desc::State::WithLength(PurchaseBonusTimer::ClockStateName, 1.f, true)})};
        icon->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(
            platform::RuntimeAnimatorController::Create(desc));
        auto* timer = root->AddComponent<PurchaseBonusTimer>();
        timer->timerText = label->AddComponent<platform::Text>();
        root->SetActive(true);
        return timer;
    }
    void AddFrench() {
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "French.json",
                                   resources.path() / "Localization" / "French.json");
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
    }
    static std::string TextOf(const PurchaseBonusTimer* timer) { return timer->timerText->text(); }
    static platform::Animator* Clock(const PurchaseBonusTimer* timer) { return timer->clockAnim.Get(); }
};

// Rounded up, never below the true time; a fraction of a second gets one fast clock cycle that
// lasts exactly that fraction of real time, a whole second starts the normal run at once. Real
// time: a paused game (time scale 0) does not hold the alignment.
TEST_F(PurchaseBonusTimerTest, RoundsUpAndAlignsTheClockOnRealTime) {
    struct Case {
        double remainingSeconds;
        const char* text;
        bool fastCycle;
    };
    for (const Case& c : {Case{10.3, "00:11", true}, Case{10.0, "00:10", false}, Case{3600.5, "01:00:01", true}}) {
        SCOPED_TRACE(c.text);
        StartPack(TimeSpan::FromHours(24) - TimeSpan::FromSeconds(c.remainingSeconds));
        platform::Time::SetTimeScale(0.f);
        PurchaseBonusTimer* timer = MakeTimer();
        ASSERT_TRUE(Clock(timer)) << "the icon is found among the children";
        EXPECT_EQ(TextOf(timer), c.text);
        const float frac = static_cast<float>(c.remainingSeconds - static_cast<int64_t>(c.remainingSeconds));
        if (c.fastCycle) {
            EXPECT_TRUE(timer->IsAligning());
            EXPECT_FALSE(timer->IsInitialAligned());
            EXPECT_NEAR(Clock(timer)->speed(), 1.f / frac, 1e-3f);
            EXPECT_EQ(Clock(timer)->GetCurrentStateName(0), PurchaseBonusTimer::ClockStateName);
            // 0.3 s is 18 frames of 1/60 s; the wait is first checked a frame later.
            Frames(static_cast<int>(frac * 60.f) + 2);
        }
        EXPECT_FALSE(timer->IsAligning());
        EXPECT_TRUE(timer->IsInitialAligned());
        EXPECT_FLOAT_EQ(Clock(timer)->speed(), 1.f);
        platform::Object::DestroyImmediate(&timer->gameObject());
        objects.clear();
        platform::Time::SetTimeScale(1.f);
    }
}

// The manager stops ticking at the expiry and reports the end only when the last chance is
// settled: the text keeps its value until then, and the end shows "LAST_CHANCE" and fires once.
TEST_F(PurchaseBonusTimerTest, LastChanceShowsOnceOnTheReportedEnd) {
    AddFrench();
    StartPack(TimeSpan::FromHours(24) - TimeSpan::FromSeconds(2));
    PurchaseBonusTimer* timer = MakeTimer();
    int fired = 0;
    timer->onFinishedTime.Add([&] { ++fired; });
    EXPECT_EQ(TextOf(timer), "00:02");

    MoveClock(TimeSpan::FromSeconds(3));
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Bought);
    EXPECT_EQ(TextOf(timer), "00:02") << "a purchase is no expiry";
    EXPECT_EQ(fired, 0);

    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), localization.GetTranslation(PurchaseBonusTimer::LastChanceTerm));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(Clock(timer)->GetBool(PurchaseBonusTimer::IsFinishedHash()));
    EXPECT_FLOAT_EQ(Clock(timer)->speed(), 0.f);

    localization.SetCurrentLanguage("French");
    EXPECT_EQ(TextOf(timer), localization.GetTranslation(PurchaseBonusTimer::LastChanceTerm));
    EXPECT_NE(TextOf(timer), "Last chance!");

    // A countdown opened during the last chance finds no remaining time and shows it at once.
    PurchaseBonusTimer* late = MakeTimer();
    int lateFired = 0;
    late->onFinishedTime.Add([&] { ++lateFired; });
    late->gameObject().SetActive(false);
    late->gameObject().SetActive(true);
    EXPECT_TRUE(late->IsFinished());
    EXPECT_EQ(TextOf(late), localization.GetTranslation(PurchaseBonusTimer::LastChanceTerm));
    EXPECT_EQ(lateFired, 1) << "the re-enable fired it once, the creation before the listener";
}

// Waiting for a session: the full lifetime, ticks ignored; the start releases it and the next
// tick shows the real time. A disabled countdown hears nothing.
TEST_F(PurchaseBonusTimerTest, WaitsWithTheFullLifetimeUntilTheSessionStarts) {
    StartPack(TimeSpan::FromHours(1));
    PurchaseBonusTimer* timer = MakeTimer();
    EXPECT_EQ(TextOf(timer), "23:00:00");
    timer->ForceForceResetTimer();
    EXPECT_EQ(TextOf(timer), "24:00:00");
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "24:00:00");
    EXPECT_TRUE(timer->IsWaitingForStartSession());

    manager->OnSessionStartAction.Invoke();
    EXPECT_FALSE(timer->IsWaitingForStartSession());
    EXPECT_EQ(TextOf(timer), "24:00:00");
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "23:00:00");

    timer->SetEnabled(false);
    MoveClock(TimeSpan::FromMinutes(30));
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "23:00:00");
}

// Clock moved back with a known start: start + lifetime - now of the moved clock, and a shown
// expiry is lifted (a pack that was over is running again on the moved clock).
TEST_F(PurchaseBonusTimerTest, RollbackWithAKnownStartCountsFromTheStart) {
    StartPack(TimeSpan::FromHours(25));
    PurchaseBonusTimer* timer = MakeTimer();
    ASSERT_TRUE(timer->IsFinished());

    MoveClock(-TimeSpan::FromHours(3));
    ASSERT_FALSE(PurchaseBonusService::IsValidLoginTime());
    manager->OnTimerTickAction.Invoke();
    EXPECT_FALSE(timer->IsFinished());
    EXPECT_FALSE(Clock(timer)->GetBool(PurchaseBonusTimer::IsFinishedHash()));
    EXPECT_EQ(TextOf(timer), "02:00:00");
    EXPECT_FALSE(timer->IsLocalRollbackTickerRunning());
    EXPECT_FALSE(PurchaseBonusTimer::RollbackFallbackDisplayStartTime());
    MoveClock(TimeSpan::FromMinutes(1));
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "01:59:00");
}

// Clock moved back with no recorded start: every countdown shows the same fallback from the full
// lifetime, stepped by its own real-time ticker (also with the game paused); a valid clock ends it.
TEST_F(PurchaseBonusTimerTest, RollbackWithoutAStartSharesOneFallbackCountdown) {
    TouchGuardOnly();
    MoveClock(-TimeSpan::FromHours(1));
    platform::Time::SetTimeScale(0.f);
    PurchaseBonusTimer* first = MakeTimer();
    MoveClock(TimeSpan::FromSeconds(2));
    PurchaseBonusTimer* second = MakeTimer();
    EXPECT_EQ(TextOf(first), "24:00:00");
    EXPECT_EQ(TextOf(second), "23:59:58") << "one shared fallback start, not one per countdown";
    EXPECT_TRUE(first->IsLocalRollbackTickerRunning());
    EXPECT_TRUE(second->IsLocalRollbackTickerRunning());

    Frames(62);
    EXPECT_EQ(TextOf(first), "23:59:58");
    EXPECT_EQ(TextOf(second), "23:59:58");

    MoveClock(TimeSpan::FromHours(2));
    ASSERT_TRUE(PurchaseBonusService::IsValidLoginTime());
    Frames(62);
    EXPECT_FALSE(first->IsLocalRollbackTickerRunning());
    EXPECT_FALSE(second->IsLocalRollbackTickerRunning());

    // A session start forgets the fallback start.
    manager->OnSessionStartAction.Invoke();
    EXPECT_FALSE(PurchaseBonusTimer::RollbackFallbackDisplayStartTime());
}

// A countdown that outlives its manager still leaves the language listener when it goes.
TEST_F(PurchaseBonusTimerTest, LeavesTheLanguageListenerAlsoWithoutAManager) {
    AddFrench();
    StartPack(TimeSpan::FromHours(1));
    const size_t listeners = localization.LanguageChanged().Count();
    PurchaseBonusTimer* timer = MakeTimer();
    ASSERT_EQ(TextOf(timer), "23:00:00");
    platform::Object::DestroyImmediate(managerObject);
    managerObject = nullptr;
    platform::Object::DestroyImmediate(&timer->gameObject());
    objects.clear();
    localization.SetCurrentLanguage("French");
    EXPECT_EQ(localization.LanguageChanged().Count(), listeners);
}

}  // namespace
}  // namespace test
