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

// Runs the rotation steps inside a real HomeFlowManager, with the popup replaced by a callback
// that notes the name and answers whether it opened. The first two tests record a won level, start
// the flow as a coroutine on a bare behaviour and pump the engine until the flow ends or the limit
// is reached. The third skips the flow and asks the steps directly whether they may run. Steps
// reach their rotation through the handlers installed in RotationRandomBoostPackService, so those
// have to be installed and initialised before a step is asked anything.
class Host : public platform::Behaviour {};

// Holds a flow with a single step, the one for the high-value rotation, and a player whose level
// lets that rotation start. The popup opener is left to the tests, which choose through Opener()
// whether it succeeds.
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
        // A rotation does not start at level 29, so 30 is the lowest level that lets the step
        // bring a package live.
        record->level = 30;
        GameData::Install(std::move(record));
        // Two packages suffice, one of each high-value type. The low-value handler is null here
        // because the flow's one step does not use it; the test of both rotations installs its own
        // pair.
        RotationRandomBoostPackService::UseForTests(
            RotationRandomBoostPackService::BuildHighValue(
                rotation_test::List(2, ERotationIAPPackage::LuckyChance, ERotationIAPPackage::SamePriceBiggerPrize)),
            nullptr);
        // Start 0 and step 1 walk the whole list, as when both types are switched on.
        RotationRandomBoostPackService::HighValueRotationHandler().InitService(true, 0, 1);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        auto* step = platform::ScriptableObject::CreateInstance<RotationOddIAPRandomStepSO>();
        step->stepName = platform::TypeName<RotationOddIAPRandomStepSO>();
        profile->steps.emplace_back(step);
    }
    // Handlers, detector and cached payloads go while the engine still exists, and the device
    // clock is given back last.
    void TearDown() override {
        RotationRandomBoostPackService::ResetForTests();
        TimeCheatingDetector::ResetForTests();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    void StartFlow() { host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome)); }
    // Gives true once the manager reports no running flow, and false when the limit of 30 passes
    // first. A false result is therefore how a test sees a paused flow.
    bool FlowEnds() {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30);
    }
    void Opener(bool opens) {
        RotationRandomBoostPackHandler::SetPopupOpener(
            [this, opens](RotationRandomBoostPackHandler&, ERotationIAPPackage, const std::string& name,
                          const RotationIAPPackage&, bool, std::function<void()>) {
                // Noted before the answer is given, so a refused opening counts as an attempt too.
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

// A flow left paused by the popup ends only after ResumeFlow names the step's type. The second
// flow ends without that call, which shows that the step did not open its popup again.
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
    // The package is still live and could be shown, so the step stayed idle because it had already
    // run, not because the offer was gone.
    EXPECT_TRUE(RotationRandomBoostPackService::HighValueRotationHandler().IsEventAvailableToShow());
}

// One name in the list proves that the opening was attempted, and the flow ending without
// ResumeFlow proves that the refusal did not leave it paused.
TEST_F(RotationStepTest, AStepWhosePopupCannotOpenLetsTheFlowGoOn) {
    GameData::Instance()->UpdateLevelHistory(31);
    Opener(false);
    StartFlow();
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(RotationRandomBoostPackService::HighValueRotationHandler().NewSessionOpenPopup());
}

// Which won levels of the session let each rotation be offered before it is active: the
// high-value one on a first win at level 29 or above, the low-value one on the second-win rule.
TEST_F(RotationStepTest, AnInactiveRotationIsOfferedOnTheSessionsWinsFromLevel29) {
    RotationRandomBoostPackService::UseForTests(
        RotationRandomBoostPackService::BuildHighValue(
            rotation_test::List(2, ERotationIAPPackage::LuckyChance, ERotationIAPPackage::SamePriceBiggerPrize)),
        RotationRandomBoostPackService::BuildLowValue(
            rotation_test::List(2, ERotationIAPPackage::SurpriseBoost, ERotationIAPPackage::HappyHour)));
    struct Case {
        const char* name;
        std::vector<int32_t> wins;
        bool high, low;
    };
    // Runs on across the cases, so no two wins of the whole table share a second and the clock is
    // not set back between cases.
    int64_t clock = 1'795'000'000;
    // One win is not enough for the low-value rotation, and the level of the second win does not
    // settle it alone: 28 then 29 offers it, 29 then 30 does not. The high-value one follows the
    // first win: 29 offers it, while 28 rules it out whatever comes next.
    const Case cases[] = {
        {"no win yet", {}, false, false},
        {"first win at 30", {30}, true, false},
        {"first win at 28, second at 29", {28, 29}, false, true},
        {"first at 29, second at 30", {29, 30}, true, false},
        {"first at 27, second at 31", {27, 31}, false, true},
        {"first at 29, second at 29", {29, 29}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record carries no wins over from the previous case. Level 40 is above the starting
        // level throughout, so the wins are what differs between cases.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 40;
        GameData::Install(std::move(record));
        // Each win a second after the last (the session's history keys its wins by time).
        for (int32_t level : c.wins) {
            platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(++clock));
            GameData::Instance()->UpdateLevelHistory(level);
        }
        RotationRandomBoostPackService::HighValueRotationHandler().InitService(true, 0, 1);
        RotationRandomBoostPackService::LowValueRotationHandler().InitService(true, 0, 1);
        auto* high = platform::ScriptableObject::CreateInstance<RotationOddIAPRandomStepSO>();
        auto* low = platform::ScriptableObject::CreateInstance<RotationEvenIAPRandomStepSO>();
        // The steps are asked but not executed, so no popup uses up a step and no package goes
        // live to affect the next case.
        EXPECT_EQ(high->CanExecute(), c.high);
        EXPECT_EQ(low->CanExecute(), c.low);
        if (c.high) {
            EXPECT_EQ(high->GetReason(), static_cast<int32_t>(RotationHomeFlowReason::FirstLevelInSession));
        }
    }
}

}  // namespace
