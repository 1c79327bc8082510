// The purchase bonus's configuration: set tables and the purchase lookup order, tier tables of a
// strategy, a stage's rewards, and the shipped asset against the store catalogues.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/store/ProductCatalog.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "support/TempDir.h"

namespace {

// Builds a strategy with a single tier 1 stage whose product id carries both arguments:
// Strategy(2, 9) sells "p2_9". The marker tells apart strategies that share a set number, which is
// how the tests see which table, or which duplicate, a lookup took.
PurchaseBonusStrategy Strategy(int set, int marker = 0) {
    PurchaseBonusStrategy strategy;
    strategy.set = set;
    PurchaseBonusRewardStage stage;
    stage.set = set;
    stage.tier = 1;
    stage.productId = "p" + std::to_string(set) + "_" + std::to_string(marker);
    strategy.rewardStages = std::vector<PurchaseBonusRewardStage>{stage};
    return strategy;
}

// Turns a lookup order into comparable text. Each strategy must have at least one reward stage, as
// the ones from Strategy() do, because the first is read without a check.
std::vector<std::string> Products(const std::vector<PurchaseBonusStrategy*>& list) {
    std::vector<std::string> products;
    for (const PurchaseBonusStrategy* s : list) products.push_back(s->rewardStages->front().productId);
    return products;
}

// Holds a configuration built in memory, an engine over the real resource directory and a log
// capture. Most of the table tests fill the configuration by hand, while the asset test loads the
// shipped one through the same engine.
class PurchaseBonusConfigsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (configs) platform::Object::DestroyImmediate(configs);
        // Saved payloads live outside the fixture; forgetting them keeps one test's card-album
        // flag from choosing the table in the next.
        EventPayloadStorage::ForgetAll();
    }
    // Saves a payload with the given card-album flag, which is what the configuration reads when
    // it chooses its current table.
    void CardAlbumSession(bool on) {
        auto payload = std::make_shared<PurchaseBonusPayload>(1, on);
        PurchaseBonusService::SavePayLoad(payload);
    }
    // Members are built in this order: Options() reads data.path(), so the directory must exist
    // before the engine, and the engine is there before the configuration is created. Destruction
    // runs backwards, so the engine goes before its directory.
    test::TempDir data;
    platform::Engine engine{Options()};
    platform::EngineOptions Options() {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;
        return options;
    }
    PurchaseBonusConfigs* configs = platform::ScriptableObject::CreateInstance<PurchaseBonusConfigs>();
    platform::ScopedLogCapture log;
};

TEST_F(PurchaseBonusConfigsTest, LookupOrderPutsThePreferredSetOfEachTableFirstAndDuplicatesLose) {
    // Normal sets 1, 2, 3 with a second set 2 that must never be used; card-album sets 1, 2.
    configs->strategies = std::vector<PurchaseBonusStrategy>{Strategy(1), Strategy(2), Strategy(2, 9), Strategy(3)};
    // Marker 7 stands for the card-album table, while the normal table uses the default 0, apart
    // from the duplicate with 9.
    configs->caStrategies = std::vector<PurchaseBonusStrategy>{Strategy(1, 7), Strategy(2, 7)};

    // The flag puts the card-album table first, and within each table the preferred set moves to
    // the front: 2 then 1, followed by 2, 1, 3 from the normal table. "p2_9" appears nowhere.
    EXPECT_EQ(Products(configs->BuildStrategyLookupOrder(2, true)),
              (std::vector<std::string>{"p2_7", "p1_7", "p2_0", "p1_0", "p3_0"}));
    // Set 3 exists in the normal table alone, so it leads there and the card-album table keeps its
    // own order of 1, 2.
    EXPECT_EQ(Products(configs->BuildStrategyLookupOrder(3, false)),
              (std::vector<std::string>{"p3_0", "p1_0", "p2_0", "p1_7", "p2_7"}));
    EXPECT_EQ(Products(configs->BuildStrategyLookupOrder(8, false)),
              (std::vector<std::string>{"p1_0", "p2_0", "p3_0", "p1_7", "p2_7"}))
        << "an unknown preferred set keeps table order";
    EXPECT_EQ(log->CountContaining("Duplicate PurchaseBonusStrategy Set ID '2' found. Ignoring duplicate."), 1)
        << "one warning when the table is built, not per lookup";

    // The current table follows the saved session's card-album flag; no payload reads as normal.
    EXPECT_EQ(configs->GetStrategyBySet(2)->rewardStages->front().productId, "p2_0") << "the first set 2 wins";
    CardAlbumSession(true);
    EXPECT_EQ(configs->GetStrategyBySet(2)->rewardStages->front().productId, "p2_7");
    EXPECT_EQ(configs->GetStrategyBySet(3), nullptr) << "the card-album table has no set 3";
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "No PurchaseBonusStrategy found for Set ID '3'. Returning null."));
    // Compares addresses: the getter hands out the configuration's own list, not a copy.
    EXPECT_EQ(configs->GetCurrentStrategies(), &*configs->caStrategies);
    CardAlbumSession(false);
    EXPECT_EQ(configs->GetCurrentStrategies(), &*configs->strategies);
    // This counts entries, not different set numbers, so the duplicate set 2 is included.
    EXPECT_EQ(configs->TotalSets(), 4) << "the normal list's length; the card-album list does not count";
}

TEST_F(PurchaseBonusConfigsTest, MissingArraysAreEmptyTablesWhileEmptyArraysGiveNone) {
    PurchaseBonusStrategy strategy;
    strategy.set = 1;
    // popup stages missing; reward stages with a duplicated tier; home icons present but empty.
    PurchaseBonusRewardStage first, second;
    first.tier = second.tier = 2;
    first.productId = "first";
    second.productId = "second";
    strategy.rewardStages = std::vector<PurchaseBonusRewardStage>{first, second};
    // Makes the list present but empty, which is a different case from popupStages, which is left
    // unset.
    strategy.homeIconStages.emplace();
    // The inner braces are one default-built stage, so the list has one element.
    strategy.shopBannerStages = std::vector<PurchaseBonusShopBannerStage>{{}};

    // A missing list gives a usable empty table and an error in the log, whereas a list that is
    // present but empty gives a null pointer. Callers have to check for null before reading.
    ASSERT_NE(strategy.PopupStages(), nullptr);
    EXPECT_TRUE(strategy.PopupStages()->empty());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Stages array is null. Please check the configuration."));
    EXPECT_EQ(strategy.HomeIconStages(), nullptr) << "an empty array leaves no table to give";
    ASSERT_NE(strategy.ShopBannerStages(), nullptr);
    EXPECT_EQ(strategy.ShopBannerStages()->size(), 1u);

    // The call fills in a pointer to the strategy's table rather than copying it.
    const PurchaseBonusStrategy::TierTable<PurchaseBonusRewardStage>* rewards = nullptr;
    ASSERT_TRUE(strategy.TryGetRewardStages(rewards));
    ASSERT_EQ(rewards->size(), 1u);
    EXPECT_EQ(rewards->at(2)->productId, "first") << "the first stage of a tier wins";

    PurchaseBonusStrategy noStages;
    noStages.rewardStages.emplace();
    EXPECT_FALSE(noStages.TryGetRewardStages(rewards)) << "present but empty: not found";

    PurchaseBonusStrategy copy = strategy;
    // The source's tables were already built when the copy was made. Had the copy taken over those
    // tables, its pointers would now lead into the cleared list.
    strategy.rewardStages->clear();
    ASSERT_TRUE(copy.TryGetRewardStages(rewards));
    EXPECT_EQ(rewards->at(2)->productId, "first") << "a copy's tables point into its own stages";
}

TEST_F(PurchaseBonusConfigsTest, RewardsAreSummedPerTypeAcrossChestsAndPlainLists) {
    RewardPreview chest;
    chest.chestType = ChestType::Level2;
    chest.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 100), Reward(Reward::Type::AddSlot, 2)};
    RewardPreview plain;
    plain.rewards = std::vector<Reward>{Reward(Reward::Type::CASilver, 1), Reward(Reward::Type::Coins, 50),
                                        Reward(Reward::Type::Clean, 0)};
    // A preview without a reward list adds nothing and must not stop the sum.
    RewardPreview noList;
    PurchaseBonusRewardStage stage;
    stage.rewards = std::vector<RewardPreview>{chest, noList, plain};

    std::vector<Reward> summed;
    ASSERT_TRUE(stage.TryAggregateRewards(summed));
    // Coins come from two previews, 100 + 50 = 150, and keep the place of their first appearance.
    // Clean stays in the list although its amount is 0.
    EXPECT_EQ(summed, (std::vector<Reward>{Reward(Reward::Type::Coins, 150), Reward(Reward::Type::AddSlot, 2),
                                           Reward(Reward::Type::CASilver, 1), Reward(Reward::Type::Clean, 0)}))
        << "in the order the types first appear";
    // Starts at a value that no lookup here returns, so a result left unwritten would be noticed.
    int32_t amount = -1;
    EXPECT_TRUE(stage.TryGetCoins(amount));
    EXPECT_EQ(amount, 150);
    EXPECT_TRUE(stage.TryGetHammer(amount));
    // The hammer lookup is answered by the AddSlot reward of 2.
    EXPECT_EQ(amount, 2);
    EXPECT_FALSE(stage.TryGetClean(amount)) << "an amount of 0 is not found";
    // A failed lookup still writes its result: the 2 from the call before is replaced by 0.
    EXPECT_EQ(amount, 0);
    EXPECT_FALSE(stage.TryGetHeartTime(amount));
    Reward card;
    ASSERT_TRUE(stage.TryGetCardRewards(card));
    EXPECT_EQ(card, Reward(Reward::Type::CASilver, 1));
    std::vector<RewardPreview> chests;
    ASSERT_TRUE(stage.TryGetChestPreviews(chests));
    // Only the preview with a chest type counts, one of the three.
    EXPECT_EQ(chests.size(), 1u);
    RewardPreview indexed;
    EXPECT_TRUE(stage.TryGetChestPreviews(0, indexed));
    // The index runs over the chests and not over all previews, so 1 is already past the end
    // although the stage has three previews.
    EXPECT_FALSE(stage.TryGetChestPreviews(1, indexed));
    EXPECT_FALSE(stage.TryGetChestPreviews(-1, indexed));

    PurchaseBonusRewardStage empty;
    std::map<Reward::Type, int32_t> map;
    EXPECT_FALSE(empty.TryAggregateRewardMap(map)) << "no rewards list";
    EXPECT_FALSE(empty.TryGetChestPreviews(chests));
}

TEST_F(PurchaseBonusConfigsTest, TheShippedAssetSellsTwoSetsOfCataloguedProductsInBothModes) {
    // Reads the real asset instead of the fixture's hand-made configuration.
    PurchaseBonusConfigs* shipped = PurchaseBonusConfigs::Load();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->TotalSets(), 2);
    ASSERT_TRUE(shipped->caStrategies);
    EXPECT_EQ(shipped->caStrategies->size(), 2u);

    // Forces the store catalogue to be read again through this engine's resource directory,
    // whatever an earlier test had loaded.
    platform::ProductCatalog::ResetDefaultForTests();
    const platform::ProductCatalog& store = platform::ProductCatalog::LoadDefault();
    // The type is registered before the load so that the asset can be turned into an object of it.
    IAPRewardCatalogSO::EnsureRegistered();
    auto* catalogue = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(catalogue, nullptr);
    std::set<std::string> products;
    for (const auto* table : {&*shipped->strategies, &*shipped->caStrategies}) {
        for (const PurchaseBonusStrategy& strategy : *table) {
            ASSERT_NE(strategy.PopupStages(), nullptr);
            ASSERT_NE(strategy.HomeIconStages(), nullptr);
            ASSERT_NE(strategy.ShopBannerStages(), nullptr);
            for (int tier = 1; tier <= 4; ++tier) {
                SCOPED_TRACE("set " + std::to_string(strategy.Set()) + " tier " + std::to_string(tier));
                EXPECT_EQ(strategy.PopupStages()->count(tier), 1u);
                EXPECT_EQ(strategy.HomeIconStages()->count(tier), 1u);
                EXPECT_EQ(strategy.ShopBannerStages()->count(tier), 1u);
                ASSERT_EQ(strategy.RewardStages()->count(tier), 1u);
                const PurchaseBonusRewardStage& stage = *strategy.RewardStages()->at(tier);
                // The tier is always in the id, and set 2 adds a suffix: tier 3 ends in "_3" for
                // set 1 and in "_3_1" for set 2.
                const std::string expected = "puzzle.tanglory.mirthwind.recurring_purchasebonus_" +
                                             std::to_string(tier) + (strategy.Set() == 2 ? "_1" : "");
                EXPECT_EQ(stage.productId, expected);
                EXPECT_FALSE(stage.packName.empty());
                int32_t coins = 0;
                EXPECT_TRUE(stage.TryGetCoins(coins));
                products.insert(stage.productId);
                // The store sells it and the catalogue grants nothing itself: the hook grants the stage.
                EXPECT_NE(store.Find(stage.productId), nullptr);
                IAPRewardCatalogSO::Entry entry;
                ASSERT_TRUE(catalogue->TryGet(stage.productId, entry));
                EXPECT_TRUE(entry.rewards.empty());
            }
        }
    }
    // Two tables of two sets with four tiers make 16 insertions, but 2 x 4 = 8 different ids: both
    // modes sell the same products.
    EXPECT_EQ(products.size(), 8u);
    platform::ProductCatalog::ResetDefaultForTests();
    EXPECT_EQ(log->Count(platform::LogType::Error), 0) << "the asset reads without errors";
}

}  // namespace
