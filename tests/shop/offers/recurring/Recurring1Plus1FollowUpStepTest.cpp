// The one-plus-one follow-up: a bought and expired offer gives its free pack once, claimed and
// granted before anything is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/store/DeviceStore.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// An empty behaviour that exists only to start the flow's coroutine, since StartCoroutine is
// called on a component.
class Host : public platform::Behaviour {};

class Recurring1Plus1FollowUpTest : public ::testing::Test {
  protected:
    // The config file is written before the engine starts and before
    // Recurring1Plus1Config::Instance() is called, so the record can be found when it is first
    // asked for.
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "Configs");
        // An empty JSON object is enough to get a record; the packages are filled in by code
        // below.
        std::ofstream(resources.path() / "Configs" / "Recurring1Plus1Config.json") << "{}";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "recurring_1plus1", "Type": 1, "DefaultValue": "true"})");
        backend_test::RunUntilReady(*engine);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
        ASSERT_NE(config, nullptr);
        config->recurring1Plus1Packages.clear();
        // Every package's free pack is 200 coins.
        for (int i = 0; i < 3; ++i) {
            // Indexes 0 to 2 are built here, so the pack index 2 that ExpiredOffer stores is the
            // last valid one.
            Recurring1Plus1Package package;
            package.productId = "test.1p1_" + std::to_string(i);
            RewardPreview free;
            free.rewards.emplace();
            free.rewards->push_back(Reward(Reward::Type::Coins, 200));
            package.freePack.push_back(free);
            config->recurring1Plus1Packages.push_back(std::move(package));
        }
        // Whatever start-up recorded is dropped, so EarnPlacements returns only what the test
        // itself earned.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // At home, where the presentation's coins fly to the coin bar and its end resumes the flow.
        platform::SceneManager::RegisterScene("Home", [] {});
        platform::SceneManager::LoadScene("Home");
        engine->RunFrames(2);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        // The profile holds the follow-up step alone, so a flow run either gives the free pack or
        // has nothing to do.
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        step = platform::ScriptableObject::CreateInstance<Recurring1Plus1FollowUpStepSO>();
        step->stepName = platform::TypeName<Recurring1Plus1FollowUpStepSO>();
        profile->steps.emplace_back(step);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    // The pause flag, the stored payloads and the installed record are static state that would
    // reach the next test, so each is put back here.
    void TearDown() override {
        TempData::IsPauseUpdateCoinBar = false;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    // A session whose offer window is over, with the paid pack bought or not.
    void ExpiredOffer(bool bought, bool claimed = false) {
        auto payload = std::make_shared<Recurring1Plus1Payload>();
        payload->startedSession = true;
        payload->currentPackId = 2;
        payload->isPurchasePack = bought;
        payload->isClaimFree = claimed;
        // The last login at 2000 comes after the expiry at 1000, and both lie far in the past, so
        // the offer counts as over.
        payload->lastLoginUnixTime = 2000;
        payload->expiredOfferUnixTime = 1000;
        Recurring1Plus1Service::SavePayload(payload);
    }
    // Starts one more home return and gives it a limit of 60 to finish. The result is false when
    // the flow is still running at the limit, for example when a popup is waiting for a tap.
    bool FlowEnds() {
        host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome));
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 60);
    }
    // Gathers the placement of the recorded earn events in the order the service returns them. An
    // event without a placement adds nothing, and one whose value is not a string makes std::get
    // throw.
    static std::vector<std::string> EarnPlacements() {
        std::vector<std::string> placements;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("resource_earn"))
            for (const auto& p : event.parameters)
                if (p.name == "placement") placements.push_back(std::get<std::string>(p.value));
        return placements;
    }

    // Declared before the engine, so the directories are destroyed after it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    HomeFlowManager* manager = nullptr;
    Recurring1Plus1FollowUpStepSO* step = nullptr;
    Host* host = nullptr;
};

TEST_F(Recurring1Plus1FollowUpTest, OnlyABoughtExpiredOfferWithTheFreePackUnclaimedIsLookedAt) {
    struct Case {
        const char* name;
        bool bought, claimed;
        bool ok;
    };
    for (const Case& c : {Case{"bought, free pack owed", true, false, true}, Case{"not bought", false, false, false},
                          Case{"free pack already claimed", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // Saving replaces the payload of the row before, so the rows do not depend on their order.
        ExpiredOffer(c.bought, c.claimed);
        EXPECT_EQ(step->CanExecute(), c.ok);
    }
}

// The regression: the free pack used to be claimed and granted only once a popup had been pushed.
// Both are done, and the claim stored, while the presentation still shows.
TEST_F(Recurring1Plus1FollowUpTest, TheFreePackIsSavedAndGrantedOnceBeforeItsPresentation) {
    PurchaseSuccessPopup::RegisterTemplate();
    ExpiredOffer(true);
    // The balance is read before the flow starts, so the grant is checked as a difference and the
    // starting coins do not matter.
    const int32_t coins = GameData::Instance()->coin;
    host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome));
    // Frames stop as soon as the popup is showing. The checks that follow therefore see the state
    // before any tap, which is where the grant must already be complete.
    ASSERT_TRUE(engine->RunUntil(
        [] { return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>() != nullptr; }, 60));
    auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    EXPECT_EQ(GameData::Instance()->coin - coins, 200);
    // Pack index 2 is reported counted from one, hence the 3. Comparing the whole list also proves
    // that just one grant was recorded.
    EXPECT_EQ(EarnPlacements(), std::vector<std::string>{"recurring_1plus1_3"});
    // The raw string is read from the device store and not through the service, so a claim held
    // only in memory would not pass.
    const std::string stored = engine->Store()->GetString(EventPayloadStorage::Key("recurring_1plus1"));
    EXPECT_NE(stored.find("\"isClaimFree\":true"), std::string::npos) << stored;

    // The flow waits for the presentation to end, so the test first lets the popup reach its tap
    // state and only then closes it.
    ASSERT_TRUE(engine->RunUntil([popup] { return popup->IsWaitingForTap(); }, 600));
    popup->TryClose();
    EXPECT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 600));
    // This run meets the claim stored by the first one, so CanExecute refuses the step and the
    // balance stays at 200 above the start.
    EXPECT_TRUE(FlowEnds());  // a second home return: nothing owed, nothing shown
    EXPECT_EQ(GameData::Instance()->coin - coins, 200);
}

}  // namespace
