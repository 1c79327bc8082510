// The anniversary deal's two home-flow steps, run by the real flow manager: the offer popup's
// placement after a session start and later, when the offer step may run, the end step's grant of
// expired gifts (never after a level), the bound on its wait, and the flow's resume after a reward.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/events/IAPProxy.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Fixture.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2StepSO.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using StageType = Anniversary1Plus2RewardStageType;
using Popup = Anniversary1Plus2Popup;

// The Paid stage is configured with this id and BuyAndDismiss buys with the same one, so the two
// must stay equal for the purchase to match the configured pack.
const char* const PaidProduct = "puzzle.tanglory.mirthwind.anniversary_1plus2_2";

// Builds a stage with a single reward for segment 2. A product id is set for Paid alone; the two
// gifts keep the default one, since they are claimed and not bought.
Anniversary1Plus2RewardStage Stage(StageType type, Reward reward) {
    Anniversary1Plus2RewardStage stage;
    stage.segment = 2;
    stage.stageType = type;
    if (type == StageType::Paid) stage.productId = PaidProduct;
    stage.packName = std::string("anniversary_2_") + ToString(type);
    RewardPreview preview;
    preview.rewards = std::vector<Reward>{reward};
    stage.rewards = std::vector<RewardPreview>{preview};
    return stage;
}

// An empty behaviour that exists to own the flow's coroutine: StartFlow starts it here and not on
// the flow manager itself.
class Host : public platform::Behaviour {};

// A segment-2 player inside an active cycle window, a session started at this home show (paid
// 1000 coins, gift 0 30 coins, gift 1 50 coins), and a flow manager whose profile holds the steps
// a test adds.
class Anniversary1Plus2StepsTest : public Anniversary1Plus2SessionFixture {
  public:
    // The case tables' set-ups reach the manager.
    using Anniversary1Plus2SessionFixture::manager;

    // The strategy is configured before StartFreshSession, so the session begins with its three
    // stages already in place.
    void SetUp() override {
        Anniversary1Plus2SessionFixture::SetUp();
        // The three amounts differ so that a coin balance tells which stages were granted: a rise
        // of 50 can be Free2 alone, 80 both gifts, and 1080 the whole deal.
        Configure({Strategy(2, {Stage(StageType::Paid, Reward(Reward::Type::Coins, 1000)),
                                Stage(StageType::Free1, Reward(Reward::Type::Coins, 30)),
                                Stage(StageType::Free2, Reward(Reward::Type::Coins, 50))})});
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        flow->flowProfile = profile;
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        StartFreshSession();
    }
    void TearDown() override {
        // The steps are assets that belong to no game object, so they are destroyed by hand,
        // before the base fixture is taken down.
        for (platform::ScriptableObject* asset : assets) platform::Object::DestroyImmediate(asset);
        Anniversary1Plus2SessionFixture::TearDown();
    }

    template <class T>
    T* Add() {
        // The new step goes into two lists: the profile's, from which the flow runs it, and
        // assets, from which TearDown destroys it. The returned pointer is therefore good until
        // TearDown. Call this before StartFlow.
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        step->stepName = platform::TypeName<T>();
        profile->steps.emplace_back(step);
        assets.push_back(step);
        return step;
    }
    // Returns after two frames without waiting for the flow to end, so a test can inspect the
    // popup the step has opened while the flow is still held.
    void StartFlow(HomeFlowTrigger trigger) {
        host->StartCoroutine(flow->StartFlow(trigger));
        engine->RunFrames(2);
    }
    // Steps frames until the flow stops or the budget runs out. A false result has used up its
    // frames, so a second call continues from that later moment.
    bool FlowEnds(int frames = 60) {
        return engine->RunUntil([&] { return !flow->IsRunningFlow(); }, frames);
    }
    template <class T>
    static T* Showing() {
        // Gives null when no frame of this type is on show; callers check for that before using
        // the result.
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    void CloseOfferPopup() {
        Popup* popup = Showing<Popup>();
        // A fatal assertion leaves just the helper it stands in; the test that called it runs on.
        ASSERT_NE(popup, nullptr);
        popup->OnClose();
        engine->RunFrames(2);
    }
    // The purchase through the deal's hook and its presentation tapped away; the reopened popup is
    // hidden again without a close, as a scene change would.
    void BuyAndDismiss() {
        ASSERT_TRUE(manager->OnIAPHandleBought(PaidProduct, IAPProxy{}));
        PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
        ASSERT_NE(presentation, nullptr);
        // The callback is copied out before Hide, so that it can be called afterwards without
        // touching the hidden popup again.
        std::function<void()> finish = presentation->ActionOnFinishSplash();
        presentation->Hide(nullptr, true);
        finish();
        if (Popup* popup = Showing<Popup>()) popup->Hide(nullptr, true);
        engine->RunFrames(2);
    }
    void Expire() {
        // The clock is set from Now0 and not advanced, so a repeated call does not add another
        // day. The 70 frames are a little over one second at 60 a second, time for the expiry to
        // be noticed before the state is checked.
        DeviceClock::SetUtcNow(Now0 + TimeSpan::FromHours(24));
        engine->RunFrames(70);
        ASSERT_EQ(manager->GetCurrentPackState(), Anniversary1Plus2PackState::Expired);
    }

    HomeFlowManager* flow = nullptr;
    HomeFlowProfile* profile = nullptr;
    Host* host = nullptr;
    std::vector<platform::ScriptableObject*> assets;
};

// ---------------------------------------------------------------- the offer step

TEST_F(Anniversary1Plus2StepsTest, TheOfferStepReportsReachLevelAfterAStartThenHomeAutoPopup) {
    Add<Anniversary1Plus2StepSO>();
    // A precondition for the placement below: the first run starts with this flag set and reports
    // reach_level, the second starts with it cleared and reports home_auto_popup.
    ASSERT_TRUE(Data().IsAnniversary1Plus2SessionJustStarted());
    StartFlow(HomeFlowTrigger::EntryToHome);
    ASSERT_NE(Showing<Popup>(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    EXPECT_FALSE(Data().IsAnniversary1Plus2SessionJustStarted()) << "consumed by the first showing";
    EXPECT_TRUE(Data().HasShownAnniversary1Plus2FirstTimeInDay());
    EXPECT_TRUE(flow->IsRunningFlow()) << "the step waits for the popup";
    CloseOfferPopup();
    EXPECT_TRUE(FlowEnds());

    // The next home show of the same session.
    StartFlow(HomeFlowTrigger::EntryToHome);
    ASSERT_NE(Showing<Popup>(), nullptr);
    // The test itself never resets the placement between the runs, so the new value shows that the
    // second showing wrote it again.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    CloseOfferPopup();
    EXPECT_TRUE(FlowEnds());
}

TEST_F(Anniversary1Plus2StepsTest, TheOfferStepRunsWhileASessionOrALastChanceIsOnAndTheClockIsRight) {
    auto* step = Add<Anniversary1Plus2StepSO>();
    struct Case {
        const char* name;
        std::function<void(Anniversary1Plus2StepsTest&)> arrange;
        bool runs;
    };
    // The two clock cases pin the edge of the tolerance: 300 s behind is still accepted, 301 s is
    // not.
    const Case cases[] = {
        {"a running session", [](Anniversary1Plus2StepsTest&) {}, true},
        {"the clock 301 s behind the last valid time",
         [](Anniversary1Plus2StepsTest&) { DeviceClock::SetUtcNow(Now0 - TimeSpan::FromSeconds(301)); }, false},
        {"the clock 300 s behind the last valid time",
         [](Anniversary1Plus2StepsTest&) { DeviceClock::SetUtcNow(Now0 - TimeSpan::FromSeconds(300)); }, true},
        {"the deal switched off", [](Anniversary1Plus2StepsTest& t) { t.manager->EnableSystem(false); }, false},
        {"an expired offer waiting as the last chance", [](Anniversary1Plus2StepsTest& t) { t.Expire(); }, true},
        {"the cycle's offer finalized", [](Anniversary1Plus2StepsTest& t) {
             t.Expire();
             t.manager->FinalizePendingExpiredOfferNow();
             ASSERT_TRUE(Payload()->finalized);
             // A fresh session leaves this flag set. It is cleared here so that the case stands
             // for a cycle whose start has already been shown.
             Data().SetIsAnniversary1Plus2SessionJustStarted(false);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before. The last-chance case expects true right after one that switched
        // the deal off, so the table relies on this restart.
        StartFreshSession();
        c.arrange(*this);
        // Asks the condition directly and runs no flow, so no popup is left open for the next
        // case.
        EXPECT_EQ(step->OnCanExecute(), c.runs);
    }
}

TEST_F(Anniversary1Plus2StepsTest, ARewardEndResumesTheFlowAgainOneFrameLater) {
    Add<Anniversary1Plus2StepSO>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    ASSERT_NE(Showing<Popup>(), nullptr);
    // The resume comes before a pause taken later in the same frame; the second resume, a frame
    // on, still lets the flow go.
    Popup::EnsureResumeHomeFlowAfterReward();
    flow->PauseFlow<Anniversary1Plus2StepSO>("");
    // Shows that the immediate resume did not swallow this pause, so what lifts it below is the
    // delayed one.
    ASSERT_TRUE(flow->IsPaused());
    engine->RunFrames(2);
    EXPECT_FALSE(flow->IsPaused());
    CloseOfferPopup();
    EXPECT_TRUE(FlowEnds());
}

// ---------------------------------------------------------------- the end step

TEST_F(Anniversary1Plus2StepsTest, TheEndStepGrantsTheExpiredGiftsButNeverAfterALevel) {
    auto* step = Add<Anniversary1Plus2EndStepSO>();
    BuyAndDismiss();
    std::vector<Reward> claimed;
    // Starts as true so that the check below proves the claim wrote false.
    bool finalized = true;
    // Index 0 is the first gift, Free1 with 30 coins, not the paid stage.
    ASSERT_TRUE(manager->TryClaimFreeReward(0, claimed, finalized));
    EXPECT_FALSE(finalized);
    Expire();
    // Taken after the purchase, the claim and the expiry, so any later difference comes from the
    // end step alone.
    const int32_t coins = Data().Coin();
    EXPECT_FALSE(flow->HasExecutableStep(HomeFlowTrigger::GameToHome)) << "a return from gameplay";
    // Asking whether a step can run must not grant anything by itself.
    EXPECT_EQ(Data().Coin(), coins);

    StartFlow(HomeFlowTrigger::EntryToHome);
    // Gift 0 was claimed before the expiry and must not be paid again: granting both would add 80.
    EXPECT_EQ(Data().Coin(), coins + 50) << "the unclaimed gift 1";
    EXPECT_TRUE(Payload()->finalized);
    PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->Index(), BigRewardType::Anniversary1Plus2);
    EXPECT_TRUE(flow->IsPaused()) << "held at the end step while the presentation runs";
    std::function<void()> finish = presentation->ActionOnFinishSplash();
    presentation->Hide(nullptr, true);
    // Hiding the presentation does not lift the input block; here the finished callback does.
    EXPECT_TRUE(Popup::IsHomeInputBlockPending());
    finish();
    EXPECT_FALSE(Popup::IsHomeInputBlockPending());
    EXPECT_TRUE(FlowEnds());
    step->ForceBypassQuotaFlag = false;
    EXPECT_FALSE(step->CanExecute()) << "nothing left to grant";
}

TEST_F(Anniversary1Plus2StepsTest, TheEndStepGoesOnWhenThePresentationEndsWithoutItsCallback) {
    Add<Anniversary1Plus2EndStepSO>();
    BuyAndDismiss();
    Expire();
    StartFlow(HomeFlowTrigger::EntryToHome);
    PurchaseSuccessPopup* presentation = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    // Neither gift was claimed this time, so the end step adds 30 and 50 to the purchased 1000.
    EXPECT_EQ(Data().Coin(), 1000 + 30 + 50);
    // Hidden, and its finished callback never comes.
    presentation->Hide(nullptr, true);
    // Turns seconds into frames at 60 a second; a grace of 2 s, for example, would be 120 frames.
    const int grace = static_cast<int>(Anniversary1Plus2EndStepSO::PresentationEndGraceSeconds * 60);
    EXPECT_FALSE(FlowEnds(grace / 2)) << "still waiting within the grace";
    // Half the grace is already spent, so the flow must end between 0.5 and 1.5 times the grace
    // after the hide.
    EXPECT_TRUE(FlowEnds(grace)) << "the flow goes on after the grace";
    // The block must be lifted on this path too, or home input would stay held with no callback
    // left to free it.
    EXPECT_FALSE(Popup::IsHomeInputBlockPending());
}

}  // namespace
}  // namespace test
