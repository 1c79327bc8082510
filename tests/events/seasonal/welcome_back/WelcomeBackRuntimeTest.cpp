// The welcome-back run-time: when the gift popup may open, what follows a claim or a refusal, the
// daily midnight wait across pauses, and tear-down in the middle of a showing. Time is trusted
// server time carried by the engine's real-time clock, which each frame (or a long frame) moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "boot/wiring/Wiring.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/support/InstantPopups.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC
constexpr int64_t kNoon = kMidnight + kDay / 2;

// A scene that is not the home screen.
constexpr const char* kElsewhere = "WelcomeBackRuntimeTestLevel";
constexpr const char* kTemplates[] = {WelcomeBackShortPopup::TemplateName, WelcomeBackLongPopup::TemplateName,
                                      PurchaseSuccessPopup::TemplateName, "PurchaseSuccessPopup/CustomItem"};

class EntryHost : public platform::Behaviour {};
// Any other popup: while it is up the gift waits.
class OtherPopup : public FrameBase {};

class WelcomeBackRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wiring::Cores();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        instantPopups = std::make_unique<test::InstantPopups>();
        GameData::Install(GameData::CreateGameData());
        config = platform::ScriptableObject::CreateInstance<WelcomeBackConfigSO>();
        const WelcomeBackConfigSO defaults = WelcomeBackConfigSO::Defaults();
        config->shortGift = defaults.shortGift;
        config->longGifts = defaults.longGifts;
        WelcomeBackConfigSO::SetOverride(config);
        // Templates outlive the engine: only those this test adds are taken out again.
        for (const char* key : kTemplates)
            if (!platform::Templates::Has(key)) added.push_back(key);
        WelcomeBackPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        platform::Templates::Register(
            "OtherPopup", [](platform::GameObject& root) { root.AddComponent<OtherPopup>(); },
            platform::Templates::TransformOf<platform::RectTransform>());
        platform::SceneManager::RegisterScene(WelcomeBackRuntime::HomeScene, [] {});
        platform::SceneManager::RegisterScene(kElsewhere, [] {});
        LoadScene(WelcomeBackRuntime::HomeScene);
        auto* entry = platform::GameObject::Create("GameEntry");
        platform::Object::DontDestroyOnLoad(entry);
        host = entry->AddComponent<EntryHost>();
    }
    void TearDown() override {
        runtime.reset();
        MediationManager::IsShowingAds = false;
        platform::Templates::Unregister("OtherPopup");
        for (const std::string& key : added) platform::Templates::Unregister(key);
        WelcomeBackConfigSO::SetOverride(nullptr);
        instantPopups.reset();
        engine.reset();
        GameData::Install(nullptr);
        wiring::UnwireCores();
        platform::DeviceClock::Reset();
    }

    void LoadScene(const std::string& name) {
        platform::SceneManager::LoadScene(name);
        engine->Tick();
    }
    // Trusted time reads `unixSeconds` now and then moves with the real-time clock.
    void TrustedAt(int64_t unixSeconds) {
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
        ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    }
    // One long frame: trusted time and the real-time waits move by that much.
    void Pass(double seconds) { engine->Tick(seconds); }
    static int64_t Now() { return WelcomeBackService::Now(); }

    // A long cycle seen today, `claimed` steps taken, the last at `lastClaimUtc`.
    static void LongCycle(int32_t claimed, int64_t lastClaimUtc, int64_t now) {
        WelcomeBackState& state = GameData::Instance()->WelcomeBack();
        state.version = 1;
        state.lastActiveUtc = now;
        state.lastActiveTrusted = true;
        state.cycleId = "0123456789abcdef0123456789abcdef";
        state.tier = WelcomeBackTier::Long;
        state.offlineDays = 15;
        state.claimedSteps = claimed;
        state.lastClaimUtc = lastClaimUtc;
        state.lapseInitialized = true;
        state.lapseDayUtc = now / kDay;
        state.lapseDays = 15;
    }
    void MakeRuntime() { runtime = std::make_unique<WelcomeBackRuntime>(host); }

    // Starts Show() on the host; `ended` turns true when it is over.
    void StartShow() {
        ended = false;
        auto show = [](WelcomeBackRuntime* r, bool* over) -> platform::Routine {
            co_await r->Show();
            *over = true;
        };
        host->StartCoroutine(show(runtime.get(), &ended));
    }
    static FrameManager& Frames() { return *FrameManager::Instance(); }
    template <class T>
    static T* Showing() {
        return Frames().CheckShowingFrame<T>();
    }
    bool Until(const std::function<bool()>& condition, int frames = 120) { return engine->RunUntil(condition, frames); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<test::InstantPopups> instantPopups;
    WelcomeBackConfigSO* config = nullptr;
    EntryHost* host = nullptr;
    std::unique_ptr<WelcomeBackRuntime> runtime;
    bool ended = false;
    std::vector<std::string> added;
};

// The run-time never opens the gift on its own; Show() opens it only once no other popup and no
// advertisement is up, and a second Show() meanwhile ends at once.
TEST_F(WelcomeBackRuntimeTest, TheGiftOpensOnlyWhenShowRunsAndNothingElseIsUp) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    engine->RunFrames(10);
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr) << "never on its own";
    ASSERT_TRUE(runtime->CanPresent());

    OtherPopup* other = Frames().Push<OtherPopup>();
    ASSERT_NE(other, nullptr);
    StartShow();
    engine->RunFrames(5);
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr) << "another popup is up";
    MediationManager::IsShowingAds = true;
    other->Hide(nullptr, true);
    engine->RunFrames(5);
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr) << "an advertisement is still showing";
    EXPECT_EQ(runtime->Service().Presentation(), nullptr) << "nothing prepared while waiting";
    EXPECT_FALSE(ended);

    MediationManager::IsShowingAds = false;
    ASSERT_TRUE(Until([&] { return Showing<WelcomeBackPopup>() != nullptr; }, 5));
    auto* popup = Showing<WelcomeBackLongPopup>();
    ASSERT_NE(popup, nullptr) << "a long cycle opens the long popup";
    ASSERT_NE(popup->Ticket(), nullptr) << "bound before it shows";
    EXPECT_EQ(popup->Ticket(), runtime->Service().Presentation());
    EXPECT_EQ(popup->Ticket()->step, 1);
    EXPECT_TRUE(popup->Ticket()->shown);
    EXPECT_TRUE(runtime->IsPresenting());
    EXPECT_FALSE(runtime->CanPresent()) << "not twice at once";

    bool secondEnded = false;
    auto second = [](WelcomeBackRuntime* r, bool* over) -> platform::Routine {
        co_await r->Show();
        *over = true;
    };
    host->StartCoroutine(second(runtime.get(), &secondEnded));
    engine->RunFrames(2);
    EXPECT_TRUE(secondEnded);
    EXPECT_FALSE(ended) << "the first showing waits for its popup";
}

// Waiting behind another popup, the chance ends with the home screen: nothing is prepared.
TEST_F(WelcomeBackRuntimeTest, LeavingHomeWhileWaitingEndsTheShowingUnprepared) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    Frames().Push<OtherPopup>();
    StartShow();
    engine->RunFrames(3);
    LoadScene(kElsewhere);
    Frames().Push<OtherPopup>();
    ASSERT_TRUE(Until([&] { return ended; }, 10));
    EXPECT_EQ(runtime->Service().Presentation(), nullptr);
    EXPECT_FALSE(runtime->IsPresenting());
    EXPECT_TRUE(runtime->CanPresent()) << "the gift is still there for the next home screen";
}

// A claim closes the gift popup; then the granted rewards show in the common reward popup, and the
// showing lasts until that popup has closed.
TEST_F(WelcomeBackRuntimeTest, AClaimShowsTheGrantedRewardsOnceTheGiftPopupHasClosed) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    StartShow();
    ASSERT_TRUE(Until([&] { return Showing<WelcomeBackLongPopup>() != nullptr; }, 5));
    auto* popup = Showing<WelcomeBackLongPopup>();
    const std::shared_ptr<WelcomeBackPresentation> ticket = popup->Ticket();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr);

    popup->Claim(1);
    ASSERT_TRUE(popup->IsClaimed());
    const std::vector<Reward> granted = ticket->claimedRewards;
    ASSERT_FALSE(granted.empty());
    ASSERT_TRUE(Until([&] { return Showing<PurchaseSuccessPopup>() != nullptr; }, 120));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    auto* reward = Showing<PurchaseSuccessPopup>();
    EXPECT_EQ(reward->Index(), BigRewardType::WelcomeBack);
    EXPECT_EQ(reward->Rewards(), granted);
    EXPECT_TRUE(reward->OverrideCoin());
    EXPECT_EQ(reward->ChestPicture(), "");
    EXPECT_TRUE(ticket->claimedRewards.empty()) << "handed over to the reward popup";
    EXPECT_TRUE(ticket->closed);
    EXPECT_EQ(runtime->Service().Presentation(), nullptr);
    EXPECT_TRUE(runtime->IsPresenting()) << "until the reward popup has gone";
    EXPECT_FALSE(ended);

    reward->Hide(nullptr, true);
    ASSERT_TRUE(Until([&] { return ended; }, 600));
    EXPECT_FALSE(runtime->IsPresenting());
    EXPECT_FALSE(runtime->CanPresent()) << "the second gift waits for tomorrow";
}

// A refused claim (the player record was replaced under the showing) must not leave the gift
// popup covering the home screen: it can be closed, which ends the showing without rewards.
TEST_F(WelcomeBackRuntimeTest, ARefusedClaimCanBeClosedAndEndsTheShowingWithoutRewards) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    StartShow();
    ASSERT_TRUE(Until([&] { return Showing<WelcomeBackLongPopup>() != nullptr; }, 5));
    auto* popup = Showing<WelcomeBackLongPopup>();
    const std::shared_ptr<WelcomeBackPresentation> ticket = popup->Ticket();

    GameData::Install(GameData::CreateGameData());
    LongCycle(0, 0, kNoon);
    popup->Claim(1);
    EXPECT_FALSE(popup->IsClaimed());
    EXPECT_TRUE(popup->ClaimFailed());
    EXPECT_EQ(GameData::Instance()->WelcomeBack().claimedSteps, 0) << "nothing granted";
    engine->RunFrames(30);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the player decides when it goes";
    EXPECT_FALSE(ended);

    popup->Hide();
    ASSERT_TRUE(Until([&] { return ended; }, 60));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(ticket->closed) << "the showing was reported closed";
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr) << "no rewards to show";
    EXPECT_FALSE(runtime->IsPresenting());
}

// A cloud restore disposes the run-time and makes a new one: the open gift popup goes at once,
// its showing is reported closed, the old Show() ends without a reward popup, and the new
// run-time opens nothing by itself.
TEST_F(WelcomeBackRuntimeTest, ACloudRestoreMidShowingCancelsThePopupAndReportsTheClose) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    StartShow();
    ASSERT_TRUE(Until([&] { return Showing<WelcomeBackLongPopup>() != nullptr; }, 5));
    auto* popup = Showing<WelcomeBackLongPopup>();
    const std::shared_ptr<WelcomeBackPresentation> ticket = popup->Ticket();
    ASSERT_NE(ticket, nullptr);

    GameData::Install(GameData::CreateGameData());
    LongCycle(0, 0, kNoon);
    runtime->Dispose();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "cancelled at once";
    EXPECT_TRUE(ticket->closed);
    runtime = std::make_unique<WelcomeBackRuntime>(host);  // the old one is gone meanwhile

    ASSERT_TRUE(Until([&] { return ended; }, 10));
    engine->RunFrames(10);
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr);
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr) << "the new run-time waits to be asked";
    EXPECT_FALSE(ticket->claimed);
    EXPECT_TRUE(runtime->CanPresent());
}

// Disposed while the granted rewards show, the reward popup goes at once and Show() ends.
TEST_F(WelcomeBackRuntimeTest, DisposingHidesTheRewardPopupAtOnce) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    StartShow();
    ASSERT_TRUE(Until([&] { return Showing<WelcomeBackLongPopup>() != nullptr; }, 5));
    Showing<WelcomeBackLongPopup>()->Claim(1);
    ASSERT_TRUE(Until([&] { return Showing<PurchaseSuccessPopup>() != nullptr; }, 120));
    auto* reward = Showing<PurchaseSuccessPopup>();

    runtime->Dispose();
    EXPECT_FALSE(reward->gameObject().activeSelf());
    runtime.reset();
    ASSERT_TRUE(Until([&] { return ended; }, 5));
    EXPECT_EQ(GameData::Instance()->WelcomeBack().claimedSteps, 1) << "the claim stands";
}

// Once disposed (and gone) the run-time hears none of the game's moments any more; a disposed
// one presents nothing and keeps no midnight wait.
TEST_F(WelcomeBackRuntimeTest, ADisposedRuntimeIsDeafAndInert) {
    TrustedAt(kNoon);
    LongCycle(0, 0, kNoon);
    MakeRuntime();
    EXPECT_TRUE(runtime->IsBoundaryScheduled());
    runtime->Dispose();
    EXPECT_TRUE(runtime->IsDisposed());
    EXPECT_FALSE(runtime->CanPresent());
    EXPECT_FALSE(runtime->IsBoundaryScheduled());
    runtime->SetPaused(true);
    EXPECT_FALSE(runtime->IsPaused());
    runtime->ScheduleBoundary();
    EXPECT_FALSE(runtime->IsBoundaryScheduled());
    StartShow();
    engine->RunFrames(2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr);

    runtime.reset();
    // Each of these would reach the freed run-time were it still subscribed.
    CommonHook::InvokeOnStartLevel();
    CommonHook::InvokeOnWin();
    CommonHook::InvokeOnLose();
    CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::Post);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    TrustTimeProvider::Instance()->OnTrustedTime.Invoke();
    Pass(double(kDay));
    engine->RunFrames(2);
}

// Paused at 23:59 and resumed at 00:30, the wait is for the next midnight: the new day's lapse is
// left to the next home start, level or trusted time, and the midnight after brings one refresh.
TEST_F(WelcomeBackRuntimeTest, PausedAt2359AndResumedAt0030WaitsForTheNextMidnight) {
    const int64_t nextMidnight = kMidnight + kDay;
    TrustedAt(nextMidnight - 60);
    LongCycle(1, kMidnight + 3600, Now());
    MakeRuntime();
    int changes = 0;
    platform::Delegate<> counted([&] { ++changes; });
    runtime->Service().Changed.Add(counted);
    ASSERT_TRUE(runtime->IsBoundaryScheduled());

    runtime->SetPaused(true);
    EXPECT_FALSE(runtime->IsBoundaryScheduled());
    Pass(31 * 60.0);  // 00:30 of the new day
    engine->RunFrames(2);
    EXPECT_EQ(changes, 0) << "no midnight work while paused";

    runtime->SetPaused(false);
    EXPECT_TRUE(runtime->IsBoundaryScheduled());
    engine->RunFrames(2);
    EXPECT_EQ(GameData::Instance()->WelcomeBack().lapseDayUtc, kMidnight / kDay) << "resuming computes no lapse";
    Pass(double(kDay - 30 * 60 - 5));  // 23:59:55
    engine->RunFrames(2);
    EXPECT_EQ(changes, 0) << "not the midnight that passed while paused";
    Pass(10.0);
    engine->RunFrames(2);
    EXPECT_EQ(changes, 1) << "the next midnight";
    EXPECT_TRUE(runtime->IsBoundaryScheduled()) << "and the one after";
    runtime->Service().Changed.Remove(counted);
}

// Playing on through midnight: at 00:00 the lapse is 1, the activity moves to midnight and the
// next step of a long cycle becomes available.
TEST_F(WelcomeBackRuntimeTest, RunningThroughMidnightOpensTheNextStep) {
    const int64_t nextMidnight = kMidnight + kDay;
    TrustedAt(nextMidnight - 3600);
    LongCycle(1, nextMidnight - 7200, Now());
    MakeRuntime();
    EXPECT_FALSE(runtime->CanPresent()) << "step 2 waits for the next UTC day";

    Pass(3599.0);
    engine->RunFrames(1);
    EXPECT_FALSE(runtime->CanPresent());
    Pass(2.0);
    engine->RunFrames(2);
    const WelcomeBackState& state = GameData::Instance()->WelcomeBack();
    EXPECT_EQ(state.lapseDays, 1);
    EXPECT_EQ(state.lapseDayUtc, nextMidnight / kDay);
    EXPECT_GE(state.lastActiveUtc, nextMidnight);
    EXPECT_LE(state.lastActiveUtc, nextMidnight + 2);
    EXPECT_TRUE(runtime->CanPresent());
    EXPECT_EQ(Showing<WelcomeBackPopup>(), nullptr) << "still only when asked";
}

}  // namespace
