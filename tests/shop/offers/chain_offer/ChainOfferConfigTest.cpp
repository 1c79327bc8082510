/*
 * Checks which list of chain-offer stages is in force and which stage of it a running number
 * stands for. The fixture fills one config with four lists whose ids lie in separate ranges, so
 * the first id of a result tells which list was chosen. The choice depends on the season
 * conditions, on the stored payload or the player record for segmentation, and on the tier.
 * Numbers past the end of a list are then mapped back into its looping tail. The last test reads a
 * config from a JSON asset instead.
 */
#include "shop/offers/chain_offer/ChainOfferConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Tier = UserSegmentTier;

// Ids run upward from firstId, so in a list starting at 100 the stage at index 4 has id 104. A
// count of 0 gives an empty list.
std::vector<ChainOfferStage> MakeStages(int count, int firstId) {
    std::vector<ChainOfferStage> stages;
    for (int i = 0; i < count; ++i) {
        ChainOfferStage stage;
        stage.Id = firstId + i;
        stages.push_back(stage);
    }
    return stages;
}

// Holds a config object created directly, not read from an asset, so tests can change its lists
// and conditions freely. Payload, record and option live outside it and are reset with the engine.
class ChainOfferConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The option defaults to "0", which leaves segmentation off while there is no payload. The
        // test that needs it on stores 2 in the device store.
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "chain_offer_option", "Type": 0, "DefaultValue": "0"})");
        GameData::Load();
        config = platform::ScriptableObject::CreateInstance<ChainOfferConfig>();
        // The lists also differ in length (6 normal, 4 album, 3 low, 5 high), so GetMaxStage tells
        // them apart too. Tier SS belongs to neither segmentation, which gives the tests a tier
        // without a match.
        config->Stages = MakeStages(6, 100);
        config->StagesWhenStartCardAlbum = MakeStages(4, 200);
        config->ChainOfferSegmentations = {
            {"low", {Tier::F, Tier::D, Tier::C}, MakeStages(3, 300)},
            {"high", {Tier::B, Tier::A, Tier::S}, MakeStages(5, 400)},
        };
        // The probe reads the field at each call, so a test starts or ends the season just by
        // setting seasonRuns.
        config->SetCardCollectionProbe([this] { return seasonRuns; });
    }
    void TearDown() override {
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        engine.reset();
    }

    // The card-collection conditions all hold.
    void StartSeason() {
        // Sets all four switches each time, so calling it again repairs whichever one a test has
        // turned off. It does not refill the album list.
        config->cardConfig = "Configs/CardConfigSO";
        GameData::Instance()->SetIsShowTutDone(true);
        GameData::Instance()->SetIsClaimFreeStartSeason(true);
        seasonRuns = true;
    }
    // Replaces the stored payload with a fresh one that carries just these two values, so any
    // progress in an earlier payload is gone.
    void SavePayload(bool segmented, Tier tier) {
        auto payload = std::make_shared<ChainOfferPayload>();
        payload->isUsingSegmentedStages = segmented;
        payload->currentTier = tier;
        EventService::SavePayload(EventIds::ChainOffer, payload);
    }
    // The first id of the tierless active list: which list is in force.
    int ActiveFirstId() const {
        // Gives -1 both for a missing list and for an empty one, a value none of the fixture's ids
        // can have.
        const auto* active = config->GetActiveStages();
        return active && !active->empty() ? active->front().Id : -1;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    ChainOfferConfig* config = nullptr;
    bool seasonRuns = false;
};

// Numbers inside the list map to themselves. Beyond it the index is start + (number - start) %
// (count - start), with the start clamped to the list: for 6 stages and start 3, number 7 gives 3
// + 4 % 3 = 4. A start of 9 is clamped to 5, so the last stage repeats, and -2 is clamped to 0, so
// the whole list repeats. The largest int checks that the arithmetic does not overflow.
TEST_F(ChainOfferConfigTest, StageNumbersLoopFromTheClampedLoopStart) {
    struct Case {
        int stages;
        int loopStart;
        int number;
        int index;
    };
    const std::vector<Case> cases = {
        {6, 3, 0, 0},   {6, 3, 5, 5},  {6, 3, 6, 3},  {6, 3, 7, 4}, {6, 3, 8, 5},
        {6, 3, 9, 3},   {6, 3, -1, -1}, {6, 9, 5, 5},  {6, 9, 6, 5}, {6, 9, 1000, 5},
        {6, -2, 6, 0},  {6, -2, 8, 2}, {1, 3, 1, 0},  {1, 3, 77, 0}, {0, 3, 0, -1},
        {6, 3, 2147483647, 3 + (2147483647 - 3) % 3},
    };
    for (const Case& c : cases) {
        // Ids start at 0 here, so a stage's id equals its index and the resolved stage can be
        // checked against the expected index directly.
        const auto list = MakeStages(c.stages, 0);
        config->LoopStart = c.loopStart;
        EXPECT_EQ(config->ResolveStageIndex(&list, c.number), c.index)
            << c.stages << " stages, loop start " << c.loopStart << ", number " << c.number;
        const ChainOfferStage* stage = config->ResolveStage(&list, c.number);
        // An index of -1, from a negative number or an empty list, goes with a null stage, so
        // callers must test the pointer.
        if (c.index < 0) {
            EXPECT_EQ(stage, nullptr);
        } else {
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->Id, c.index);
        }
    }
    EXPECT_EQ(config->ResolveStageIndex(nullptr, 0), -1);
}

TEST_F(ChainOfferConfigTest, OutsideTheSeasonTheNormalListIsMappedWithTheLoop) {
    EXPECT_EQ(config->GetMaxStage(), 6);
    // The test sets no loop start, so this also fixes the default at 3: with 6 stages, number 7
    // maps to 3 + (7 - 3) % 3 = 4, the stage with id 104.
    EXPECT_EQ(config->GetTrueStageIndex(7), 4);
    ASSERT_NE(config->GetStage(7), nullptr);
    EXPECT_EQ(config->GetStage(7)->Id, 104);
    EXPECT_EQ(config->GetStage(-1), nullptr);
}

// The album list replaces the normal one only while all the conditions hold. Losing any single one
// falls back to the normal list with first id 100.
TEST_F(ChainOfferConfigTest, TheActiveListNeedsEveryCardCollectionConditionAndANonEmptyAlbumList) {
    StartSeason();
    EXPECT_TRUE(config->IsUsingAdjustedStages());
    EXPECT_EQ(ActiveFirstId(), 200);
    EXPECT_EQ(config->GetMaxStage(), 4);

    // Each condition alone switches the album list off again.
    struct Case {
        const char* name;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"no card configuration", [this] { config->cardConfig.clear(); }},
        {"tutorial not done", [] { GameData::Instance()->SetIsShowTutDone(false); }},
        {"free season start not claimed", [] { GameData::Instance()->SetIsClaimFreeStartSeason(false); }},
        {"card collection off", [this] { seasonRuns = false; }},
        {"empty album list", [this] { config->StagesWhenStartCardAlbum.clear(); }},
    };
    for (const Case& c : cases) {
        // Everything is restored before each undo, so just one condition is missing per round. The
        // album list needs its own line because StartSeason leaves it alone and the last case
        // empties it.
        StartSeason();
        config->StagesWhenStartCardAlbum = MakeStages(4, 200);
        c.undo();
        EXPECT_FALSE(config->IsUsingAdjustedStages()) << c.name;
        EXPECT_EQ(ActiveFirstId(), 100) << c.name;
    }
}

// With the season running, the payload's flag chooses between the album list and the
// segmentations, and its tier then picks the segmentation.
TEST_F(ChainOfferConfigTest, ACycleUsesItsPayloadTierAndSegmentationFlag) {
    StartSeason();
    struct Case {
        bool segmented;
        Tier tier;
        int firstId;
    };
    const std::vector<Case> cases = {
        {false, Tier::S, 200},  // not segmented: the album list whatever the tier
        {true, Tier::D, 300},   // first segmentation holding D
        {true, Tier::A, 400},
        {true, Tier::SS, 100},  // no segmentation holds SS: the normal list, even in the season
    };
    for (const Case& c : cases) {
        SavePayload(c.segmented, c.tier);
        EXPECT_EQ(ActiveFirstId(), c.firstId) << static_cast<int>(c.tier) << " segmented " << c.segmented;
    }

    // The stored flag decides, not today's option; without a payload the option does.
    EventService::ResetPayload(EventIds::ChainOffer);
    // With the payload gone the stored option is the only source, and 2 switches segmentation on.
    // Saving a payload with the flag off then overrides it, so a running cycle keeps the mode it
    // began with.
    engine->Store()->SetInt(ChainOfferConfig::CHAIN_OFFER_OPTION_CONFIG, 2);
    EXPECT_TRUE(ChainOfferConfig::IsUsingSegmentedStages());
    SavePayload(false, Tier::D);
    EXPECT_FALSE(ChainOfferConfig::IsUsingSegmentedStages());
    EXPECT_EQ(ActiveFirstId(), 200);
}

// The lists asked for with a tier take the segmentation flag from the player record, so a stage
// that was already sold can still be resolved after its payload has gone or changed.
TEST_F(ChainOfferConfigTest, TheTieredListFollowsThePlayerRecordNotThePayload) {
    StartSeason();
    // The cycle that sold the stage was segmented; its payload is gone or says otherwise.
    GameData::Instance()->SetChainOfferUsingSegmentedStages(true);
    for (bool withPayload : {false, true}) {
        if (withPayload) SavePayload(false, Tier::F);
        const auto stages = config->GetStages(Tier::B);
        ASSERT_FALSE(stages.empty());
        EXPECT_EQ(stages.front().Id, 400) << "payload " << withPayload;
        // The high list has 5 stages, so with the loop start at 3 number 6 maps to 3 + (6 - 3) % 2
        // = 4.
        EXPECT_EQ(config->GetTrueStageIndex(6, Tier::B), 4) << "payload " << withPayload;
    }
    GameData::Instance()->SetChainOfferUsingSegmentedStages(false);
    // With the record's flag off the tier no longer matters, and both tiers get the album list
    // while the season runs.
    EXPECT_EQ(config->GetStages(Tier::B).front().Id, 200);
    EXPECT_EQ(config->GetStages(Tier::SS).front().Id, 200);

    // Out of the season the normal list; with nothing configured an empty list, never none.
    seasonRuns = false;
    EXPECT_EQ(config->GetStages(Tier::B).front().Id, 100);
    config->Stages.clear();
    // With nothing configured the result is an empty list with a maximum of 0. Code that takes the
    // first stage has to check for that.
    EXPECT_TRUE(config->GetStages(Tier::B).empty());
    EXPECT_TRUE(config->GetStages().empty());
    EXPECT_EQ(config->GetMaxStage(), 0);
    EXPECT_EQ(config->GetStage(0), nullptr);
}

TEST_F(ChainOfferConfigTest, TheCurrentStageComesFromThePayloadWhichIsCreatedWhenMissing) {
    // Looking a payload up creates none, whereas asking for the current stage does. The new
    // payload starts at stage 0, so an offset of 1 gives id 101.
    EXPECT_EQ(ChainOfferService::FindPayLoad(), nullptr);
    ASSERT_NE(config->GetCurrentStage(1), nullptr);
    EXPECT_EQ(config->GetCurrentStage(1)->Id, 101);
    ASSERT_NE(ChainOfferService::FindPayLoad(), nullptr);

    // GetPayLoad hands out the stored payload itself, so this write is seen by the calls below.
    // Stage 7 plus offset 1 is 8, which loops to 3 + (8 - 3) % 3 = 5 and so to id 105.
    ChainOfferService::GetPayLoad()->currentStage = 7;
    EXPECT_EQ(ChainOfferConfig::GetCurrentStageIndex(1), 8);
    EXPECT_EQ(config->GetCurrentStage(1)->Id, 105);
    // Adding the offset stops at the largest int. Wrapping to a negative number would give no
    // stage at all.
    ChainOfferService::GetPayLoad()->currentStage = 2147483647;
    EXPECT_EQ(ChainOfferConfig::GetCurrentStageIndex(5), 2147483647);
}

TEST_F(ChainOfferConfigTest, TheAssetIsReadWithStagesTiersAndRewards) {
    auto file = resources.path() / "Configs" / "ChainOfferConfig.json";
    // The folder has to be made first, since ofstream creates none, and the file must be in place
    // before Instance() is asked for the asset.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"cardConfig": "Configs/CardConfigSO", "LoopStart": 1,
        "Stages": [{"Id": 1, "ChainOfferType": 0, "RewardInfo": [{"chestType": 0, "rewards": [{"type": 0, "amount": 50}]}]},
                   {"Id": 2, "ChainOfferType": 1, "IAPProductId": "chain_a", "IAPProductId2": "chain_b",
                    "RewardInfo": [{"chestType": 2, "rewards": []}]}],
        "ChainOfferSegmentations": [{"segmentName": "whales", "tiersGroup": [5, 6], "stages": [{"Id": 9}]}]})";
    ChainOfferConfig* loaded = ChainOfferConfig::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->LoopStart, 1);
    EXPECT_EQ(loaded->cardConfig, "Configs/CardConfigSO");
    ASSERT_EQ(loaded->Stages.size(), 2u);
    const ChainOfferStage& paid = loaded->Stages[1];
    // Enums are stored as numbers in the asset: offer type 1 is read as IAP, chest type 2 as
    // Level2 and reward type 0 as Coins. Reordering those enums would change the meaning of
    // existing files.
    EXPECT_EQ(paid.ChainOfferType, ChainOfferType::IAP);
    EXPECT_EQ(paid.IAPProductId, "chain_a");
    EXPECT_EQ(paid.IAPProductId2, "chain_b");
    ASSERT_EQ(paid.RewardInfo.size(), 1u);
    EXPECT_EQ(paid.RewardInfo[0].chestType, ChestType::Level2);
    // The reward list is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(loaded->Stages[0].RewardInfo[0].rewards.has_value());
    EXPECT_EQ(loaded->Stages[0].RewardInfo[0].rewards->at(0), Reward(Reward::Type::Coins, 50));
    // SS is found through the tiersGroup numbers in the file, in contrast to the fixture's lists,
    // where no group holds it. A null segmentation list gives null and is not an error.
    const auto* whales = ChainOfferConfig::ResolveSegmentedStages(&loaded->ChainOfferSegmentations, Tier::SS);
    ASSERT_NE(whales, nullptr);
    EXPECT_EQ(whales->front().Id, 9);
    EXPECT_EQ(ChainOfferConfig::ResolveSegmentedStages(nullptr, Tier::SS), nullptr);
}

}  // namespace
