#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/EventBusMessages.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

// A flow step that runs whenever it is allowed to, and records what the flow asked it.
class ProbeStep : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override {
        if (!runnable) return false;
        if (HomeFlowManager* manager = HomeFlowManager::Instance()) askedTrigger = manager->CurrentTrigger();
        return SetResultOk(1);
    }
    platform::Routine OnExecute() override {
        ++executed;
        co_return;
    }
    bool runnable = true;
    int executed = 0;
    std::optional<HomeFlowTrigger> askedTrigger;
};

class HomeFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        TempData::FromGamePlay = false;
        RuzIRE::IsEnterGameUseForAdsResume = false;
        HomeFrame::RegisterTemplates();
        // Home sessions belong to the rollback plugin (without one the hooks answer token 0).
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        engine.reset();
        GameData::Install(nullptr);
        TempData::FromGamePlay = false;
    }

    // A flow manager whose profile holds one probe step.
    ProbeStep* AddFlowWithProbe(bool runnable = true) {
        auto* manager = platform::GameObject::Create("HomeFlowManager")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* step = platform::ScriptableObject::CreateInstance<ProbeStep>();
        step->stepName = "Probe";
        step->runnable = runnable;
        profile->steps.push_back(step);
        manager->flowProfile = profile;
        return step;
    }

    // The controller makes the screen on its first frame.
    HomeFrame* CreateHome() {
        controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        return controller->HomeFrame();
    }

    // Runs frame by frame until the screen has shown (bounded).
    bool RunUntilShown(HomeFrame* frame) {
        return engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120);
    }

    HomeFrame* CreateShownHome() {
        HomeFrame* frame = CreateHome();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_TRUE(RunUntilShown(frame));
        }
        return frame;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    HomeController* controller = nullptr;
    platform::ScopedLogCapture log;
};

// ---------------------------------------------------------------- creation and show

TEST_F(HomeFrameTest, ShowsItselfThreeQuartersOfASecondAfterCreation) {
    HomeFrame* frame = CreateHome();
    ASSERT_NE(frame, nullptr);
    const float created = platform::Time::time();
    EXPECT_NE(EventCycleRollbackHooks::OpenHomeSession(), 0);

    engine->RunSeconds(0.7);
    EXPECT_TRUE(frame->ShowTrace().empty());
    EXPECT_FALSE(RuzIRE::IsEnterGameUseForAdsResume);

    ASSERT_TRUE(RunUntilShown(frame));
    EXPECT_NEAR(platform::Time::time() - created, HomeFrame::ShowDelay, 0.04f);
    EXPECT_TRUE(RuzIRE::IsEnterGameUseForAdsResume);
    EXPECT_FALSE(TempData::InsideGamePlay);
}

TEST_F(HomeFrameTest, ANewScreenReplacesTheOldOneAndDestructionEndsItsSession) {
    HomeFrame* first = CreateHome();
    ASSERT_NE(first, nullptr);
    platform::Ref<HomeFrame> firstRef(first);
    controller->UpdateHomeUI();
    engine->RunFrames(1);
    EXPECT_FALSE(firstRef);
    ASSERT_NE(controller->HomeFrame(), nullptr);
    EXPECT_NE(EventCycleRollbackHooks::OpenHomeSession(), 0);

    platform::Object::Destroy(&controller->HomeFrame()->gameObject());
    engine->RunFrames(1);
    EXPECT_EQ(EventCycleRollbackHooks::OpenHomeSession(), 0);
}

TEST_F(HomeFrameTest, ShowRunsTheEntryInOrder) {
    // Hooks see the show at their own place in it.
    std::vector<std::string> seenAt;
    auto lastStep = [&] {
        auto* shown = platform::FindObjectOfType<HomeFrame>();
        seenAt.push_back(shown && !shown->ShowTrace().empty() ? shown->ShowTrace().back() : "-");
    };
    platform::Delegate<> pre(lastStep), other(lastStep);
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Pre);
    CommonHook::Home::RegisterOnHomeStart(other, HomeStartPhase::Post);

    HomeFrame* frame = CreateShownHome();
    CommonHook::Home::UnregisterOnHomeStart(pre);
    CommonHook::Home::UnregisterOnHomeStart(other);
    ASSERT_NE(frame, nullptr);

    const std::vector<std::string> expected = {"ResetEntryState",
                                               "FrameBase.OnShow",
                                               "HomeStart.Pre",
                                               "EnsureJoinAllEvent",
                                               "ProcessEventsOnHomeEnter",
                                               "MenuBarManager.Init",
                                               "LevelHome.Init",
                                               "NoAds",
                                               "CheckBtnJoin",
                                               "CheckShowDailyIcon",
                                               "CheckShowCoinOffersIcon",
                                               "CheckEventEndSession",
                                               "CheckResetSpecialDeal",
                                               "RefreshStatusButtonSpecialDeal",
                                               "CheckShowChainOfferButton",
                                               "CheckShowThanksGivingButton",
                                               "CheckShowUmbrellaButton",
                                               "CheckShowButtonIAPRotationOdd",
                                               "CheckShowButtonIAPRotationEven",
                                               "CheckShowButtonCardGuaranteedPack",
                                               "CheckShowButtonHallowWeen",
                                               "UpdatePreHalloweenProgress",
                                               "CheckShowButtonChristmas",
                                               "CheckShowButtonMasterPass",
                                               "UpdatePreMasterPassProgress",
                                               "CheckShowButtonBlackFriday",
                                               "CheckShowButtonPiggyBank",
                                               "CheckShowButtonDazzlingDrop",
                                               "CheckShowButtonAnniversary",
                                               "CheckShowSOOC",
                                               "CheckShowButtonValentineIap",
                                               "CheckShowButtonWomenDayIap",
                                               "CheckShowHardLevelKitButtons",
                                               "CheckShowButtonWinStreak",
                                               "CheckShowButtonSpringDayIap",
                                               "CheckShowButtonStarterPackIap",
                                               "CheckShowButtonRecurring1Plus1Iap",
                                               "CheckShowButtonRecurringOneOrAll",
                                               "CheckShowButtonSecretDeal",
                                               "HomeStart.PrePopup",
                                               "CheckShowButtonWinStreak",
                                               "CheckShowButtonSummerOffer1",
                                               "CheckShowButtonSummerOffer2",
                                               "BlockInput",
                                               "HomeAutoPopupGate.Init",
                                               "HandleShowTokenBar",
                                               "HandleUpdateAvatarAndFrame",
                                               "WinStreakHomeBtn.UpdateProgression",
                                               "CheckChristmasEndSession",
                                               "CheckChristmasMinigameEndSession",
                                               "HomeAutoPopupGate.FireIfIdle",
                                               "PlayHomeMusic",
                                               "CheckToHideBannerOutsideGameplay",
                                               "CheckShowCoinOfferIconAndCountDown",
                                               "HomeStart.Post"};
    EXPECT_EQ(frame->ShowTrace(), expected);
    // Pre runs right after the base show; the shared list runs after the buttons and again last.
    EXPECT_EQ(seenAt, (std::vector<std::string>{"FrameBase.OnShow", "CheckShowButtonSecretDeal",
                                                "CheckShowCoinOfferIconAndCountDown"}));
}

// ---------------------------------------------------------------- subscriptions

TEST_F(HomeFrameTest, HubAndBusSubscriptionsLiveWhileEnabled) {
    struct Counted {
        const char* name;
        size_t (*count)();
    };
    const std::vector<Counted> events = {
        {"OnRemoveAds", [] { return GameConst::OnRemoveAds.Count(); }},
        {"OnCollectDaily", [] { return GameConst::OnCollectDaily.Count(); }},
        {"OnClaimChainOffer", [] { return GameConst::OnClaimChainOffer.Count(); }},
        {"OnBuySpecialDeal", [] { return GameConst::OnBuySpecialDeal.Count(); }},
        {"OnFinishCoinOffers", [] { return GameConst::OnFinishCoinOffers.Count(); }},
        {"OnChangeProfile", [] { return GameConst::OnChangeProfile.Count(); }},
        {"OnPurchasedIapBonus", [] { return GameConst::OnPurchasedIapBonus.Count(); }},
        {"OnCheckShowButtonWishlist", [] { return GameConst::OnCheckShowButtonWishlist.Count(); }},
        {"OnChangeWinterTrinkets", [] { return GameConst::OnChangeWinterTrinkets.Count(); }},
        {"OnCloseChristmasEndlessPopup", [] { return GameConst::OnCloseChristmasEndlessPopup.Count(); }},
        {"OnChangePiggyBank", [] { return GameConst::OnChangePiggyBank.Count(); }},
        {"OnPurchaseHardLevelKit", [] { return GameConst::OnPurchaseHardLevelKit.Count(); }},
        {"OnPurchaseSuperHardLevelKit", [] { return GameConst::OnPurchaseSuperHardLevelKit.Count(); }},
        {"OnChangeWomenDay", [] { return GameConst::OnChangeWomenDay.Count(); }},
        {"OnChangeRecurring1Plus1", [] { return GameConst::OnChangeRecurring1Plus1.Count(); }},
    };
    std::vector<size_t> before;
    for (const auto& e : events) before.push_back(e.count());

    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(), before[i] + 1) << events[i].name;
    EXPECT_TRUE(platform::Bus::IsSubscribed<GameEvent>(frame));
    EXPECT_TRUE(platform::Bus::IsSubscribed<EventExpiredEvent>(frame));
    EXPECT_TRUE(platform::Bus::IsSubscribed<TokenCollectionGraceDisplayFinishedEvent>(frame));

    // A live subscription reacts: the no-ads event re-decides the button (no level test there).
    frame->btnNoAds->gameObject().SetActive(false);
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
    EXPECT_TRUE(frame->btnNoAds->gameObject().activeSelf());

    frame->gameObject().SetActive(false);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(), before[i]) << events[i].name;
    EXPECT_FALSE(platform::Bus::IsSubscribed<GameEvent>(frame));
    EXPECT_FALSE(platform::Bus::IsSubscribed<EventExpiredEvent>(frame));
    EXPECT_FALSE(platform::Bus::IsSubscribed<TokenCollectionGraceDisplayFinishedEvent>(frame));

    frame->btnNoAds->gameObject().SetActive(false);
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());
}

TEST_F(HomeFrameTest, NoAdsButtonFollowsOwnershipAndTheEligibleLevel) {
    // Below the remote eligible level (10 by default) the offer waits, even though no-ads was
    // never bought.
    GameData::Instance()->level = 9;
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());

    GameData::Instance()->level = 10;
    frame->CheckShowNoAdsButton(true);
    EXPECT_TRUE(frame->btnNoAds->gameObject().activeSelf());

    RuzIRE::SetIsNoAds(true);
    frame->CheckShowNoAdsButton(true);
    EXPECT_FALSE(frame->btnNoAds->gameObject().activeSelf());
}

// ---------------------------------------------------------------- input blocking

TEST_F(HomeFrameTest, ABlockLiftsFiveSecondsAfterTheLastBlock) {
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->IsInputBlocked());

    frame->BlockInput();
    EXPECT_TRUE(frame->IsInputBlocked());
    engine->RunSeconds(4.0);
    frame->BlockInput();
    engine->RunSeconds(4.9);
    EXPECT_TRUE(frame->IsInputBlocked());
    EXPECT_FALSE(log->Contains(platform::LogType::Log, "Auto Unblock"));
    engine->RunSeconds(0.2);
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Auto Unblock"));
}

TEST_F(HomeFrameTest, WithNothingToRunTheInputUnblocksInTheFrameOfTheShow) {
    AddFlowWithProbe(/*runnable=*/false);
    int blocks = 0;
    platform::Delegate<HomeBlockInputArgs> onBlock([&](HomeBlockInputArgs) { ++blocks; });
    GameConst::OnHomeBlockInput.Add(onBlock);

    HomeFrame* frame = CreateShownHome();
    GameConst::OnHomeBlockInput.Remove(onBlock);
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(blocks, 1);
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_FALSE(HomeFrame::IsHomeEntryBusy());
    EXPECT_FALSE(frame->IsFlowStartPending());
}

// ---------------------------------------------------------------- the auto-popup flow

TEST_F(HomeFrameTest, AHeldGateDelaysTheFlowUntilReleasedAndThreeQuartersOfASecond) {
    ProbeStep* step = AddFlowWithProbe();
    HomeAutoPopupGate::GateHandle hold;
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([&] {
        hold = HomeAutoPopupGate::Acquire("token_flow");
        return true;
    });

    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    engine->RunSeconds(1.0);
    EXPECT_TRUE(frame->IsInputBlocked());
    EXPECT_TRUE(HomeFrame::IsHomeEntryBusy());
    EXPECT_FALSE(frame->IsFlowStartPending());
    EXPECT_EQ(step->executed, 0);

    // The animation ends: the gate fires, the (empty) claim chain ends at once, then the wait.
    hold.Dispose();
    EXPECT_TRUE(frame->IsFlowStartPending());
    EXPECT_TRUE(HomeFlowManager::Instance()->IsFlowPending);
    engine->RunSeconds(HomeFrame::FlowStartDelay - 0.05);
    EXPECT_EQ(step->executed, 0);
    EXPECT_TRUE(frame->IsInputBlocked());
    engine->RunSeconds(0.1);
    EXPECT_EQ(step->executed, 1);
    EXPECT_FALSE(frame->IsInputBlocked());
    EXPECT_FALSE(HomeFlowManager::Instance()->IsFlowPending);
}

TEST_F(HomeFrameTest, TheTriggerFollowsWhereThePlayerCameFrom) {
    struct Case {
        bool fromGamePlay;
        HomeFlowTrigger trigger;
    };
    for (const Case c :
         {Case{true, HomeFlowTrigger::GameToHome}, Case{false, HomeFlowTrigger::EntryToHome}}) {
        SCOPED_TRACE(c.fromGamePlay);
        TearDown();
        SetUp();
        TempData::FromGamePlay = c.fromGamePlay;
        ProbeStep* step = AddFlowWithProbe();
        HomeFrame* frame = CreateShownHome();
        ASSERT_NE(frame, nullptr);
        engine->RunSeconds(HomeFrame::FlowStartDelay + 0.1);
        EXPECT_EQ(step->executed, 1);
        ASSERT_TRUE(step->askedTrigger.has_value());
        EXPECT_EQ(*step->askedTrigger, c.trigger);
    }
}

TEST_F(HomeFrameTest, DestroyedDuringTheDelayStartsNoFlowAndLeavesNothingPending) {
    ProbeStep* step = AddFlowWithProbe();
    HomeFrame* frame = CreateShownHome();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsFlowStartPending());
    ASSERT_TRUE(HomeFlowManager::Instance()->IsFlowPending);

    engine->RunSeconds(0.3);
    platform::Object::Destroy(&frame->gameObject());
    engine->RunSeconds(1.5);
    EXPECT_EQ(step->executed, 0);
    EXPECT_FALSE(HomeFlowManager::Instance()->IsFlowPending);
    EXPECT_FALSE(HomeFrame::IsHomeEntryBusy());
}

}  // namespace
