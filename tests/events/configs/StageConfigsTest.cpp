/*
 * Loads the stage configs of the token collection, the Halloween event and the pass skins through
 * a real engine and checks the tables they serve. Some tests write small JSON assets into a
 * temporary resource folder, start the engine on it and call Init, which sorts the stages and
 * builds running thresholds; others read the shipped data to catch mistakes in the tables
 * themselves. Assets have to be in place before the config's Instance() is asked for, and Init has
 * to run before thresholds or lookups are read. The last test also ties the pass table to the
 * product catalogue, the popup templates and the rule that picks a skin by month.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/seasonal/TokenCollectionConfig.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "events/MasterPassPayload.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/engine/Templates.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

namespace {

// Gives each test its own data folder and resource folder, and leaves starting the engine to the
// test, because the assets must be written first.
class StageConfigsTest : public ::testing::Test {
  protected:
    // With `shippedResources` the resource folder option stays at its default; otherwise the
    // engine sees only what WriteAsset put into the temporary folder.
    void Start(bool shippedResources) {
        platform::EngineOptions options;
        options.dataDir = data.path();
        if (!shippedResources) options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // The name without extension becomes Configs/<name>.json. The stream is a temporary, so the
    // file is flushed and closed by the end of the statement, before any engine reads it.
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    test::TempDir data;
    test::TempDir resources;
    // Declared last and so destroyed first: the engine is gone before the temporary folders it
    // works in are removed.
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(StageConfigsTest, TheShippedAssetsLoadWithoutSetUpAndInitialise) {
    Start(true);
    // Capturing begins after the engine has started, so only what loading and Init log is counted.
    platform::ScopedLogCapture log;
    ASSERT_NE(TokenCollectionConfig::Instance(), nullptr);
    ASSERT_NE(HalloweenConfig::Instance(), nullptr);
    ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
    TokenCollectionConfig::Instance()->Init();
    HalloweenConfig::Instance()->Init();
    MasterPassConfigManagement::Instance()->Init();
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    // Both events ship stages: candies and keys have somewhere to go.
    EXPECT_GT(HalloweenConfig::Instance()->GetMaxStage(), 0);
    EXPECT_EQ(HalloweenConfig::Instance()->Thresholds().front(), 0) << "stage 0 needs no candy";
    EXPECT_GT(TokenCollectionConfig::Instance()->GetMaxStage(), 0);
}

// The stages are written out of order, one with a negative requirement, and a key type id is given
// twice, to check how Init and the lookups treat untidy data.
TEST_F(StageConfigsTest, TokenStagesAreServedInStageOrderWithRunningThresholds) {
    WriteAsset("TokenCollectionConfig", R"({
        "stages": [{"stage": 3, "tokenRequired": 4, "rewardPreview": {"chestType": 2, "rewards": [{"type": 0, "amount": 300}, {"type": 3, "amount": 1}]}},
                   {"stage": 1, "tokenRequired": 5, "rewardPreview": {"chestType": 0, "rewards": [{"type": 10, "amount": 15}]}},
                   {"stage": 2, "tokenRequired": -2}],
        "keyTypes": [{"id": 7, "icon": ["one", "two"]}, {"id": 7, "icon": ["later"]}]
    })");
    Start(false);
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    ASSERT_NE(config, nullptr);
    config->Init();
    // Sorted by stage the requirements are 5, -2, 4. The negative one adds nothing, so the sums
    // run 5, 5 + 0 = 5, 5 + 4 = 9.
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{5, 5, 9}));
    EXPECT_EQ(config->GetActiveStages().front().stage, 1);
    // Each stage keeps its own reward through the sort: one reward, nothing, or a chest.
    const auto& stages = config->GetActiveStages();
    // Stage 1 was second in the file and stage 3 first; finding their rewards at index 0 and 2
    // shows that whole entries are moved, not just the numbers.
    EXPECT_TRUE(stages[0].rewardPreview.Preview().IsSingle());
    EXPECT_EQ(stages[0].rewardPreview.rewards.front().type, Reward::Type::DoubleToken);
    EXPECT_TRUE(stages[1].rewardPreview.rewards.empty());
    EXPECT_EQ(stages[2].rewardPreview.chestType, ChestType::Level2);
    ASSERT_EQ(stages[2].rewardPreview.rewards.size(), 2u);
    EXPECT_EQ(stages[2].rewardPreview.rewards[0].amount, 300);
    EXPECT_EQ(config->GetMaxStage(), 3);
    EXPECT_EQ(config->GetKeyIcon(7, KeyIconType::Double), "two") << "the first key type with an id wins";
    // No key type has id 8, so the lookup answers with an empty name instead of failing.
    EXPECT_EQ(config->GetKeyIcon(8, KeyIconType::Single), "");
}

// Feeds the pass config a shuffled stage table and a repeated event id, and the Halloween config
// two stages in reverse order.
TEST_F(StageConfigsTest, PassSkinsGetSortedTablesAndOneEntryPerEventId) {
    WriteAsset("MasterPassConfigManagement", R"({"allData": [
        {"eventId": 2, "remoteConfigName": "summerpass_event", "monthlyBeginEvents": [7, 8],
         "config": {"maxCoinBank": 3000, "stages": [{"stage": 2, "tokenRequired": 10}, {"stage": 0, "tokenRequired": 0},
                                                  {"stage": 1, "tokenRequired": 4}]}},
        {"eventId": 2, "remoteConfigName": "duplicate"},
        {"eventId": 0, "remoteConfigName": "masterpass_event", "monthlyBeginEvent": 0}
    ]})");
    WriteAsset("HalloweenConfig",
               R"({"stages": [{"stage": 1, "tokenRequired": 6, "rewardPreview": {"rewards": [{"type": 8, "amount": 13}]}},
                              {"stage": 0, "tokenRequired": 0}]})");
    Start(false);
    platform::ScopedLogCapture log;
    MasterPassConfigManagement* passes = MasterPassConfigManagement::Instance();
    ASSERT_NE(passes, nullptr);
    passes->Init();

    const auto* summer = passes->FindData(2);
    ASSERT_NE(summer, nullptr);
    // The first entry with id 2 is kept; the later "duplicate" is dropped with the warning checked
    // below.
    EXPECT_EQ(summer->remoteConfigName, "summerpass_event");
    // Requirements by stage are 0, 4, 10, so the thresholds are 0, 0 + 4 = 4 and 4 + 10 = 14.
    EXPECT_EQ(summer->config.Thresholds(), (std::vector<int32_t>{0, 4, 14}));
    EXPECT_EQ(summer->config.MaxStage(), 2);
    EXPECT_EQ(summer->config.MaxBankCoin(), 3000);
    // Stages outside the table are clamped to its ends: -3 reads stage 0, which needs 0, and 9
    // reads stage 2, which needs 10.
    EXPECT_EQ(summer->config.GetTokenRequired(-3), 0);
    EXPECT_EQ(summer->config.GetTokenRequired(9), 10);
    // The asset gives no product id for this entry, so the field keeps its default.
    EXPECT_EQ(summer->premiumPassIAP, "puzzle.tanglory.mirthwind.puzzle.premiumpass");
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "event id 2 is configured twice"));
    // Id 0 is a valid event id, not a mark for "none"; id 3 has no entry in this asset and is
    // unsupported.
    EXPECT_TRUE(passes->IsSupportedEventId(0));
    EXPECT_FALSE(passes->IsSupportedEventId(3));

    HalloweenConfig* halloween = HalloweenConfig::Instance();
    ASSERT_NE(halloween, nullptr);
    halloween->Init();
    EXPECT_EQ(halloween->Thresholds(), (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(halloween->GetMaxStage(), 1);
    ASSERT_EQ(halloween->ActiveStages().back().rewardPreview.rewards.size(), 1u);
    EXPECT_EQ(halloween->ActiveStages().back().rewardPreview.rewards[0].type, Reward::Type::Avatar);
}

// The shipped pass table, checked as the pass reads it: one entry per skin 0..3, stages 0, 1, 2, ...
// in order with running thresholds, the two products on sale, rewards of kinds the pass grants, a
// stage-zero premium reward for the purchase, and templates for the unlock and success popups.
TEST_F(StageConfigsTest, TheShippedPassTableIsWholeForEverySkin) {
    // Only the pass table is copied into the temporary folder, so the test runs on the shipped
    // stages but with a remote table of its own.
    const std::filesystem::path shipped = std::filesystem::path(TANGLORY_RESOURCE_DIR);
    std::filesystem::create_directories(resources.path() / "Configs");
    std::filesystem::copy_file(shipped / "Configs" / "MasterPassConfigManagement.json",
                               resources.path() / "Configs" / "MasterPassConfigManagement.json");
    // Starts the engine with the three skin switches defaulting to true, which the month checks at
    // the end rely on.
    engine = test::EngineWithTable(data.path(), resources.path(), R"(
        {"VariableName": "masterpass_event", "Type": 1, "DefaultValue": "true"},
        {"VariableName": "summerpass_event", "Type": 1, "DefaultValue": "true"},
        {"VariableName": "halloweenpass_event", "Type": 1, "DefaultValue": "true"})");
    platform::ScopedLogCapture log;
    MasterPassConfigManagement* passes = MasterPassConfigManagement::Instance();
    ASSERT_NE(passes, nullptr);
    passes->Init();
    // A repeated event id logs a warning, so a clean log also means that no skin is configured
    // twice.
    EXPECT_EQ(log->Count(platform::LogType::Warning) + log->Count(platform::LogType::Error), 0);

    std::ifstream catalogue(shipped / "IAPProductCatalog.json");
    const std::string catalogueText((std::istreambuf_iterator<char>(catalogue)), std::istreambuf_iterator<char>());
    const platform::ProductCatalog products = platform::ProductCatalog::FromJson(catalogueText);
    // Templates::Has can only find paths that are registered, so the four popups register theirs
    // before the skins are checked.
    MasterPassPurchaseSuccessPopup::RegisterTemplates();
    MasterPassUnlockPopup::RegisterTemplates();
    MasterPassActivatePopup::RegisterTemplates();
    MasterPassTutorialPopup::RegisterTemplates();
    // What the stage claims, the end settlement and the purchase grant hand out.
    const std::vector<Reward::Type> known = {Reward::Type::Coins,   Reward::Type::HeartTime, Reward::Type::AddSlot,
                                             Reward::Type::Clean,   Reward::Type::MagicBox,  Reward::Type::HeartBonus,
                                             Reward::Type::Frame};
    for (int32_t skin = 0; skin <= 3; ++skin) {
        // Adds the skin number to each failure inside the loop, as the same checks run four times.
        SCOPED_TRACE(skin);
        const auto* data = passes->FindData(skin);
        ASSERT_NE(data, nullptr);
        const MasterPassConfig& config = data->config;
        // An assertion rather than an expectation, because stages[0] is read further down without
        // another size check.
        ASSERT_EQ(config.stages.size(), 31u) << "stages 0 to 30";
        EXPECT_EQ(config.MaxStage(), 30);
        EXPECT_GT(config.MaxBankCoin(), 0);
        int32_t total = 0;
        for (size_t i = 0; i < config.stages.size(); ++i) {
            const MasterStageEntry& entry = config.stages[i];
            EXPECT_EQ(entry.stage, static_cast<int32_t>(i)) << "ascending without gaps";
            // Stage 0 may be free but each later stage must cost at least one token, which makes
            // the thresholds strictly rising; two equal ones would complete two stages at once.
            EXPECT_GE(entry.tokenRequired, i == 0 ? 0 : 1) << i;
            total += entry.tokenRequired;
            // The running sum is rebuilt here by hand: the threshold of a stage is its own
            // requirement plus those of all stages before it.
            EXPECT_EQ(config.Thresholds()[i], total) << i;
            // Free and premium tracks follow the same rules: at least one reward on every stage,
            // given directly and not inside a chest.
            for (const StageRewardPreview* track : {&entry.freeRewardPreview, &entry.premiumRewardPreview}) {
                EXPECT_EQ(track->chestType, ChestType::None) << i;
                EXPECT_FALSE(track->rewards.empty()) << i;
                for (const Reward& reward : track->rewards) {
                    EXPECT_NE(std::find(known.begin(), known.end(), reward.type), known.end()) << i;
                    EXPECT_GT(reward.amount, 0) << i;
                    if (reward.type == Reward::Type::Frame) {
                        // A frame's amount is the frame's id, not a count, so a different number
                        // would hand out another frame.
                        EXPECT_EQ(reward.amount, 9) << "only the golden frame";
                    }
                }
            }
        }
        EXPECT_TRUE(products.Find(data->premiumPassIAP)) << data->premiumPassIAP;
        EXPECT_TRUE(products.Find(data->ultimatePassIAP)) << data->ultimatePassIAP;
        EXPECT_TRUE(platform::Templates::Has(data->successPopupPrefabPath)) << data->successPopupPrefabPath;
        EXPECT_TRUE(platform::Templates::Has(data->startSessionPopupPrefabPath)) << data->startSessionPopupPrefabPath;
        EXPECT_TRUE(platform::Templates::Has(data->activePassPopupPrefabPath)) << data->activePassPopupPrefabPath;
        EXPECT_TRUE(platform::Templates::Has(data->tutorialPopupPrefabPath)) << data->tutorialPopupPrefabPath;
        // The payload carries nothing but the event id, which is enough to find the skin's entry
        // and its stage zero premium rewards.
        MasterPassPayload pass;
        pass.eventId = skin;
        const auto stageZero = MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(&pass);
        EXPECT_EQ(stageZero.Rewards, config.stages[0].premiumRewardPreview.rewards);
        EXPECT_FALSE(stageZero.UsesCardAlbumRewards);
    }

    // The month rule over the shipped entries, every switch on: Halloween takes October, Summer
    // July and August, Festive December, the main pass every other month.
    using platform::DateTime;
    // Covers each month that has a skin of its own, plus March and January as samples of the
    // months left to skin 0.
    const struct {
        int month;
        int32_t skin;
    } months[] = {{10, 3}, {7, 2}, {8, 2}, {12, 1}, {3, 0}, {1, 0}};
    for (const auto& m : months) {
        // Each event window runs from the first of the month to the first of the next, in local
        // time.
        const DateTime start(2026, m.month, 1, platform::DateTimeKind::Local);
        EXPECT_EQ(passes->GetEventIdByDateTime(start, start.AddMonths(1)), m.skin) << m.month;
    }
    // The stored 0 overrides the default of true for this one switch, so the Halloween entry still
    // claims October in the table but may no longer be chosen.
    engine->Store()->SetInt("halloweenpass_event", 0);
    const DateTime october(2026, 10, 1, platform::DateTimeKind::Local);
    EXPECT_EQ(passes->GetEventIdByDateTime(october, october.AddMonths(1)), 0) << "October falls to the main pass";
}

}  // namespace
