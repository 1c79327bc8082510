// The chain offer's record: a new cycle's option and first-time hint, what a free and a bought
// claim change and report, the pending reward tier's fallbacks, and the classic stage list being
// optional.
#include "shop/offers/chain_offer/ChainOfferService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/GameData.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/EndlessOfferConfig.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Tier = UserSegmentTier;

// Start and Stop form a pair that a test may also call itself, to swap the engine in mid-test.
// SetUp has already run Start, so such a test calls Stop first, and TearDown then clears whichever
// engine is current.
class ChainOfferServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(0); }
    void TearDown() override {
        // The delegate captures this fixture, so it must leave the static list before the fixture
        // is destroyed. This runs for the tests that never added it as well.
        GameConst::OnClaimChainOffer.Remove(onClaim);
        Stop();
    }

    // A fresh engine whose remote "chain_offer_option" is the given value, a loaded player record,
    // and an endless list of four stages that loops from stage 1.
    void Start(int32_t remoteOption) {
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "chain_offer_option", "Type": 0, "DefaultValue": ")" +
                                           std::to_string(remoteOption) + R"("})");
        GameData::Load();
        endless = platform::ScriptableObject::CreateInstance<EndlessOfferConfig>();
        // Ids equal list indexes here. With a loop start of 1, stage 0 is offered once and the
        // counter then cycles through indexes 1 to 3: counter 4 gives 1 + (4 - 1) % 3 = 1.
        for (int32_t id = 0; id < 4; ++id) {
            ChainOfferStage stage;
            stage.Id = id;
            endless->Stages.push_back(stage);
        }
        endless->LoopStart = 1;
        RuzIRE::ClearSentEvents();
    }
    void Stop() {
        if (endless) platform::Object::DestroyImmediate(endless);
        // Cleared so that the guard above holds if Stop runs again before the next Start.
        endless = nullptr;
        RuzIRE::ClearSentEvents();
        // The payload cache and the index outlive an engine, so without these two calls the next
        // Start could read the previous engine's records.
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        GameData::Install(nullptr);
        engine.reset();
    }
    GameData& Data() { return *GameData::Instance(); }
    // The stage the chain offer's feature reports (set before its "feature_stage" event).
    static int32_t FeatureStage() { return Metricove::Data().GetFeatureData(FeatureType::chain_offer)->Stage; }
    // The "chain_offer_stage_…" names among the named events sent.
    static std::vector<std::string> BoughtStageEvents() {
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        for (const std::string& sent : RuzIRE::SentFirebaseEvents())
            if (sent.rfind("chain_offer_stage_", 0) == 0) names.push_back(sent);
        return names;
    }

    // Members are destroyed in reverse order, so the directories are still there when the engine
    // goes.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    EndlessOfferConfig* endless = nullptr;
    int claims = 0;
    // Kept as a member because Add and Remove must be given the same delegate.
    platform::Delegate<ClaimChainOfferArgs> onClaim{[this](ClaimChainOfferArgs) { ++claims; }};
};

// Two counters decide separately: purchases in the current chain keep the player's option, while a
// positive permanent total keeps the tutorial marked as shown. The second and third cases tell
// them apart, with 2 and 2 keeping both, and 0 and 3 keeping only the tutorial mark.
TEST_F(ChainOfferServiceTest, EveryNewCycleRunsOnTheEndlessOptionAndOnlyAPendingBuyerKeepsTheirs) {
    struct Case {
        const char* name;
        int32_t remote, bought, permanent;
        int32_t option;  // GameData.ChainOfferOption afterwards (3 before)
        bool tutorialShown;
        bool segmented;
    };
    const Case cases[] = {
        {"never bought", 0, 0, 0, 1, false, false},
        {"a buyer whose ended chain is not settled yet", 0, 2, 2, 3, true, false},
        {"a buyer from an earlier, settled chain", 0, 0, 3, 1, true, false},
        {"a broken negative purchase total is no purchase", 0, 0, -1, 1, false, false},
        {"remote option 2 segments the cycle", 2, 0, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        // The remote option is part of the engine's table, so each case needs a new engine.
        Stop();
        Start(c.remote);
        Data().SetBuyIAPChainOfferCount(c.bought);
        Data().SetPermernentIAPChainOfferCount(c.permanent);
        // InitPayload moves a player to option 1, so a 3 found afterwards means the value was left
        // alone.
        Data().SetChainOfferOption(3);
        Data().SetIsShowedChainOfferTutorial(true);
        // Each field differs from what a new cycle should hold, so a payload that was merely kept
        // or partly reset fails the checks below.
        auto old = std::make_shared<ChainOfferPayload>();
        old->currentStage = 9;
        old->IAPBoughtCount = 4;
        old->chainOfferOption = 0;
        EventService::SavePayload(EventIds::ChainOffer, old);

        ChainOfferService::InitPayload();

        EXPECT_EQ(Data().ChainOfferOption(), c.option) << c.name;
        EXPECT_EQ(Data().IsShowedChainOfferTutorial(), c.tutorialShown) << c.name;
        EventPayloadStorage::ForgetAll();  // read back what was stored, not the cached record
        const auto stored = ChainOfferService::FindPayLoad();
        ASSERT_NE(stored, nullptr) << c.name;
        EXPECT_EQ(stored->currentStage, 0) << c.name;
        EXPECT_EQ(stored->IAPBoughtCount, 0) << c.name;
        // The new cycle's own payload is on option 1 even for the pending buyer, whose player
        // record still says 3.
        EXPECT_EQ(stored->chainOfferOption, 1) << c.name;
        EXPECT_EQ(stored->isUsingSegmentedStages, c.segmented) << c.name;
        EXPECT_EQ(ChainOfferService::GetConfig(), endless) << c.name;
        EXPECT_EQ(ChainOfferService::GetChainOfferTypeReward(), BigRewardType::EndlessOffer) << c.name;
    }
}

TEST_F(ChainOfferServiceTest, AFreeClaimMovesOnAndReportsTheTakenStageButLeavesThePurchaseState) {
    GameConst::OnClaimChainOffer.Add(onClaim);
    ChainOfferService::InitPayload();

    ChainOfferService::ClaimStage(false);

    EXPECT_EQ(ChainOfferService::FindPayLoad()->currentStage, 1);
    EXPECT_EQ(Data().ClaimedChainOfferCount(), 1);
    EXPECT_EQ(ChainOfferService::FindPayLoad()->IAPBoughtCount, 0);
    EXPECT_EQ(Data().BuyIAPChainOfferCount(), 0);
    EXPECT_EQ(Data().PermernentIAPChainOfferCount(), 0);
    // A free claim records no tier, so the pending tier still comes from the fallbacks.
    EXPECT_EQ(Data().ChainOfferTier(), std::nullopt);
    EXPECT_EQ(claims, 1);
    // Stage 0 was taken: the first stage, not the one now on offer.
    EXPECT_EQ(FeatureStage(), 1);
    EXPECT_TRUE(BoughtStageEvents().empty());
}

TEST_F(ChainOfferServiceTest, BoughtClaimsCountRecordTheCyclesTierAndNameEachBoughtStage) {
    // The subscription is on a static list that Stop leaves alone, so it still counts claims after
    // the restart.
    GameConst::OnClaimChainOffer.Add(onClaim);
    Stop();
    Start(2);  // the fixture's engine is replaced by a segmented one
    ChainOfferService::InitPayload();
    const auto payload = ChainOfferService::FindPayLoad();
    payload->currentTier = Tier::A;
    // Past the four-stage list: counter 5 is list index 1 + (5 - 1) % 3 = 2.
    payload->currentStage = 5;
    EventService::SavePayload(EventIds::ChainOffer, payload);
    // Starting from 3 separates the two totals: two purchases bring this one to 5 and the current
    // chain's count to 2.
    Data().SetPermernentIAPChainOfferCount(3);

    // Counters 5 and 6 are list indexes 2 and 3: the stages taken, counted from 1.
    ChainOfferService::ClaimStage(true);
    EXPECT_EQ(FeatureStage(), 3);
    ChainOfferService::ClaimStage(true);
    EXPECT_EQ(FeatureStage(), 4);

    EventPayloadStorage::ForgetAll();
    const auto stored = ChainOfferService::FindPayLoad();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->currentStage, 7);
    EXPECT_EQ(stored->IAPBoughtCount, 2);
    EXPECT_EQ(Data().BuyIAPChainOfferCount(), 2);
    EXPECT_EQ(Data().PermernentIAPChainOfferCount(), 5);
    // This follows the stage counter, 5 moved on twice, and is not the number of claims made here.
    EXPECT_EQ(Data().ClaimedChainOfferCount(), 7);
    EXPECT_EQ(Data().ChainOfferTier(), Tier::A);
    EXPECT_TRUE(Data().ChainOfferUsingSegmentedStages());
    EXPECT_EQ(claims, 2);
    // The suffix is the running number of purchases in the cycle, so the names end in 1 and 2
    // although the stages reported were 3 and 4.
    EXPECT_EQ(BoughtStageEvents(), (std::vector<std::string>{"chain_offer_stage_1", "chain_offer_stage_2"}));
}

// Each step adds a source that outranks the one before: no payload gives F, the cycle's payload
// gives B, and the player record gives SS.
TEST_F(ChainOfferServiceTest, ThePendingTierFallsBackFromTheRecordToTheCycleToThePlayer) {
    // A player without purchases is tier F.
    EXPECT_EQ(ChainOfferService::GetPendingRewardTier(), Tier::F);
    auto payload = std::make_shared<ChainOfferPayload>();
    payload->currentTier = Tier::B;
    EventService::SavePayload(EventIds::ChainOffer, payload);
    EXPECT_EQ(ChainOfferService::GetPendingRewardTier(), Tier::B);
    Data().SetChainOfferTier(Tier::SS);
    Data().SetChainOfferUsingSegmentedStages(true);
    EXPECT_EQ(ChainOfferService::GetPendingRewardTier(), Tier::SS);

    // Clearing empties the player record but not the payload, so the answer drops back one level
    // to B.
    ChainOfferService::ClearPendingRewardTier();
    EXPECT_EQ(Data().ChainOfferTier(), std::nullopt);
    EXPECT_FALSE(Data().ChainOfferUsingSegmentedStages());
    EXPECT_EQ(ChainOfferService::GetPendingRewardTier(), Tier::B);
}

TEST_F(ChainOfferServiceTest, WithoutAClassicListShippedTheClassicChainHasNoStagesAndNoErrorIsLogged) {
    // The notice is logged once per process, so the flag is reset here to make the count below
    // independent of earlier tests, and again at the end for later ones.
    ChainOfferConfig::ResetMissingNoticeForTests();
    platform::ScopedLogCapture log;
    // Option 0 selects the classic list, which the two calls without an argument below then use.
    Data().SetChainOfferOption(0);
    EXPECT_EQ(ChainOfferService::GetConfig(0), nullptr);
    EXPECT_FALSE(ChainOfferService::HasStages());
    EXPECT_FALSE(ChainOfferService::ShowChainOffer());
    EXPECT_EQ(log->Count(platform::LogType::Error), 1) << "only the refused opening is an error";
    EXPECT_FALSE(log->Contains("could not be found in resource folder"));
    EXPECT_EQ(log->CountContaining("no ChainOfferConfig asset shipped"), 1) << "said once, not at every ask";
    // The endless chain of a started cycle is untouched by it.
    ChainOfferService::InitPayload();
    // InitPayload has moved the player from option 0 to 1, so the same question now reaches the
    // four-stage endless list.
    EXPECT_TRUE(ChainOfferService::HasStages());
    ChainOfferConfig::ResetMissingNoticeForTests();
}

}  // namespace
