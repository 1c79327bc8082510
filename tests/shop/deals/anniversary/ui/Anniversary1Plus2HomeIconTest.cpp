// The anniversary one-plus-two deal's countdown and home icon: rounding and the clock icon's
// alignment, the one finished text, the displays while the device clock is rolled back, and the
// icon's visibility, events and tap. The player is switched on, on a device clock frozen at 10:00
// local (UTC+7) on 18 December 2026; the session's age is set on the saved record, and the screens'
// real time is the engine's frame clock (1/60 s a frame), so tests step frames and never sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2HomeIcon.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace test {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using Desc = platform::AnimatorControllerDescription;
using EndReason = Anniversary1Plus2EndReason;

class Anniversary1Plus2ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The deal's event switch comes through the boot's wiring.
        wiring::Cores();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 12, 18, 3, 0, 0, platform::DateTimeKind::Utc));
        std::filesystem::create_directories(resources.path() / "Localization");
        for (const char* table : {"English.json", "French.json"})
            std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / table,
                                       resources.path() / "Localization" / table);
        engine = EngineWithTable(data.path(), resources.path(),
                                 R"({"VariableName": "anniversary_1plus2", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 25;
        GameData::Install(std::move(record));
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        platform::LocalizationManager::SetInstance(&localization);
        KitTooltipManager::ResetForTests();
        Anniversary1Plus2Timer::ResetForTests();

        configs = platform::ScriptableObject::CreateInstance<Anniversary1Plus2Configs>();
        configs->strategies = std::vector<Anniversary1Plus2SegmentStrategy>{Strategy()};
        // Switched on after the configuration is in place, so it never looks for the shipped asset.
        managerObject = platform::GameObject::Create("Anniversary1Plus2Manager");
        manager = managerObject->AddComponent<Anniversary1Plus2Manager>();
        manager->anniversary1Plus2Configs = configs;
        manager->EnableSystem(true);
    }

    void TearDown() override {
        wiring::UnwireCores();
        for (platform::GameObject* object : objects) platform::Object::DestroyImmediate(object);
        objects.clear();
        if (managerObject) platform::Object::DestroyImmediate(managerObject);
        if (configs) platform::Object::DestroyImmediate(configs);
        platform::Time::SetTimeScale(1.f);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        TooltipContainer::ResetForTests();
        KitTooltipManager::ResetForTests();
        Anniversary1Plus2Timer::ResetForTests();
        platform::LocalizationManager::SetInstance(nullptr);
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        CommonHook::IAP::ClearAll();
        IAPManager::ResetLastProductsForTests();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Segment 2: a paid pack of coins and two gifts.
    static Anniversary1Plus2SegmentStrategy Strategy() {
        Anniversary1Plus2SegmentStrategy strategy;
        strategy.segment = 2;
        strategy.rewardStages = std::vector<Anniversary1Plus2RewardStage>{
            Stage(Anniversary1Plus2RewardStageType::Paid, "puzzle.tanglory.mirthwind.anniversary_1plus2_2",
                  {{Reward::Type::Coins, 1000}}),
            Stage(Anniversary1Plus2RewardStageType::Free1, "", {{Reward::Type::HeartTime, 30}}),
            Stage(Anniversary1Plus2RewardStageType::Free2, "", {{Reward::Type::Coins, 200}}),
        };
        return strategy;
    }
    static Anniversary1Plus2RewardStage Stage(Anniversary1Plus2RewardStageType type, std::string productId,
                                              std::vector<Reward> rewards) {
        Anniversary1Plus2RewardStage stage;
        stage.segment = 2;
        stage.stageType = type;
        stage.productId = std::move(productId);
        stage.packName = "anniversary_1plus2_2";
        RewardPreview preview;
        preview.rewards = std::move(rewards);
        stage.rewards = std::vector<RewardPreview>{preview};
        return stage;
    }

    // A session that started `age` ago, the clock guard touched now; the home awake then loads the
    // configuration and the strategy as the home screen would.
    void StartSession(TimeSpan age, bool pending = false, bool finalized = false) {
        auto payload = Anniversary1Plus2Service::GetPayload();
        payload->SetStartShowPopupTime(DateTime::Now() - age);
        payload->SetPendingExpiredLastChance(pending);
        payload->SetFinalized(finalized);
        Anniversary1Plus2Service::TouchLastSeenLocalTime(*payload);
        Anniversary1Plus2Service::SavePayload(payload);
        manager->OnEnterHomeSetupStrategy();
    }
    // Only the clock guard: no session start recorded.
    void TouchGuardOnly() {
        auto payload = Anniversary1Plus2Service::GetPayload();
        Anniversary1Plus2Service::TouchLastSeenLocalTime(*payload);
        Anniversary1Plus2Service::SavePayload(payload);
        manager->OnEnterHomeSetupStrategy();
    }
    static void MoveClock(TimeSpan by) { platform::DeviceClock::Advance(by); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    platform::GameObject* Make(const std::string& name, platform::Transform* parent = nullptr) {
        platform::GameObject* object = platform::GameObject::Create(name, parent);
        if (!parent) objects.push_back(object);
        return object;
    }
    void Forget(platform::GameObject* object) { std::erase(objects, object); }

    // A countdown with a text and a clock icon ("Icon_Clock", bool "IsFinished") among its children,
    // found there at creation as a template that sets neither would have it; enabled.
    Anniversary1Plus2Timer* MakeTimer(platform::Transform* parent = nullptr) {
        platform::GameObject* root = Make("Timer", parent);
        root->SetActive(false);
        platform::GameObject::Create("Text", &root->transform())->AddComponent<platform::Text>();
        platform::GameObject* icon = platform::GameObject::Create("Clock", &root->transform());
        Desc desc;
        desc.parameters = {Desc::Parameter(Anniversary1Plus2Timer::IsFinishedParameter,
                                           platform::AnimatorControllerParameterType::Bool)};
        desc.layers = {Desc::Layer({Desc::State::WithLength(Anniversary1Plus2Timer::ClockStateName, 1.f, true)})};
        icon->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(
            platform::RuntimeAnimatorController::Create(desc));
        auto* timer = root->AddComponent<Anniversary1Plus2Timer>();
        root->SetActive(true);
        return timer;
    }
    static std::string TextOf(const Anniversary1Plus2Timer* timer) { return timer->timerText->text(); }
    static platform::Animator* Clock(const Anniversary1Plus2Timer* timer) { return timer->clockAnim.Get(); }
    std::string LastChance() const { return localization.GetTranslation(Anniversary1Plus2Timer::FinishedTerm); }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LocalizationManager localization;
    Anniversary1Plus2Configs* configs = nullptr;
    platform::GameObject* managerObject = nullptr;
    Anniversary1Plus2Manager* manager = nullptr;
    std::vector<platform::GameObject*> objects;
};

// ---------------------------------------------------------------- the countdown

using Anniversary1Plus2TimerTest = Anniversary1Plus2ScreenFixture;

// Rounded up, never below the true time; a fraction of a second gets one fast clock cycle lasting
// exactly that fraction of real time, a whole second starts the normal run at once. Real time: a
// paused game (time scale 0) does not hold the alignment.
TEST_F(Anniversary1Plus2TimerTest, RoundsUpAndAlignsTheClockOnRealTime) {
    struct Case {
        double remainingSeconds;
        const char* text;
        float fastSpeed;  // 0: no fast cycle
    };
    // 3 h 12 min 5.4 s reads as 11526 whole seconds; its 0.4 s cycle runs at speed 2.5.
    for (const Case& c : {Case{11525.4, "03:12:06", 2.5f}, Case{10.0, "00:10", 0.f}}) {
        SCOPED_TRACE(c.text);
        EventPayloadStorage::Reset(Anniversary1Plus2Service::EventId);
        StartSession(TimeSpan::FromHours(24) - TimeSpan::FromSeconds(c.remainingSeconds));
        platform::Time::SetTimeScale(0.f);
        Anniversary1Plus2Timer* timer = MakeTimer();
        ASSERT_TRUE(timer->timerText) << "the text is found among the children";
        ASSERT_TRUE(Clock(timer)) << "the icon is found among the children";
        EXPECT_EQ(TextOf(timer), c.text);
        if (c.fastSpeed > 0.f) {
            EXPECT_TRUE(timer->IsAligning());
            EXPECT_NEAR(timer->InitialFracDelay(), 0.4f, 1e-3f);
            EXPECT_NEAR(Clock(timer)->speed(), c.fastSpeed, 1e-2f);
            EXPECT_EQ(Clock(timer)->GetCurrentStateName(0), Anniversary1Plus2Timer::ClockStateName);
            // 0.4 s is 24 frames of 1/60 s; the wait is first checked a frame later.
            Frames(20);
            EXPECT_TRUE(timer->IsAligning()) << "still inside the fraction";
            Frames(6);
        }
        EXPECT_FALSE(timer->IsAligning());
        EXPECT_TRUE(timer->IsInitialAligned());
        EXPECT_FLOAT_EQ(Clock(timer)->speed(), 1.f);
        Forget(&timer->gameObject());
        platform::Object::DestroyImmediate(&timer->gameObject());
        platform::Time::SetTimeScale(1.f);
    }
}

// The tick that finds no time left shows "LAST_CHANCE" (not the "finished" wording) and fires once;
// a language change writes the same term in the new language; a countdown opened during the last
// chance shows it at once.
TEST_F(Anniversary1Plus2TimerTest, ExpiryAndLanguageChangeShowTheOneLastChanceTerm) {
    StartSession(TimeSpan::FromHours(24) - TimeSpan::FromSeconds(2));
    Anniversary1Plus2Timer* timer = MakeTimer();
    int fired = 0;
    timer->onFinishedTime.Add([&] { ++fired; });
    EXPECT_EQ(TextOf(timer), "00:02");

    manager->OnSessionEndAction.Invoke(EndReason::Bought);
    manager->OnSessionEndAction.Invoke(EndReason::Other);
    EXPECT_EQ(TextOf(timer), "00:02") << "only an expiry finishes the countdown";

    MoveClock(TimeSpan::FromSeconds(2));  // exactly 24 h: expired
    manager->OnTimerTickAction.Invoke();
    manager->OnTimerTickAction.Invoke();
    manager->OnSessionEndAction.Invoke(EndReason::Expired);
    EXPECT_EQ(TextOf(timer), "Last chance!");
    EXPECT_NE(TextOf(timer), localization.GetTranslation("TOKEN_TIMER_FINISHED"));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(Clock(timer)->GetBool(Anniversary1Plus2Timer::IsFinishedHash()));
    EXPECT_FLOAT_EQ(Clock(timer)->speed(), 0.f);

    localization.SetCurrentLanguage("French");
    EXPECT_EQ(TextOf(timer), LastChance());
    EXPECT_NE(TextOf(timer), "Last chance!");

    Anniversary1Plus2Timer* late = MakeTimer();
    EXPECT_TRUE(late->IsFinished());
    EXPECT_EQ(TextOf(late), LastChance());
}

// A rolled-back end reason stops the clock icon but the text keeps counting; the next tick on a
// valid clock runs the icon again.
TEST_F(Anniversary1Plus2TimerTest, RollbackEndPausesOnlyTheClockIcon) {
    StartSession(TimeSpan::FromHours(1));
    Anniversary1Plus2Timer* timer = MakeTimer();
    ASSERT_EQ(TextOf(timer), "23:00:00");
    manager->OnSessionEndAction.Invoke(EndReason::InvalidClockRollback);
    EXPECT_TRUE(timer->IsPausedByClockRollback());
    EXPECT_FALSE(timer->IsFinished());
    EXPECT_FLOAT_EQ(Clock(timer)->speed(), 0.f);

    MoveClock(TimeSpan::FromMinutes(1));
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "22:59:00");
    EXPECT_FALSE(timer->IsPausedByClockRollback());
    EXPECT_FLOAT_EQ(Clock(timer)->speed(), 1.f);
}

// Clock moved back with a known start: start + lifetime - now of the moved clock, and a shown
// expiry is lifted (on the moved clock the session is running again).
TEST_F(Anniversary1Plus2TimerTest, RollbackWithAKnownStartCountsFromTheStart) {
    StartSession(TimeSpan::FromHours(25), /*pending=*/true);
    Anniversary1Plus2Timer* timer = MakeTimer();
    ASSERT_TRUE(timer->IsFinished());

    MoveClock(-TimeSpan::FromHours(3));
    ASSERT_FALSE(Anniversary1Plus2Service::IsValidLoginTime());
    manager->OnTimerTickAction.Invoke();
    EXPECT_FALSE(timer->IsFinished());
    EXPECT_FALSE(Clock(timer)->GetBool(Anniversary1Plus2Timer::IsFinishedHash()));
    EXPECT_EQ(TextOf(timer), "02:00:00");
    EXPECT_FALSE(timer->IsLocalRollbackTickerRunning());
    EXPECT_FALSE(Anniversary1Plus2Timer::RollbackFallbackDisplayStartTime());
}

// Clock moved back with no recorded start: the icon's and the popup's countdowns show one fallback
// from the full lifetime, stepped by real-time tickers (also with the game paused); a valid clock
// ends the tickers and a session start shows the full lifetime and forgets the fallback start.
TEST_F(Anniversary1Plus2TimerTest, RollbackWithoutAStartSharesOneFallbackCountdown) {
    TouchGuardOnly();
    MoveClock(-TimeSpan::FromHours(1));
    platform::Time::SetTimeScale(0.f);
    Anniversary1Plus2Timer* first = MakeTimer();
    MoveClock(TimeSpan::FromSeconds(2));
    Anniversary1Plus2Timer* second = MakeTimer();
    EXPECT_EQ(TextOf(first), "24:00:00");
    EXPECT_EQ(TextOf(second), "23:59:58") << "one shared fallback start, not one per countdown";
    EXPECT_TRUE(first->IsLocalRollbackTickerRunning());

    Frames(62);
    EXPECT_EQ(TextOf(first), "23:59:58");
    EXPECT_EQ(TextOf(second), "23:59:58");

    MoveClock(TimeSpan::FromHours(2));
    ASSERT_TRUE(Anniversary1Plus2Service::IsValidLoginTime());
    Frames(62);
    EXPECT_FALSE(first->IsLocalRollbackTickerRunning());
    EXPECT_FALSE(second->IsLocalRollbackTickerRunning());

    MoveClock(-TimeSpan::FromHours(2));
    manager->OnTimerTickAction.Invoke();
    ASSERT_TRUE(first->IsLocalRollbackTickerRunning());
    manager->OnSessionStartAction.Invoke();
    EXPECT_EQ(TextOf(first), "24:00:00");
    EXPECT_FALSE(first->IsLocalRollbackTickerRunning());
    EXPECT_FALSE(Anniversary1Plus2Timer::RollbackFallbackDisplayStartTime());
}

// A countdown that showed an expiry runs its clock again from the next session's first tick.
TEST_F(Anniversary1Plus2TimerTest, ASessionStartAfterAnExpiryRunsTheClockAgain) {
    StartSession(TimeSpan::FromHours(25), /*pending=*/true);
    Anniversary1Plus2Timer* timer = MakeTimer();
    ASSERT_TRUE(timer->IsFinished());

    StartSession(TimeSpan::FromSeconds(0));
    manager->OnSessionStartAction.Invoke();
    EXPECT_EQ(TextOf(timer), "24:00:00");
    manager->OnTimerTickAction.Invoke();
    EXPECT_FALSE(Clock(timer)->GetBool(Anniversary1Plus2Timer::IsFinishedHash()));
    EXPECT_FLOAT_EQ(Clock(timer)->speed(), 1.f);
}

// Disabled or destroyed, a countdown hears neither the manager nor the language, also when the
// manager went first.
TEST_F(Anniversary1Plus2TimerTest, LeavesItsListenersWhenDisabledOrGone) {
    StartSession(TimeSpan::FromHours(1));
    const size_t listeners = localization.LanguageChanged().Count();
    Anniversary1Plus2Timer* timer = MakeTimer();
    timer->SetEnabled(false);
    MoveClock(TimeSpan::FromMinutes(30));
    manager->OnTimerTickAction.Invoke();
    EXPECT_EQ(TextOf(timer), "23:00:00");
    EXPECT_EQ(localization.LanguageChanged().Count(), listeners);

    timer->SetEnabled(true);
    EXPECT_EQ(TextOf(timer), "22:30:00");
    platform::Object::DestroyImmediate(managerObject);
    managerObject = nullptr;
    Forget(&timer->gameObject());
    platform::Object::DestroyImmediate(&timer->gameObject());
    localization.SetCurrentLanguage("French");
    EXPECT_EQ(localization.LanguageChanged().Count(), listeners);
}

// ---------------------------------------------------------------- the home icon

class Anniversary1Plus2HomeIconTest : public Anniversary1Plus2ScreenFixture {
  protected:
    void SetUp() override {
        Anniversary1Plus2ScreenFixture::SetUp();
        // The home screen's template: the icon with its button and its countdown.
        icon = Anniversary1Plus2HomeIcon::Build(*Make("Anniversary1Plus2HomeIcon"));
        timer = icon->timer.Get();
        ASSERT_TRUE(timer && timer->timerText && timer->clockAnim) << "the countdown finds its text and clock";
        icon->InitHomeIcon();
    }
    bool IconShown() const { return icon->gameObject().activeSelf(); }

    Anniversary1Plus2HomeIcon* icon = nullptr;
    Anniversary1Plus2Timer* timer = nullptr;
};

// Shown while the session runs (also on a rolled-back clock) or waits as a last chance; hidden
// without a session, once finalized, or with the deal switched off. Only the Post phase decides.
TEST_F(Anniversary1Plus2HomeIconTest, PostHomeStartShowsTheIconWhileTheOfferIsOnShow) {
    struct Case {
        const char* name;
        bool session;
        TimeSpan age;
        bool pending;
        bool finalized;
        TimeSpan clockMove;
        bool enabled;
        bool shown;
        const char* text;  // the countdown when shown; nullptr: the last-chance term
    };
    const Case cases[] = {
        {"active", true, TimeSpan::FromHours(1), false, false, TimeSpan(), true, true, "23:00:00"},
        {"clock rolled back", true, TimeSpan::FromHours(1), false, false, -TimeSpan::FromHours(2), true, true,
         "25:00:00"},
        {"last chance", true, TimeSpan::FromHours(25), true, false, TimeSpan(), true, true, nullptr},
        {"expired, not pending", true, TimeSpan::FromHours(25), false, false, TimeSpan(), true, false, ""},
        {"no session", false, TimeSpan(), false, false, TimeSpan(), true, false, ""},
        {"finalized", true, TimeSpan::FromHours(1), false, true, TimeSpan(), true, false, ""},
        {"switched off", true, TimeSpan::FromHours(1), false, false, TimeSpan(), false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPayloadStorage::Reset(Anniversary1Plus2Service::EventId);
        platform::DeviceClock::SetUtcNow(DateTime(2026, 12, 18, 3, 0, 0, platform::DateTimeKind::Utc));
        manager->EnableSystem(true);
        if (c.session) StartSession(c.age, c.pending, c.finalized);
        MoveClock(c.clockMove);
        manager->EnableSystem(c.enabled);
        icon->gameObject().SetActive(!c.shown);
        icon->OnShowHomeIcon(HomeStartPhase::Pre);
        EXPECT_EQ(IconShown(), !c.shown);
        icon->OnShowHomeIcon(HomeStartPhase::Post);
        EXPECT_EQ(IconShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(timer), c.text ? std::string(c.text) : LastChance());
        }
    }
}

// The manager's events between home starts: the start shows it, an expiry keeps it as the last
// chance, the finalization hides it, another end hides it only when the offer is gone, and a reward
// granting decides as a home start would.
TEST_F(Anniversary1Plus2HomeIconTest, ManagerEventsShowAndHideTheIcon) {
    icon->gameObject().SetActive(false);
    StartSession(TimeSpan::FromHours(1));
    manager->OnSessionStartAction.Invoke();
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(TextOf(timer), "23:00:00");

    manager->OnSessionEndAction.Invoke(EndReason::Other);
    EXPECT_TRUE(IconShown()) << "the session still runs";
    manager->OnSessionFinalizedAction.Invoke();
    EXPECT_FALSE(IconShown());

    StartSession(TimeSpan::FromHours(25), /*pending=*/true);
    manager->OnSessionEndAction.Invoke(EndReason::Expired);
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(TextOf(timer), LastChance());

    StartSession(TimeSpan::FromHours(25), /*pending=*/false, /*finalized=*/true);
    manager->OnSessionEndAction.Invoke(EndReason::Bought);
    EXPECT_FALSE(IconShown());
    icon->gameObject().SetActive(true);
    manager->OnRewardGrantingAction.Invoke();
    EXPECT_FALSE(IconShown());
}

// A tap with the clock moved back shows only the date-time tooltip; on a right clock it opens the
// popup from the icon's placement; with the offer gone it does nothing.
TEST_F(Anniversary1Plus2HomeIconTest, TapOpensThePopupOnlyOnARightClock) {
    StartSession(TimeSpan::FromHours(1));
    icon->OnShowHomeIcon(HomeStartPhase::Post);
    ASSERT_TRUE(IconShown());

    MoveClock(-TimeSpan::FromHours(2));
    icon->button->OnClicked.Invoke();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<Anniversary1Plus2Popup>(), nullptr);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown().front(), localization.GetTranslation(Anniversary1Plus2HomeIcon::MismatchTerm));

    MoveClock(TimeSpan::FromHours(2));
    icon->InitHomeIcon();
    EXPECT_EQ(icon->button->OnClicked.Count(), 1u) << "a second home awake binds no second click";
    icon->button->OnClicked.Invoke();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    Anniversary1Plus2Popup* popup = FrameManager::Instance()->CheckShowingFrame<Anniversary1Plus2Popup>();
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    Frames(30);

    Metricove::Data().IAPPlacement = IAPPlacement::none;
    manager->EnableSystem(false);
    icon->OnClick();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<Anniversary1Plus2Popup>(), nullptr);
}

// A template that swaps the button moves the click; a destroyed icon leaves the button and the
// manager's events.
TEST_F(Anniversary1Plus2HomeIconTest, ADestroyedIconLeavesTheManagerEventsAndTheButton) {
    KitButton* first = icon->button.Get();
    KitButton* second = Make("OtherButton")->AddComponent<KitButton>();
    icon->button = second;
    icon->InitHomeIcon();
    EXPECT_EQ(first->OnClicked.Count(), 0u);
    EXPECT_EQ(second->OnClicked.Count(), 1u);

    Forget(&icon->gameObject());
    platform::Object::DestroyImmediate(&icon->gameObject());
    EXPECT_EQ(second->OnClicked.Count(), 0u);
    EXPECT_EQ(manager->OnSessionStartAction.Count(), 0u);
    EXPECT_EQ(manager->OnSessionEndAction.Count(), 0u);
    EXPECT_EQ(manager->OnRewardGrantingAction.Count(), 0u);
    EXPECT_EQ(manager->OnSessionFinalizedAction.Count(), 0u);
    // A home start after the icon went reaches nothing freed.
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
}

}  // namespace
}  // namespace test
