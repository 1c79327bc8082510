/*
 * Drives the ad-choice popup through a real home flow: the ad-choice step runs first, shows the
 * popup and holds the flow, and a marker step behind it sets reachedAfter once the flow gets past.
 * The tests act as the player by calling the popups' click handlers and then running engine
 * frames, since flow and popups advance only with the engine. What they check is which popup
 * shows, whether the flow is paused, and whether the marker step ran. Wiring, player record, pass
 * configuration and clock are shared static state, so SetUp installs them and TearDown undoes
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsChoicePopup.h"
#include "ads/rules/DailyNoAdsService.h"
#include "boot/wiring/Wiring.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/UtilitySteps.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/services/store/ProductButton.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/NoAdsPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Exists only to own the coroutine that runs StartFlow, so starting the flow does not depend on
// any game object of the home screen.
class Host : public platform::Behaviour {};

// A home flow whose profile holds the ad-choice step and, after it, a step that records that the
// flow went past it; a player at level 12 holding the first prompt, the ad choice on, and a VIP
// pass pack that can be sold unless a test takes the configuration away.
class AdsChoicePopupTest : public ::testing::Test {
  protected:
    // The marker step placed behind the ad choice. It writes through a pointer because the profile
    // holds the step while the test reads the fixture's flag; reached must be set before the flow
    // runs, as OnExecute dereferences it unchecked.
    class After : public HomeFlowStepSO {
      public:
        bool* reached = nullptr;
        bool OnCanExecute() override { return SetResultOk(0); }
        platform::Routine OnExecute() override {
            *reached = true;
            // Makes the body a coroutine that finishes on its first run, so the flow can end as
            // soon as this step is done.
            co_return;
        }
    };

    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        // A pinned clock keeps the daily offer and the VIP pass from depending on the machine's
        // time.
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1'741'946'400));
        // The level threshold of 5 lies below the player's level 12 set further down, and the
        // switches are on, so these values do not keep the choice from showing.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_ads_limited_time_wtix_packs_eligible", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"},
               {"VariableName": "ad_choice_option", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "inter_no_ads_option", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 12;
        GameData::Install(std::move(record));
        // Must follow Install, because the record has been moved away and can only be reached
        // through Instance().
        GameData::Instance()->SetForced(Feature::FirstNoAdsPrompt);
        config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        config->packs.resize(1);
        config->packs[0].days = 7;
        config->packs[0].logicId = IapLogicId::NoAdsVipPass7D;
        config->packs[0].productId = "puzzle.tanglory.mirthwind.vip7";
        NoAdsVipPass::SetConfig(config);
        manager = GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* step = platform::ScriptableObject::CreateInstance<AdChoiceStepSO>();
        // The step carries the name of its own type, the same type ResumeFlow is given in the
        // purchase test.
        step->stepName = platform::TypeName<AdChoiceStepSO>();
        auto* after = platform::ScriptableObject::CreateInstance<After>();
        after->stepName = "After";
        after->reached = &reachedAfter;
        // Order matters: with the ad choice first, reachedAfter can turn true only when the flow
        // has left that step.
        profile->steps.emplace_back(step);
        profile->steps.emplace_back(after);
        manager->flowProfile = profile;
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // Static state is dropped while the engine is still alive; the clock is released last,
        // after the engine is gone.
        wiring::UnwireCores();
        NoAdsVipPass::ResetState();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }

    // Starts the flow after a level and runs until the choice shows.
    AdsChoicePopup* StartAtChoice() {
        // Three frames give the flow time to reach the step and open the popup. The result is null
        // when the choice did not show, so callers assert on it before using it.
        host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome));
        engine->RunFrames(3);
        return Showing<AdsChoicePopup>();
    }
    template <class T>
    T* Showing() {
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    // A paused flow still counts as running, so a flow left waiting at the choice gives false once
    // the frames are used up.
    bool FlowEnds(int frames = 60) {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, frames);
    }
    GameData& Data() { return *GameData::Instance(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    NoAdsVipPassConfigSO* config = nullptr;
    HomeFlowManager* manager = nullptr;
    Host* host = nullptr;
    bool reachedAfter = false;
};

TEST_F(AdsChoicePopupTest, ContinueResumesTheFlowAndTheStepUsedUpThePromptAndTheDailyOffer) {
    // Three interstitials are enough to make a daily offer pending. The assert below proves it,
    // since otherwise the later check that the offer is gone would pass for nothing.
    for (int i = 0; i < 3; ++i) DailyNoAdsService::RecordInterstitial();
    ASSERT_TRUE(Data().HasPendingDailyNoAdsOffer());
    AdsChoicePopup* choice = StartAtChoice();
    ASSERT_NE(choice, nullptr);
    // Both are already used up when the choice appears, before the player taps anything.
    EXPECT_FALSE(Data().HasForced(Feature::FirstNoAdsPrompt));
    EXPECT_FALSE(Data().HasPendingDailyNoAdsOffer()) << "no second offer right after the choice";

    choice->OnContinueClicked();
    choice->OnContinueClicked();  // a second tap while hiding changes nothing
    EXPECT_TRUE(FlowEnds());
    EXPECT_TRUE(reachedAfter);
    EXPECT_EQ(Showing<NoAdsPopup>(), nullptr);
}

// Check offers: the flow waits behind the offers, closing them comes back to the choice (through
// the VIP pass offer when a pack can be sold), and only Continue lets the flow go on.
TEST_F(AdsChoicePopupTest, ClosingTheOffersAlwaysComesBackToTheChoice) {
    struct Case {
        const char* name;
        bool passSellable;
    };
    // Both rounds share one engine and one manager, so each sets the forced prompt and clears the
    // flag again, and each must end its flow before the next one starts.
    for (const Case c : {Case{"pass offered", true}, Case{"no pack to sell", false}}) {
        SCOPED_TRACE(c.name);
        Data().SetForced(Feature::FirstNoAdsPrompt);
        reachedAfter = false;
        // The configuration is not put back within the loop, so the round without a pack has to
        // come last.
        if (!c.passSellable) NoAdsVipPass::SetConfig(nullptr);
        AdsChoicePopup* choice = StartAtChoice();
        ASSERT_NE(choice, nullptr);

        choice->OnCheckOffersClicked();
        engine->RunFrames(3);
        NoAdsPopup* offer = Showing<NoAdsPopup>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(Showing<AdsChoicePopup>(), nullptr);
        // Paused and running together: the flow is held at the ad-choice step and has not ended.
        EXPECT_TRUE(manager->IsPaused());
        EXPECT_TRUE(manager->IsRunningFlow());

        offer->OnClickClose();
        engine->RunFrames(3);
        if (c.passSellable) {
            NoAdsVipPassPopup* pass = Showing<NoAdsVipPassPopup>();
            ASSERT_NE(pass, nullptr);
            EXPECT_EQ(pass->Placement(), IAPPlacement::reach_level);
            EXPECT_EQ(Showing<AdsChoicePopup>(), nullptr);
            pass->OnClickClose();
            engine->RunFrames(3);
        } else {
            EXPECT_EQ(Showing<NoAdsVipPassPopup>(), nullptr);
        }
        // Looked up again, because the choice was hidden while the offers were open.
        choice = Showing<AdsChoicePopup>();
        ASSERT_NE(choice, nullptr) << "back at the choice";
        // Extra frames show that coming back to the choice does not by itself resume the flow.
        engine->RunFrames(10);
        EXPECT_TRUE(manager->IsPaused()) << "still waiting on the player";
        EXPECT_FALSE(reachedAfter);

        choice->OnContinueClicked();
        EXPECT_TRUE(FlowEnds());
        EXPECT_TRUE(reachedAfter);
    }
}

TEST_F(AdsChoicePopupTest, ABundleBoughtInTheOffersLeavesTheFlowToThePurchasePresentation) {
    AdsChoicePopup* choice = StartAtChoice();
    ASSERT_NE(choice, nullptr);
    choice->OnCheckOffersClicked();
    engine->RunFrames(3);
    NoAdsPopup* offer = Showing<NoAdsPopup>();
    ASSERT_NE(offer, nullptr);

    // Calls the completion handler directly with an empty product, so no store takes part. Unlike
    // closing the offer, this must lead neither to the pass offer nor back to the choice.
    offer->OnPurchaseComplete(platform::StoreProduct{});
    engine->RunFrames(10);
    EXPECT_EQ(Showing<AdsChoicePopup>(), nullptr) << "no choice after a purchase";
    EXPECT_EQ(Showing<NoAdsVipPassPopup>(), nullptr);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_FALSE(reachedAfter);

    // The purchase presentation resumes the flow at the ad-choice step when it ends.
    manager->ResumeFlow<AdChoiceStepSO>("purchase");
    EXPECT_TRUE(FlowEnds());
    EXPECT_TRUE(reachedAfter);
}

}  // namespace
