// The rewarded card-pack drain run by a home-flow step: one popup per waiting pack, the flow
// paused under the step's type only while packs wait, and resumed once however the routine ends.
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

// A stamp-card step: its execution drains the packs under its own type.
class DrainStep : public HomeFlowStepSO {
  public:
    CardConfigSO* config = nullptr;
    bool OnCanExecute() override { return SetResultOk(1); }
    platform::Routine OnExecute() override {
        co_await StampCardRewardedPackFlow::OpenRewardedCardPacks<DrainStep>(config);
    }
};

// A step that only waits, so a drain run beside it can be keyed to it.
class WaitStep : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return SetResultOk(1); }
    platform::Routine OnExecute() override {
        for (int i = 0; i < 1000; ++i) co_await platform::WaitForNextFrame{};
    }
};

class Host : public platform::Behaviour {};

class StampCardRewardedPackFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        CardData::Reset();
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Home")->AddComponent<Host>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        step = platform::ScriptableObject::CreateInstance<DrainStep>();
        step->stepName = "stamp_card";
        step->category = HomeFlowCategory::EventFeature;
        // The shipped configuration: the door counts the packs in its pack data.
        config = CardConfig::Config();
        step->config = config;
        profile->steps.emplace_back(step);
        flow->flowProfile = profile;
        // The card-reward popup: remembers its close callback until the test closes it.
        StampCardRewardedPackFlow::SetCardRewardPopupOpener(
            [this](CardConfigSO&, CardPackType type, std::function<void()> onClosed) {
                opened.push_back(type);
                closePopup = std::move(onClosed);
                return true;
            });
    }
    void TearDown() override {
        StampCardRewardedPackFlow::SetCardRewardPopupOpener({});
        engine.reset();
        CardData::Reset();
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
    }

    void Grant(CardPackType type) { CardConfig::AddCardPackWaitOpen(type, 1, "test", false, false); }
    // The player closes the popup: its pack is opened (it leaves the waiting list) first.
    void ClosePopup() {
        CardPackType type = CardPackType::None;
        if (config->HasCardPackWaitOpen(type)) config->GetPackCardData(type)->SetQuantityCardPackWaitOpen(-1);
        auto close = std::move(closePopup);
        closePopup = nullptr;
        close();
    }
    void StartFlow() { flowRun = host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome)); }

    test::TempDir dir;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    HomeFlowManager* flow = nullptr;
    Host* host = nullptr;
    DrainStep* step = nullptr;
    CardConfigSO* config = nullptr;
    std::vector<CardPackType> opened;
    std::function<void()> closePopup;
    platform::RoutineHandle flowRun;
};

TEST_F(StampCardRewardedPackFlowTest, ThreePacksOpenOneAfterAnotherWhileTheFlowStaysPaused) {
    Grant(CardPackType::Bronze);
    Grant(CardPackType::Silver);
    Grant(CardPackType::Gold);
    StartFlow();
    engine->RunFrames(2);

    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(opened.size(), static_cast<size_t>(i + 1));
        EXPECT_TRUE(flow->IsPaused()) << i;
        ASSERT_TRUE(closePopup);
        ClosePopup();
        engine->RunFrames(2);
    }
    EXPECT_EQ(opened, (std::vector<CardPackType>{CardPackType::Bronze, CardPackType::Silver, CardPackType::Gold}));
    EXPECT_TRUE(engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 60));
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Paused by DrainStep"), 1);
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Resumed by DrainStep"), 1);
}

TEST_F(StampCardRewardedPackFlowTest, AStoppedDrainStillResumesTheFlowOnce) {
    Grant(CardPackType::Bronze);
    auto* other = platform::GameObject::Create("Step host")->AddComponent<Host>();
    // The drain runs on its own host here so it can be stopped while its popup is open.
    flow->flowProfile.Get()->steps.clear();
    auto* waiting = platform::ScriptableObject::CreateInstance<WaitStep>();
    flow->flowProfile.Get()->steps.emplace_back(waiting);
    StartFlow();
    engine->RunFrames(2);
    // The drain keyed to the running step's type.
    auto drain = other->StartCoroutine(StampCardRewardedPackFlow::OpenRewardedCardPacks<WaitStep>(config));
    engine->RunFrames(2);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(flow->IsPaused());

    other->StopCoroutine(drain);
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Resumed by"), 1);
    // The popup closing later opens nothing more.
    ClosePopup();
    engine->RunFrames(2);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Resumed by"), 1);
}

TEST_F(StampCardRewardedPackFlowTest, NoWaitingPackOrNoPopupNeverPausesOrLeavesItPaused) {
    StartFlow();
    EXPECT_TRUE(engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 60));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Paused by"), 0);
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Resumed by"), 0);

    // A pack waits but no card-reward popup can be obtained: done at once, the pack stays.
    StampCardRewardedPackFlow::SetCardRewardPopupOpener({});
    Grant(CardPackType::Ruby);
    StartFlow();
    EXPECT_TRUE(engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 60));
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Paused by"), 1);
    EXPECT_EQ(log->CountContaining("[HOMEFLOW] Resumed by"), 1);
    EXPECT_FALSE(flow->IsPaused());
    CardPackType waiting = CardPackType::None;
    EXPECT_TRUE(config->HasCardPackWaitOpen(waiting));
    EXPECT_EQ(waiting, CardPackType::Ruby);
}

}  // namespace
