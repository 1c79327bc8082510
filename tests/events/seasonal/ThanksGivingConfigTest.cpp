// The Thanksgiving configuration: the asset read with its mission table (missions one object per
// stage, broken entries mended with an error), the effective stage and final reward between the
// base and the card-album sets, and the missions' localized texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/EventService.h"
#include "events/seasonal/ThanksGivingConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "player_data/cloud/EventIds.h"
#include "support/TempDir.h"

namespace {

Reward Coins(int32_t amount) {
    Reward reward;
    reward.type = Reward::Type::Coins;
    reward.amount = amount;
    return reward;
}

// The reward list of a preview is optional. Assigning a vector makes it present even when that
// vector is empty, which is a different state from a list that was reset.
RewardPreview PreviewOf(std::vector<Reward> rewards) {
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    return preview;
}

// The coins of a preview's first reward: base rewards pay 100 + stage, card-album ones 200 + stage.
int32_t CoinsOf(const RewardPreview& preview) {
    // A preview without a first reward gives -1, an amount no helper here pays, so the comparison
    // fails instead of reading through null.
    return preview.Primary() ? preview.Primary()->amount : -1;
}

// Four stages of one mission each; a card-album list of `cardAlbumCount` entries.
std::unique_ptr<ThanksGivingConfig> HandMade(size_t cardAlbumCount = 4) {
    auto config = std::make_unique<ThanksGivingConfig>();
    for (int32_t i = 0; i < 4; ++i) {
        ThanksGivingStage stage;
        stage.Id = i;
        auto mission = std::make_shared<ThanksGivingMission>();
        mission->missionId = "m" + std::to_string(i);
        mission->missionType = MissionType::UseBooster;
        // The targets are 5, 10, 15 and 20 for stages 0 to 3.
        mission->targetAmount = 5 * (i + 1);
        stage.GameMission.push_back(mission);
        stage.reward = PreviewOf({Coins(100 + i)});
        config->stages.push_back(stage);
    }
    // A count below four leaves the last stages without a card-album entry: 2 gives entries paying
    // 200 and 201, and nothing for stages 2 and 3.
    for (size_t i = 0; i < cardAlbumCount; ++i) {
        ThanksGivingStage stage;
        stage.Id = static_cast<int32_t>(i);
        stage.reward = PreviewOf({Coins(200 + static_cast<int32_t>(i))});
        config->stagesWhenStartCardAlbum.push_back(stage);
    }
    // The final prizes lie far from the stage amounts, so a mix-up of stage and final reward shows
    // in the number itself.
    config->finalReward = PreviewOf({Coins(1000)});
    config->finalRewardWhenStartCardAlbum = PreviewOf({Coins(2000)});
    return config;
}

// A payload whose edition switched to the card-album rewards at atStage. The flag and the stage
// are set together; a default payload stands for an edition that has not switched.
ThanksGivingPayload Latched(int32_t atStage) {
    ThanksGivingPayload payload;
    payload.isChangeByCardSeason = true;
    payload.cardAlbumLatchStage = atStage;
    return payload;
}

// GetStage pays from the card-album list when three things hold: the payload is latched, the stage
// is at or past the latch stage, and the feature is active. Latched at 2, stages 0 and 1 keep 100
// and 101 while stages 2 and 3 pay 202 and 203.
TEST(ThanksGivingConfigStageTest, CardAlbumRewardsFromTheLatchStageOnWhileTheFeatureIsActive) {
    const auto config = HandMade();
    const ThanksGivingPayload latchedAtTwo = Latched(2);
    const ThanksGivingPayload unlatched;
    struct Case {
        const char* name;
        const ThanksGivingPayload* payload;
        bool feature;
        std::vector<int32_t> coins;  // per stage 0..3
    };
    // The first row meets every condition; each later row takes one away and must give the base
    // amounts for all four stages.
    const Case cases[] = {
        {"latched at 2, feature on", &latchedAtTwo, true, {100, 101, 202, 203}},
        {"latched at 2, feature turned off later", &latchedAtTwo, false, {100, 101, 102, 103}},
        {"feature on, never latched", &unlatched, true, {100, 101, 102, 103}},
        {"no payload", nullptr, true, {100, 101, 102, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t stage = 0; stage < 4; ++stage) {
            const auto effective = config->GetStage(c.payload, stage, c.feature);
            // The result is an optional, so the case stops here rather than read an empty one
            // below.
            ASSERT_TRUE(effective.has_value());
            EXPECT_EQ(effective->Id, stage);
            EXPECT_EQ(CoinsOf(effective->reward), c.coins[static_cast<size_t>(stage)]) << "stage " << stage;
        }
    }
}

// The latch at stage 0 lets every stage ask for a card-album reward, so what decides here is the
// entry alone. Stage 0 has one and pays 200, stage 1 has an entry with an empty list and pays 101,
// and stages 2 and 3 lie past the list and pay 102 and 103.
TEST(ThanksGivingConfigStageTest, MissingOrEmptyCardAlbumEntriesFallBackToTheBaseReward) {
    auto config = HandMade(/*cardAlbumCount=*/2);
    // Empties the list but leaves it present. The final reward test below covers the other form, a
    // list that is absent.
    config->stagesWhenStartCardAlbum[1].reward.rewards->clear();
    const ThanksGivingPayload latched = Latched(0);
    const std::vector<int32_t> expected{200, 101, 102, 103};
    for (int32_t stage = 0; stage < 4; ++stage)
        EXPECT_EQ(CoinsOf(config->GetStage(&latched, stage, true)->reward), expected[static_cast<size_t>(stage)])
            << "stage " << stage;
    EXPECT_TRUE(config->HasCardAlbumRewardForStage(0));
    EXPECT_FALSE(config->HasCardAlbumRewardForStage(1)) << "an entry without rewards";
    EXPECT_FALSE(config->HasCardAlbumRewardForStage(2)) << "past the end of the list";
    // A negative stage has to be turned down before it is used as an index.
    EXPECT_FALSE(config->HasCardAlbumRewardForStage(-1));
}

// Stage 7 of four becomes the last one, 3, and -2 becomes 0. With no stages there is nothing to
// clamp to, so the caller gets an empty optional and has to check for it.
TEST(ThanksGivingConfigStageTest, IndexesAreClampedAndNoStagesGiveNone) {
    const auto config = HandMade();
    EXPECT_EQ(config->GetStage(nullptr, 7, false)->Id, 3);
    EXPECT_EQ(config->GetStage(nullptr, -2, false)->Id, 0);
    ThanksGivingConfig empty;
    EXPECT_FALSE(empty.GetStage(nullptr, 0, false).has_value());
}

// GetStage returns a stage by value, with its own reward list, but the missions inside are shared
// pointers to the configured objects. Callers may change the reward freely, and can still use a
// mission's address to find the stage it came from.
TEST(ThanksGivingConfigStageTest, StagesAreFreshCopiesSharingTheMissions) {
    const auto config = HandMade();
    const ThanksGivingPayload latched = Latched(0);
    auto effective = config->GetStage(&latched, 1, true);
    ASSERT_EQ(effective->GameMission.size(), 1u);
    const ThanksGivingMission* mission = effective->GameMission.front().get();
    EXPECT_EQ(mission, config->stages[1].GameMission.front().get());
    // The result points into config->stages, so it holds only as long as that vector is not
    // resized or replaced.
    EXPECT_EQ(config->GetStageFromMission(mission), &config->stages[1]);
    // Changing the returned reward leaves the configured one alone.
    effective->reward.rewards->front().amount = 1;
    // Had the copy shared its list with the configuration, the write above would make this amount
    // and the next one 1.
    EXPECT_EQ(CoinsOf(config->stagesWhenStartCardAlbum[1].reward), 201);
    EXPECT_EQ(CoinsOf(config->GetStage(&latched, 1, true)->reward), 201);
    // A mission of the same contents is another mission.
    const ThanksGivingMission lookalike = *mission;
    // The search goes by address, not by missionId or target, so a copied mission finds no stage.
    // Code that wants the stage must keep the pointer it got from the configuration.
    EXPECT_EQ(config->GetStageFromMission(&lookalike), nullptr);
    EXPECT_EQ(config->GetStageFromMission(nullptr), nullptr);
}

// The card-album prize of 2000 needs a latched payload, an active feature, an unclaimed final
// reward and a configured prize. Each step below takes one of these away and expects 1000. The
// latch stage, here 3, plays no part in the numbers.
TEST(ThanksGivingConfigStageTest, FinalRewardSwitchesOnlyForALatchedUnclaimedEditionWithACardAlbumPrize) {
    auto config = HandMade();
    ThanksGivingPayload latched = Latched(3);
    EXPECT_EQ(CoinsOf(config->GetFinalReward(&latched, true)), 2000);
    EXPECT_EQ(CoinsOf(config->GetFinalReward(&latched, false)), 1000);
    EXPECT_EQ(CoinsOf(config->GetFinalReward(nullptr, true)), 1000);
    latched.claimedFinalReward = true;
    EXPECT_EQ(CoinsOf(config->GetFinalReward(&latched, true)), 1000) << "after the claim it shows the base prize";
    latched.claimedFinalReward = false;
    // Here the list is absent rather than empty, and it must count as no prize in the same way.
    config->finalRewardWhenStartCardAlbum.rewards.reset();
    EXPECT_FALSE(config->HasCardAlbumFinalReward());
    EXPECT_EQ(CoinsOf(config->GetFinalReward(&latched, true)), 1000);
}

TEST(ThanksGivingMissionTest, EachKindHasItsTermsAndTheDescriptionCarriesTheTarget) {
    test::TempDir folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before LoadFrom reads it. The file holds description terms only, so the titles expected
    // below are the bare keys.
    std::ofstream(folder.path() / "English.json")
        << R"({"terms":{"THANKSGIVING_MISSION_22":"Use {[PARAM_0]} boosters","THANKSGIVING_MISSION_42":"Collect {[PARAM_0]} coins"}})";
    platform::LocalizationManager manager;
    ASSERT_EQ(manager.LoadFrom(folder.path()), 1u);
    // The global instance now points at a local object, so it must be cleared before this function
    // ends. Only EXPECT checks follow, and as they do not return early, the reset at the end is
    // reached.
    platform::LocalizationManager::SetInstance(&manager);

    struct Case {
        MissionType type;
        const char* title;
    };
    // The first digit of a key is the mission kind plus one and the second is 1 for a title and 2
    // for a description: CollectCoins is 3, so its keys are 41 and 42. A value outside the known
    // kinds gives an empty text, not a key made up from the number.
    const Case cases[] = {
        {MissionType::TokenSteps, "THANKSGIVING_MISSION_11"},
        {MissionType::UseBooster, "THANKSGIVING_MISSION_21"},
        {MissionType::WinHardLevels, "THANKSGIVING_MISSION_31"},
        {MissionType::CollectCoins, "THANKSGIVING_MISSION_41"},
        {MissionType::WinLevelsFirstTry, "THANKSGIVING_MISSION_51"},
        {static_cast<MissionType>(7), ""},
    };
    for (const Case& c : cases) {
        ThanksGivingMission mission;
        mission.missionType = c.type;
        EXPECT_EQ(mission.GetMissionTitle(), c.title) << static_cast<int>(c.type);
    }
    ThanksGivingMission boosters;
    boosters.missionType = MissionType::UseBooster;
    boosters.targetAmount = 20;
    EXPECT_EQ(boosters.GetDescription(), "Use 20 boosters");
    ThanksGivingMission coins;
    coins.missionType = MissionType::CollectCoins;
    coins.targetAmount = 1500;
    EXPECT_EQ(coins.GetDescription(), "Collect 1500 coins");
    ThanksGivingMission unknown;
    // Together with the 7 above, this checks a value on either side of the known kinds.
    unknown.missionType = static_cast<MissionType>(-1);
    EXPECT_EQ(unknown.GetDescription(), "");

    platform::LocalizationManager::SetInstance(nullptr);
}

// The asset as the game loads it, from a resource folder of the test's own.
class ThanksGivingConfigAssetTest : public ::testing::Test {
  protected:
    // Call this before the first Instance(): the asset has to be on disk and the engine has to
    // know the resource folder by the time the configuration is loaded.
    void Start(const std::string& assetText) {
        const auto file = resources.path() / "Configs" / "ThanksGivingConfig.json";
        // Opening an output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << assetText;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        // The probe is static and would otherwise still answer true in the next test.
        ThanksGivingConfig::cardCollectionFeatureProbe = nullptr;
        // The engine goes before the two temporary folders, which are destroyed later with the
        // fixture's members.
        engine.reset();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ThanksGivingConfigAssetTest, StagesShareTheirMissionsFromTheTableAndBrokenEntriesAreMended) {
    Start(R"({
        "missions": [
            {"missionId": "coins", "missionType": 3, "targetAmount": 200},
            {"missionId": "boost", "missionType": 1, "targetAmount": 5},
            {"missionId": "boost2", "missionType": 1, "targetAmount": 9},
            {"missionId": "odd", "missionType": 9, "targetAmount": 1},
            {"missionId": "hard", "missionType": 2, "targetAmount": 3},
            {"missionId": "coins", "missionType": 4, "targetAmount": 1}
        ],
        "stages": [
            {"Id": 0, "GameMission": ["coins", "boost", "boost2", "odd", "missing"],
             "reward": {"chestType": 0, "rewards": [{"type": 0, "amount": 100}]}},
            {"Id": 5, "GameMission": ["hard", "coins"]}
        ],
        "finalReward": {"chestType": 5, "rewards": [{"type": 8, "amount": 15}]}
    })");
    // Opened before the first Instance() call, so the errors logged while the asset is read end up
    // in this capture.
    platform::ScopedLogCapture log;
    ThanksGivingConfig* config = ThanksGivingConfig::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->StageCount(), 2);

    // Stage 0 keeps one mission of each kind it names and knows: "boost2" repeats a kind, "odd"
    // has no counter, "missing" is not in the table.
    const auto& first = config->stages[0].GameMission;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->missionId, "coins");
    // The id "coins" appears in the table with type 3 and again with type 4; the first row is
    // kept.
    EXPECT_EQ(first[0]->missionType, MissionType::CollectCoins) << "the first definition of an id wins";
    EXPECT_EQ(first[1]->missionId, "boost");
    // Stage 1 takes its position as Id and may not share stage 0's mission.
    const ThanksGivingStage& second = config->stages[1];
    EXPECT_EQ(second.Id, 1);
    ASSERT_EQ(second.GameMission.size(), 1u);
    EXPECT_EQ(second.GameMission[0]->missionId, "hard");
    EXPECT_TRUE(second.reward.rewards.has_value() && second.reward.rewards->empty()) << "no reward: an empty list";
    // One text for each broken entry, in this order: the repeated "coins" row, type 9 of "odd",
    // "boost2" beside "boost", the id "missing", the second stage's Id, and "coins" named by both
    // stages.
    for (const char* fault : {"defined twice", "unknown missionType 9", "second mission of one kind",
                              "unknown mission 'missing'", "has the Id 5", "more than one stage"})
        EXPECT_TRUE(log->Contains(platform::LogType::Error, fault)) << fault;

    // What GetStage builds holds the very missions of the table.
    const auto effective = config->GetStage(nullptr, 0, false);
    EXPECT_EQ(effective->GameMission[1].get(), first[1].get());
    EXPECT_EQ(config->GetStageFromMission(first[1].get()), &config->stages[0]);
    EXPECT_EQ(config->GetFinalReward(nullptr, false).chestType, ChestType::Level5);
}

// The forms without a payload argument look up the saved edition and ask for the feature
// themselves. The test changes one of these sources at a time and repeats the same calls.
TEST_F(ThanksGivingConfigAssetTest, TheShortFormsReadTheSavedEditionAndAskTheCardCollection) {
    Start(R"({
        "cardConfig": "Configs/CardConfigSO",
        "missions": [{"missionId": "coins", "missionType": 3, "targetAmount": 200}],
        "stages": [{"Id": 0, "GameMission": ["coins"], "reward": {"rewards": [{"type": 0, "amount": 100}]}}],
        "stagesWhenStartCardAlbum": [{"Id": 0, "reward": {"rewards": [{"type": 0, "amount": 200}]}}],
        "finalReward": {"rewards": [{"type": 0, "amount": 1000}]},
        "finalRewardWhenStartCardAlbum": {"rewards": [{"type": 0, "amount": 2000}]}
    })");
    ThanksGivingConfig* config = ThanksGivingConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->cardConfigAsset, "Configs/CardConfigSO");
    // An unset probe counts as a feature that is off, so the base rewards are the default.
    EXPECT_FALSE(config->IsCardCollectionFeatureActive()) << "nobody has answered for the card collection";
    ThanksGivingConfig::cardCollectionFeatureProbe = [] { return true; };
    EXPECT_TRUE(config->IsCardCollectionFeatureActive());

    // The feature is already on at this point, so the missing latch alone keeps the base amount.
    EXPECT_EQ(CoinsOf(config->GetStage(0)->reward), 100) << "no saved edition: not latched";
    EXPECT_EQ(CoinsOf(config->GetFinalReward()), 1000);
    EXPECT_EQ(EventService::FindPayload<ThanksGivingPayload>(EventIds::ThanksGiving), nullptr)
        << "a look-up makes no record";
    // Saving a payload latched at stage 0 is the only change, and the same two calls now pay 200
    // and 2000.
    EventService::SavePayload(EventIds::ThanksGiving, std::make_shared<ThanksGivingPayload>(Latched(0)));
    EXPECT_EQ(CoinsOf(config->GetStage(0)->reward), 200);
    EXPECT_EQ(CoinsOf(config->GetFinalReward()), 2000);

    // An asset naming no card model never uses the card-album set.
    config->cardConfigAsset.clear();
    EXPECT_FALSE(config->IsCardCollectionFeatureActive());
    EXPECT_EQ(CoinsOf(config->GetStage(0)->reward), 100);
}

}  // namespace
