// The rotations' home-flow steps: the flow waits while the rotation's popup is
// open and goes on at once when none opened, and a step that showed stays idle for the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "framework/time/TimeCheatingDetector.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"
#include "shop/offers/rotation/RotationFixture.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "support/TempDir.h"

namespace {

class Host : public platform::Behaviour {};

class RotationStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1'795'000'000));
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        TimeCheatingDetector::ResetForTests();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        GameData::Install(std::move(record));
        RotationRandomBoostPackService::UseForTests(
            RotationRandomBoostPackService::BuildHighValue(
                rotation_test::List(2, ERotationIAPPackage::LuckyChance, ERotationIAPPackage::SamePriceBiggerPrize)),
            nullptr);
        RotationRandomBoostPackService::HighValueRotationHandler().InitService(true, 0, 1);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        auto* step = platform::ScriptableObject::CreateInstance<RotationOddIAPRandomStepSO>();
        step->stepName = platform::TypeName<RotationOddIAPRandomStepSO>();
        profile->steps.emplace_back(step);
    }
    void TearDown() override {
        RotationRandomBoostPackService::ResetForTests();
        TimeCheatingDetector::ResetForTests();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    void StartFlow() { host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome)); }
    bool FlowEnds() {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30);
    }
    void Opener(bool opens) {
        RotationRandomBoostPackHandler::SetPopupOpener(
            [this, opens](RotationRandomBoostPackHandler&, ERotationIAPPackage, const std::string& name,
                          const RotationIAPPackage&, bool, std::function<void()>) {
                opened.push_back(name);
                return opens;
            });
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    HomeFlowManager* manager = nullptr;
    HomeFlowProfile* profile = nullptr;
    Host* host = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RotationStepTest, TheFlowWaitsForTheOpenPopupAndTheStepShowsOncePerRun) {
    GameData::Instance()->UpdateLevelHistory(30);
    Opener(true);
    StartFlow();
    EXPECT_FALSE(FlowEnds());  // paused until the popup resumes it
    EXPECT_EQ(opened, std::vector<std::string>{"LuckyChanceIAPPopUpCC1"});
    manager->ResumeFlow<RotationOddIAPRandomStepSO>("closed");
    EXPECT_TRUE(FlowEnds());

    StartFlow();
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(RotationRandomBoostPackService::HighValueRotationHandler().IsEventAvailableToShow());
}

TEST_F(RotationStepTest, AStepWhosePopupCannotOpenLetsTheFlowGoOn) {
    GameData::Instance()->UpdateLevelHistory(31);
    Opener(false);
    StartFlow();
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(RotationRandomBoostPackService::HighValueRotationHandler().NewSessionOpenPopup());
}

}  // namespace
