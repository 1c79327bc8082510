// The chain offer's home-flow steps: the weekly turn-taking with the piggy bank, the first-time and
// once-per-launch showings, the empty stage list, and the follow-up that pays an ended chain's free
// stages once.
#include "shop/offers/chain_offer/ChainOfferStepSO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/piggy_bank/PiggyBankPayload.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

class Host : public platform::Behaviour {};

// The two switches the steps read, scripted; everything else forwards to the services.
class Switches : public HomeLiveOps {
  public:
    bool chain = true;
    bool piggy = false;
    bool IsChainOfferEnabled() override { return chain; }
    bool IsPiggyBankEnabled() override { return piggy; }
};

// A stage: free or a store stage, with one coin reward and optionally a second reward.
std::string Stage(int id, bool free, int coins, const std::string& extra = "") {
    return R"({"Id":)" + std::to_string(id) + R"(,"ChainOfferType":)" + (free ? "0" : "1") +
           R"(,"IAPProductId":")" + (free ? "" : "chain." + std::to_string(id)) +
           R"(","RewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":)" + std::to_string(coins) +
           R"(,"eventId":""})" + extra + "]}]}";
}

class ChainOfferStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 1, 7, 3, 0, 0, platform::DateTimeKind::Utc));
        // Stages 0 to 3 taken by a buyer; 4 and 5 free, 6 a store stage, 7 free again.
        WriteStages(Stage(0, true, 1) + "," + Stage(1, false, 2) + "," + Stage(2, true, 4) + "," +
                    Stage(3, false, 8) + "," + Stage(4, true, 100, R"(,{"type":2,"amount":1,"eventId":""})") + "," +
                    Stage(5, true, 200, R"(,{"type":2,"amount":2,"eventId":""})") + "," + Stage(6, false, 400) +
                    "," + Stage(7, true, 800));
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "chain_offer_option", "Type": 0, "DefaultValue": "0"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        HomeLiveOps::Install(&ops);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
        ChainOfferService::ResetSessionForTests();
        step = platform::ScriptableObject::CreateInstance<ChainOfferStepSO>();
    }
    void TearDown() override {
        ChainOfferService::ResetSessionForTests();
        HomeLiveOps::Install(nullptr);
        TempData::IsPauseUpdateCoinBar = false;
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    void WriteStages(const std::string& stages) {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs" / "ChainOfferConfig.json")
            << R"({"LoopStart":3,"Stages":[)" << stages << "]}";
    }
    // A joined chain cycle starting at start (local), running a week.
    void ChainCycle(DateTime start, bool finished = false) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = EventIds::ChainOffer;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = start + TimeSpan::FromDays(7);
        snapshot.isFinishedByTime = finished;
        snapshot.isActiveNow = !finished;
        cycles->snapshots[EventIds::ChainOffer] = snapshot;
    }
    void PiggySession(bool over) {
        auto payload = std::make_shared<PiggyBankPayload>();
        const int64_t now = DateTime::UtcNow().ToUnixTimeSeconds();
        payload->endEventUnixTime = over ? now - 60 : now + 86400;
        EventService::SavePayload(EventIds::PiggyBank, payload);
    }
    std::optional<ChainOfferStepSO::Reason> Ask() {
        if (!step->CanExecute()) return std::nullopt;
        return static_cast<ChainOfferStepSO::Reason>(step->GetReason());
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    Switches ops;
    test::ListedCycles* cycles = nullptr;
    ChainOfferStepSO* step = nullptr;
};

// Weeks from the odd base week of Monday 22 December 2025: the chain takes the odd weeks unless it
// already runs, and then only once the piggy bank's session is over. Cycles start at 08:00 local
// (UTC+7), whose week is judged in UTC.
TEST_F(ChainOfferStepsTest, TheWeekRuleSharesTheWeeksWithThePiggyBank) {
    struct Case {
        const char* name;
        bool piggyOn;
        std::optional<DateTime> cycleStart;  // none: no snapshot of the chain cycle
        bool running;
        bool piggyOver;
        bool shows;
    };
    const Case cases[] = {
        {"piggy bank off: no week rule", false, DateTime(2025, 12, 29, 8, 0, 0), false, false, true},
        {"even week, piggy over, chain not running", true, DateTime(2025, 12, 29, 8, 0, 0), false, true, false},
        {"odd week, piggy still running", true, DateTime(2026, 1, 5, 8, 0, 0), false, false, false},
        {"odd week, piggy over", true, DateTime(2026, 1, 5, 8, 0, 0), false, true, true},
        {"odd week started on its Sunday", true, DateTime(2026, 1, 11, 20, 0, 0), false, true, true},
        {"base week itself is odd", true, DateTime(2025, 12, 22, 8, 0, 0), false, true, true},
        {"even week before the base", true, DateTime(2025, 12, 15, 8, 0, 0), false, true, false},
        {"odd week before the base", true, DateTime(2025, 12, 8, 8, 0, 0), false, true, true},
        {"even week, chain already running", true, DateTime(2025, 12, 29, 8, 0, 0), true, false, true},
        {"no chain snapshot, piggy over", true, std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops.piggy = c.piggyOn;
        cycles->snapshots.clear();
        if (c.cycleStart) ChainCycle(*c.cycleStart);
        GameData::Instance()->SetLastShowChainOfferPopupDate(c.running ? DateTime::Now() : DateTime::MinValue());
        PiggySession(c.piggyOver);
        if (!c.cycleStart) {
            // Without a snapshot nothing is joined either, so only the rule itself can be asked.
            EXPECT_EQ(ChainOfferStepSO::IsChainTurn(c.piggyOn, c.running, nullptr, c.piggyOver), c.shows);
            continue;
        }
        EXPECT_EQ(Ask(), c.shows ? std::optional(ChainOfferStepSO::Reason::EachSession) : std::nullopt);
    }
}

TEST_F(ChainOfferStepsTest, AChainShownBeforeItsCycleEndedNoLongerCountsAsRunning) {
    ops.piggy = true;
    GameData::Instance()->SetLastShowChainOfferPopupDate(DateTime::Now());
    ChainCycle(DateTime(2025, 12, 29, 8, 0, 0), /*finished=*/true);
    EXPECT_FALSE(ChainOfferService::CheckChainRunningNoRule());
    EXPECT_EQ(GameData::Instance()->LastShowChainOfferPopupDate().Date(), DateTime::MinValue().Date());
}

TEST_F(ChainOfferStepsTest, ANewCycleShowsFirstTimeWithTheForcedBypassThenOncePerLaunch) {
    ChainCycle(DateTime(2026, 1, 5, 8, 0, 0));
    GameData* data = GameData::Instance();
    data->cachedJustStartFlag = {EventIds::ChainOffer};
    data->SetForced(Feature::ChainOffer);
    ASSERT_EQ(Ask(), ChainOfferStepSO::Reason::FirstTime);
    EXPECT_TRUE(step->ForceBypassQuotaFlag);

    // Run without a popup template: the popup cannot open, the marks are still taken.
    auto* host = platform::GameObject::Create("Host")->AddComponent<Host>();
    host->StartCoroutine(step->Execute());
    engine->RunFrames(3);
    EXPECT_FALSE(data->HasForced(Feature::ChainOffer));
    EXPECT_TRUE(ChainOfferService::IsNewSessionOpenPopUp());

    // The hint seen: the once-per-launch showing is already spent.
    data->cachedJustStartFlag.clear();
    data->SetIsShowedChainOfferTutorial(true);
    EXPECT_FALSE(Ask());
    ChainOfferService::ResetSessionForTests();  // a new launch
    EXPECT_EQ(Ask(), ChainOfferStepSO::Reason::EachSession);
}

TEST_F(ChainOfferStepsTest, AnEmptyStageListOpensNothing) {
    engine.reset();
    WriteStages("");
    engine = test::EngineWithTable(data.path(), resources.path(),
                                   R"({"VariableName": "chain_offer_option", "Type": 0, "DefaultValue": "0"})");
    auto record = GameData::CreateGameData();
    GameData::Install(std::move(record));
    cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
    step = platform::ScriptableObject::CreateInstance<ChainOfferStepSO>();
    ChainCycle(DateTime(2026, 1, 5, 8, 0, 0));
    GameData::Instance()->cachedJustStartFlag = {EventIds::ChainOffer};
    EXPECT_FALSE(ChainOfferService::HasStages());
    EXPECT_FALSE(Ask());
}

// ------------------------------------------------------------------ follow-up

class ChainOfferFollowUpTest : public ChainOfferStepsTest {
  protected:
    void SetUp() override {
        ChainOfferStepsTest::SetUp();
        // At home, where the presentation's coins fly to the coin bar.
        platform::SceneManager::RegisterScene("Home", [] {});
        platform::SceneManager::LoadScene("Home");
        engine->RunFrames(2);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        followUp = platform::ScriptableObject::CreateInstance<ChainOfferFollowUpStepSO>();
        followUp->stepName = platform::TypeName<ChainOfferFollowUpStepSO>();
        profile->steps.emplace_back(followUp);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        // A buyer took stages 0 to 3 of a chain whose cycle has ended.
        GameData* data = GameData::Instance();
        data->chainOfferOption = 0;
        data->claimedChainOfferCount = 4;
        data->buyIAPChainOfferCount = 2;
        ChainCycle(DateTime(2026, 1, 5, 8, 0, 0), /*finished=*/true);
    }
    void RunFlow() { host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome)); }
    bool FlowEnds() {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 60);
    }

    HomeFlowManager* manager = nullptr;
    ChainOfferFollowUpStepSO* followUp = nullptr;
    Host* host = nullptr;
};

TEST_F(ChainOfferFollowUpTest, TheFreeStagesAfterTheLastTakenArePaidOnceUpToTheStoreStage) {
    PurchaseSuccessPopup::RegisterTemplate();
    GameData* data = GameData::Instance();
    const int32_t coins = data->coin;
    const int32_t slots = data->GetCount(BoosterType::AddSlot);
    RunFlow();
    EXPECT_FALSE(FlowEnds());  // paused until the presentation is over
    // Granted and settled while the presentation still shows: stages 4 and 5 (not 6, a store stage, nor 7 behind it), merged by type.
    EXPECT_EQ(data->coin - coins, 300);
    EXPECT_EQ(data->GetCount(BoosterType::AddSlot) - slots, 3);
    EXPECT_EQ(data->claimedChainOfferCount, 0);
    EXPECT_EQ(data->buyIAPChainOfferCount, 0);
    EXPECT_EQ(data->chainOfferOption, 1);

    auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(engine->RunUntil([popup] { return popup->IsWaitingForTap(); }, 600));
    popup->TryClose();
    EXPECT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 600));
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);

    // Settled: the next home return finds nothing to pay.
    EXPECT_FALSE(followUp->CanExecute());
}

TEST_F(ChainOfferFollowUpTest, OnlyBuyersOfAnEndedChainWhoseNextStageIsFreeAreLookedAt) {
    GameData* data = GameData::Instance();
    struct Case {
        const char* name;
        int32_t claimed, bought;
        bool finished;
        int32_t currentStage;
        bool ok;
    };
    const Case cases[] = {
        {"buyer, next stage free, cycle over", 4, 1, true, 4, true},
        {"no purchase", 4, 0, true, 4, false},
        {"next stage is a store stage", 3, 1, true, 3, false},
        {"cycle running, chain not restarted", 4, 1, false, 4, false},
        {"cycle running, a new chain from stage 0", 4, 1, false, 0, true},
        // Past the end the next index wraps to the loop start (stage 3, a store stage).
        {"last stage taken, loop start is a store stage", 8, 1, true, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->claimedChainOfferCount = c.claimed;
        data->buyIAPChainOfferCount = c.bought;
        ChainCycle(DateTime(2026, 1, 5, 8, 0, 0), c.finished);
        ChainOfferService::GetPayLoad()->currentStage = c.currentStage;
        EXPECT_EQ(followUp->CanExecute(), c.ok);
    }
    ops.chain = false;
    data->claimedChainOfferCount = 4;
    EXPECT_FALSE(followUp->CanExecute());
}

}  // namespace
