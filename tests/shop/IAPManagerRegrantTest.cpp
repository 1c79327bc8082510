// A purchase a restored cloud copy lacked is granted again from the catalogue, with its
// transaction, in one commit; a product the catalogue does not know grants nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "support/TempDir.h"

namespace {

using T = Reward::Type;

constexpr const char* kCoins = "puzzle.tanglory.mirthwind.coin600";

// Runs one IAPManager on a temporary data folder with a single-entry catalogue, so a grant can be
// saved and loaded back without a store purchase.
class IAPManagerRegrantTest : public ::testing::Test {
  protected:
    // The foundation is wired before the engine starts, and the player record is installed before
    // the manager is created.
    void SetUp() override {
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        IAPRewardCatalogSO::Entry entry;
        entry.productId = kCoins;
        entry.logicId = IapLogicId::_600Coin;
        entry.rewards = {{T::Coins, 600}, {T::RvTicket, 2}, {T::AddSlot, 3}};
        entry.packName = "coin_600";
        catalog->entries = {entry};
        platform::ConstructionScope scope;
        manager = platform::GameObject::Create("IAP")->AddComponent<IAPManager>();
        // The catalogue is assigned while the construction scope is still open.
        manager->rewardCatalogSO = catalog;
    }
    // Takes things down in roughly the reverse order: the manager goes while the engine still
    // exists, and the foundation is unwired last.
    void TearDown() override {
        platform::Object::DestroyImmediate(&manager->gameObject());
        GameData::Install(nullptr);
        IAPRewardCatalogService::ResetInstanceForTests();
        engine.reset();
        wiring::UnwireFoundation();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    IAPRewardCatalogSO* catalog = nullptr;
    IAPManager* manager = nullptr;
};

TEST_F(IAPManagerRegrantTest, GrantsTheCataloguesRewardsWithTheTransactionOrNothingForAnUnknownProduct) {
    GameData& record = *GameData::Instance();
    const int32_t coins = record.Coin();
    // Asserted rather than expected, since every check up to the reload depends on this grant
    // having succeeded.
    ASSERT_TRUE(manager->GrantAgainFromCatalogue(kCoins, "txn-b"));
    EXPECT_EQ(record.Coin(), coins + 600);
    // An absolute value, unlike the coins: it relies on the new record starting without tickets.
    EXPECT_EQ(record.RvTicket(), 2);
    EXPECT_EQ(record.IapTransactionProduct("txn-b"), std::optional<std::string>(kCoins));
    // Saved in the same commit as the grant.
    GameData::Load();
    // Fetches the instance again instead of using the reference taken before Load, so the check
    // reads the loaded record.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 600);
    EXPECT_TRUE(GameData::Instance()->IsIapTransactionProcessed("txn-b"));

    // Capture starts after the successful grant, so the error found below can only come from the
    // unknown product.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(manager->GrantAgainFromCatalogue("puzzle.tanglory.mirthwind.orphan", "txn-c"));
    // Still only 600 above the start: the refused call added no coins, and its transaction stays
    // unprocessed.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 600);
    EXPECT_FALSE(GameData::Instance()->IsIapTransactionProcessed("txn-c"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Cannot grant puzzle.tanglory.mirthwind.orphan"));
}

}  // namespace
