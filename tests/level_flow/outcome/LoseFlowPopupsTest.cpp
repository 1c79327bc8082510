/*
 * Plays the popups that follow a lost or abandoned attempt and checks what they leave behind: hook
 * calls, resource events, hearts, coins, scene changes and analytics events. A common fixture
 * builds a level scene over a temporary directory, wires the level features and attaches counters;
 * the fixtures for the two lose-heart popups derive from it and add their own way of opening.
 * Tests push a popup through the frame manager, press its buttons or call its handlers, then tick
 * the engine so that delayed work can happen. Hooks, records and flags are process-wide, so set-up
 * prepares them and tear-down undoes them.
 */
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/level/StreakAssistHook.h"
#include "boot/KitEntryScene.h"
#include "boot/RecordingEntry.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/UserScoringData.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "level_flow/outcome/ContinueLoseHeartPopup.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "level_flow/outcome/LosePopup.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/audio/OdeeoManager.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// A level scene: the record, a level manager, the entry that records scene changes, and counters
// on the lose, retry, level-start (a reload) and streak-assist failure hooks.
class LoseFlowTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    // Declared ahead of the engine, so it exists before SetUp and is destroyed after the engine.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        // What is at stake reads these: a level played before this case leaves them set.
        TempData::IsGameplayClicked = false;
        TempData::IsNightmareLevel = false;
        // Tests compare this with exact counts such as 1, so it has to start at zero.
        TempData::TotalRevive = 0;
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // Held in an optional so that it is constructed only now, with the engine running and
        // before a popup is pushed.
        instantPopups.emplace();
        LevelTemplates::Register();
        wiring::LevelFlow();  // the level features' outcome hooks
        auto record = GameData::CreateGameData();
        record->level = 6;
        record->_heart = 3;
        record->coin = 1000;
        // Ownership moves to GameData here, so later changes go through Data() and not through
        // this local.
        GameData::Install(std::move(record));
        UserScoringData::Install(UserScoringData::CreateUserScoringData());
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        GameObject::Create("Settings")->AddComponent<SettingManager>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = 6;
        // These two give the progress that the lose popup shows: (200 - 120) / 200 = 0.4, or
        // "40%".
        gm->initialRuviCount = 200;
        gm->countRuviRemain = 120;
        // The scene gets its first frame before the counters are attached, so nothing raised
        // during start-up is counted.
        engine->Tick();

        CommonHook::RegisterOnLose(onLose);
        CommonHook::RegisterOnRetryLevel(onRetry);
        CommonHook::RegisterOnStartLevel(onStartLevel);
        StreakAssistHook::RegisterOnStreakAssistFailed(onAssistFailed);
        ResourceEvents::OnResource.Add(onResource);
    }
    // The registered delegates capture this fixture, so they have to be taken off the hooks while
    // it still exists.
    void TearDown() override {
        CommonHook::UnregisterOnLose(onLose);
        CommonHook::UnregisterOnRetryLevel(onRetry);
        CommonHook::UnregisterOnStartLevel(onStartLevel);
        StreakAssistHook::UnregisterOnStreakAssistFailed(onAssistFailed);
        ResourceEvents::OnResource.Remove(onResource);
        wiring::UnwireLevelFlow();
        TempData::IsGameplayClicked = false;
        TempData::IsNightmareLevel = false;
        TempData::TotalRevive = 0;
        // A retry and a revive without enough coins write to this shared analytics data, so it
        // goes back to neutral values.
        Metricove::Data().PlayType = PlayType::home;
        Metricove::Data().IAPPlacement = {};
        RuzIRE::ResetRewardedForTests();
        // Sent() counts over the whole list of sent events, so a leftover event would spoil the
        // next test's exact counts.
        RuzIRE::ClearSentEvents();
        OdeeoManager::ResetStatics();
        OdeeoAds::ResetStatics();
        UserScoringData::Install(nullptr);
        // Data() dereferences the installed record without a check, so it can't be used after this
        // point.
        GameData::Install(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    // Writes a value under a remote-config key into the engine's device store. The revive test
    // does so before it opens the popup, whose price label then shows the stored cost.
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    // In this and the two overloads below, null counts as not shown, so a popup or part that is
    // missing reads as hidden.
    static bool Shown(const FrameBase* popup) { return popup && popup->gameObject().activeSelf(); }
    static bool Shown(const platform::Ref<GameObject>& object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    // Counts exact matches of the name: each comparison adds 1 or 0.
    static int Sent(const std::string& name) {
        int n = 0;
        for (const auto& sent : RuzIRE::SentFirebaseEvents()) n += sent == name;
        return n;
    }

    // The template has to be registered before the push can build the popup. Callers check the
    // result for null.
    LosePopup* OpenLosePopup() {
        LosePopup::RegisterTemplates();
        return FrameManager::Instance()->Push<LosePopup>();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    test::RecordingEntry* entry = nullptr;
    GameManager* gm = nullptr;
    int loses = 0, retries = 0, reloads = 0, assistFailures = 0;
    // Holds copies, so the events can be read after the call that raised them has returned.
    std::vector<ResourceEvent> resources;
    // The delegates are members because tear-down has to hand the hooks the same objects that were
    // registered.
    platform::Delegate<> onLose{[this] { ++loses; }};
    platform::Delegate<> onRetry{[this] { ++retries; }};
    platform::Delegate<> onStartLevel{[this] { ++reloads; }};
    platform::Delegate<> onAssistFailed{[this] { ++assistFailures; }};
    platform::Delegate<const ResourceEvent&> onResource{
        [this](const ResourceEvent& e) { resources.push_back(e); }};
};

// ------------------------------------------------------------------ LosePopup

TEST(LosePopupRulesTest, ProgressIsAWholeRoundedPercent) {
    // The percent is rounded to the nearest whole, so 0.454 gives 45% and 0.456 gives 46%, and
    // 0.999 already reads 100%. Input outside 0 to 1 is clamped: -0.2 gives 0% and 1.7 gives 100%.
    const std::vector<std::pair<float, std::string>> cases{{0.f, "0%"},      {0.456f, "46%"}, {0.454f, "45%"},
                                                           {0.999f, "100%"}, {1.f, "100%"},   {-0.2f, "0%"},
                                                           {1.7f, "100%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(LosePopup::ProgressText(progress), text) << progress;
}

// The level start comes first so that the flag is known to be down. Only then does a raised flag
// prove that the popup set it.
TEST_F(LoseFlowTest, ShowingLatchesTheAudioAdsUntilTheNextLevelStart) {
    OdeeoAds::NotifyLevelStarted();
    ASSERT_FALSE(OdeeoManager::Instance()->Gate().LevelResultShown());
    ASSERT_NE(OpenLosePopup(), nullptr);
    EXPECT_TRUE(OdeeoManager::Instance()->Gate().LevelResultShown());
}

// Each showing reports one spent resource. Its name depends on the heart state: "heart" normally,
// "infi_heart" while unlimited hearts run.
TEST_F(LoseFlowTest, ShowingReportsTheSpentHeartAndFillsTheProgress) {
    Data().STT = 1;  // a win streak before
    LosePopup* popup = OpenLosePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_FALSE(resources[0].earn);
    EXPECT_EQ(resources[0].name, "heart");
    EXPECT_EQ(resources[0].reason + "/" + resources[0].placement, "use/play_level");
    EXPECT_EQ(Data().STT, 2) << "a loss in the same-result streak";
    EXPECT_EQ(popup->txtProgress->text(), "40%");
    // The text has its final value at once, while the bar starts empty and fills to 0.4 over the
    // following second or so.
    EXPECT_FLOAT_EQ(popup->imgProgress->fillAmount(), 0.f);
    engine->RunSeconds(1.1);
    EXPECT_FLOAT_EQ(popup->imgProgress->fillAmount(), 0.4f);

    popup->Hide(nullptr, true);
    Data()._isInfiHeart = true;
    // The period starts now, so it is still running when the popup opens again.
    Data()._infiHeartTimeStart = platform::DateTime::Now().ToString("o");
    Data()._infiHeartDuration = 60;
    OpenLosePopup();
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[1].name, "infi_heart");
}

TEST_F(LoseFlowTest, HomeRaisesTheLoseHookOnceAndGoesHome) {
    LosePopup* popup = OpenLosePopup();
    ASSERT_NE(popup, nullptr);
    popup->btnHome->Press();
    // The second press must have no effect: the hook, the analytics event and the scene change are
    // each expected once.
    popup->btnHome->Press();
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(Sent("btn_lose_home"), 1);
    EXPECT_FALSE(Shown(popup));
    // The whole list is compared, so an additional scene change would fail here too.
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
}

TEST_F(LoseFlowTest, RetryWithAHeartReloadsOnceButCountsEveryTap) {
    LosePopup* popup = OpenLosePopup();
    ASSERT_NE(popup, nullptr);
    popup->btnStart->Press();
    // Calling the handler directly means the button's own state can't swallow the second tap; the
    // handler itself has to keep the reload single.
    popup->OnRetry();  // a second tap in the same frame
    EXPECT_EQ(retries, 2) << "the retry hook runs on every tap";
    EXPECT_EQ(Metricove::Data().PlayType, PlayType::lose_restart);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(log->CountContaining("(User Scoring) Retry: "), 1) << "one retry in the scoring record";
    EXPECT_FALSE(Shown(popup));
}

// Regression: at zero hearts Retry reloaded the level as soon as the buy-hearts popup hid, so
// closing it played the level for free.
TEST_F(LoseFlowTest, RetryAtZeroHeartsReloadsOnlyForHeartsBought) {
    // Overrides the three hearts from SetUp, so Retry has to ask for hearts instead of reloading.
    Data()._heart = 0;
    LosePopup* popup = OpenLosePopup();
    ASSERT_NE(popup, nullptr);

    popup->btnStart->Press();
    auto* buyHearts = FrameManager::Instance()->CheckShowingFrame<MoreHeartPopup>();
    ASSERT_NE(buyHearts, nullptr) << "zero hearts open the buy-hearts popup";
    buyHearts->OnClose();
    // Gives the closed popup time to finish and any wrongly triggered reload time to happen before
    // the counters are read.
    engine->RunSeconds(0.5);
    EXPECT_EQ(reloads, 0) << "closed without hearts: no free attempt";
    EXPECT_TRUE(Shown(popup)) << "the lose popup stays up";
    EXPECT_EQ(Data().Heart(), 0);

    popup->btnStart->Press();
    // Both taps ran the retry hook, although the first one ended without a reload.
    EXPECT_EQ(retries, 2);
    buyHearts = FrameManager::Instance()->CheckShowingFrame<MoreHeartPopup>();
    ASSERT_NE(buyHearts, nullptr);
    // The 1000 coins from SetUp pay for this. The check below asks only for more than zero hearts,
    // so it does not depend on how many one purchase gives.
    buyHearts->BuyHeartCoin();
    engine->RunSeconds(0.5);
    EXPECT_GT(Data().Heart(), 0);
    EXPECT_EQ(reloads, 1) << "hearts bought: the level is played again";
    EXPECT_FALSE(Shown(popup));
}

// The continue popup's decline raises the lose hook, and the lose popup's Home raises it again:
// both stay.
TEST_F(LoseFlowTest, DeclineThenHomeRaisesTheLoseHookTwice) {
    ContinuePopup* continuePopup = ContinuePopup::Push();
    ASSERT_NE(continuePopup, nullptr);
    // Init follows the push and tells the popup which kind of revive it offers.
    continuePopup->Init(ReviveType::AddBasket);
    continuePopup->OnClose();  // nothing at stake before the first tap: the level ends at once
    // The lose popup comes up after the decline, so the engine runs for a while before it is
    // looked up.
    engine->RunSeconds(1.0);
    EXPECT_EQ(loses, 1);
    auto* losePopup = FrameManager::Instance()->CheckShowingFrame<LosePopup>();
    ASSERT_NE(losePopup, nullptr);
    losePopup->OnHome();
    EXPECT_EQ(loses, 2);
}

// ------------------------------------------------------------------ LoseHeartPopup

class LoseHeartPopupTest : public LoseFlowTest {
  protected:
    // The continuation is attached only after Push returns, so the popup can't count on it while
    // it is being shown.
    LoseHeartPopup* Open() {
        LoseHeartPopup::RegisterTemplates();
        LoseHeartPopup* popup = FrameManager::Instance()->Push<LoseHeartPopup>();
        // As the settings popup does: its continuation, after the push.
        if (popup) popup->onHidden = [this](FrameBase*) { ++continued; };
        return popup;
    }
    int continued = 0;
};

// Quit takes one press per stage. With a heart and three keys at stake, the first press turns from
// the heart to the collectibles and the next accepted one ends the level.
TEST_F(LoseHeartPopupTest, QuitWalksThroughTheLossesThenHandsOn) {
    // Both values are set before the popup opens, since it shows the heart straight away.
    TempData::IsGameplayClicked = true;
    gm->currentKeyCollected = 3;
    LoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ResourceLostPanel* panel = popup->LossPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(popup->HeartShown()) << "the heart shows first, at once";
    EXPECT_TRUE(Shown(panel->heartContainer));
    EXPECT_FALSE(Shown(popup->panelMain));

    popup->btnQuit->Press();
    EXPECT_TRUE(popup->CollectiblesShown());
    // If this press counted, it would be the final one, and the zero checks for the continuation
    // and the lose hook below would fail.
    popup->btnQuit->Press();  // ignored while the flip runs
    // Outlasts the flip. Afterwards the popup accepts presses again and the panel is back at full
    // scale.
    engine->RunSeconds(0.7);
    EXPECT_FALSE(popup->IsClicked());
    EXPECT_TRUE(Shown(panel->keyCollect));
    EXPECT_EQ(panel->txtKey->text(), "x3");
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.f);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(loses, 0);

    popup->btnQuit->Press();
    // Three presses were made, but only the last one that leaves the level sends the event.
    EXPECT_EQ(Sent("setting_quit"), 1);
    EXPECT_EQ(assistFailures, 1);
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(continued, 1) << "the settings popup's continuation runs";
    EXPECT_FALSE(Shown(popup));
}

// With nothing to show, the popup closes by itself, but not inside the push: onHidden is set after
// Push returns, so hiding at once would miss the continuation.
TEST_F(LoseHeartPopupTest, NothingAtStakeHidesAFrameLater) {
    LoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(continued, 0);
    engine->Tick();
    engine->Tick();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(loses, 0) << "nothing lost, no lose hook";
}

// Closing means staying in the level, so the popup goes away without running the continuation or
// the lose hook.
TEST_F(LoseHeartPopupTest, CloseHoldsTheContinuation) {
    TempData::IsGameplayClicked = true;
    LoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->btnClose->Press();
    engine->Tick();
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(static_cast<bool>(popup->onHidden)) << "held, not dropped";
    // This scene has no settings popup, so the attempt to go back to it ends in this log line.
    EXPECT_TRUE(log->Contains("[LoseHeartPopup] no SettingInGamePopup to reopen"));
    EXPECT_EQ(loses, 0);
}

// ------------------------------------------------------------------ ContinueLoseHeartPopup

class ContinueLoseHeartPopupTest : public LoseFlowTest {
  protected:
    // Init runs after the push and only if the push gave a popup; the null result is left to the
    // caller's assertion.
    ContinueLoseHeartPopup* Open(ReviveType type = ReviveType::AddBasket) {
        ContinueLoseHeartPopup::RegisterTemplates();
        auto* popup = FrameManager::Instance()->Push<ContinueLoseHeartPopup>();
        if (popup) popup->Init(type);
        return popup;
    }
};

TEST_F(ContinueLoseHeartPopupTest, CoinReviveChecksCoinsFirst) {
    // No revive has been used yet, so the increment adds nothing and the label shows the plain
    // cost of 900.
    SetRemote("revive_cost", 900);
    SetRemote("revive_coin_increment", 100);
    TempData::IsGameplayClicked = true;
    ContinueLoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtReviveCost->text(), "900");

    // One coin short of the cost: the popup stays open, nothing is spent and the purchase
    // placement is recorded.
    Data().coin = 899;
    popup->ReviveCoin();
    EXPECT_EQ(Data().Coin(), 899) << "short: nothing spent";
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::trigger_screen);
    EXPECT_TRUE(Shown(popup));

    Data().coin = 1000;
    popup->ReviveCoin();
    // The second call must change nothing: 1000 - 900 leaves 100 coins, with one event and one
    // revive counted.
    popup->ReviveCoin();
    EXPECT_EQ(Data().Coin(), 100);
    EXPECT_EQ(Sent("coin_quit_revive"), 1);
    EXPECT_EQ(TempData::TotalRevive, 1);
    EXPECT_EQ(popup->RevivesThisShowing(), 1);
    EXPECT_FALSE(Shown(popup));
}

// The revive is granted when the advertisement finishes, not when it is requested, and two taps
// lead to a single request.
TEST_F(ContinueLoseHeartPopupTest, AnAdvertisementRevivesOncePerShowing) {
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    ContinueLoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->ReviveAds();
    popup->ReviveAds();  // a second tap while the advertisement plays
    ASSERT_EQ(road.RewardedPlacements().size(), 1u) << "the default remote values allow the advertisement revive";
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(popup->RevivesThisShowing(), 1);
    EXPECT_EQ(TempData::TotalRevive, 1);
    // The record keeps its own count of advertisement revives, next to the running total in
    // TempData.
    EXPECT_EQ(Data().CountUseReviveAds(), 1);
    EXPECT_EQ(Sent("ads_quit_revive"), 1);
}

TEST_F(ContinueLoseHeartPopupTest, DeclineEndsTheLevelWithTheLosePopup) {
    ContinueLoseHeartPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->btnClose->Press();
    engine->Tick();
    EXPECT_FALSE(Shown(popup));
    EXPECT_TRUE(Shown(FrameManager::Instance()->CheckShowingFrame<LosePopup>()));
    // Declining hands over to the lose popup without using up a revive.
    EXPECT_EQ(TempData::TotalRevive, 0);
}

}  // namespace
