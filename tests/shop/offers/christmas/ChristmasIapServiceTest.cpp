// The Christmas service's mini-game board set-up and its session counters on a device store.
#include "shop/offers/christmas/ChristmasIapService.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "support/TempDir.h"

namespace {

class ChristmasIapServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        MiniGameData1::SetInstance(nullptr);
        engine.reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ChristmasIapServiceTest, TheBoardSetUpStartsAFreshBoardAndStoresIt) {
    MiniGameData1::Load();
    MiniGameData1* board = MiniGameData1::Instance();
    ASSERT_TRUE(board);
    board->SetLayoutSet(2);
    board->SetLayout(5);
    board->GrandPickaxes(7);
    board->SetBlockLeft({1, 2, 3});
    board->AddItemReward(4);
    board->ClamedStage(1);

    ChristmasIapService::SetUpChristmasMinigameData();

    // Reloaded from the store. Without a mini-game session no lifecycle names a layout set, so the
    // board keeps its set and layout; everything else starts afresh.
    MiniGameData1::SetInstance(nullptr);
    MiniGameData1::Load();
    board = MiniGameData1::Instance();
    EXPECT_EQ(board->Layout(), 5);
    EXPECT_EQ(board->LayoutSet(), 2);
    EXPECT_EQ(board->Pickaxes(), 3);
    EXPECT_TRUE(board->GetBlockIdLeft().empty());
    EXPECT_TRUE(board->GetItemRewardId().empty());
    EXPECT_FALSE(board->IsClaimedStage(1));

    MiniGameData1::SetInstance(nullptr);
    ChristmasIapService::SetUpChristmasMinigameData();  // no record: an error, no crash
}

TEST_F(ChristmasIapServiceTest, TheCountersAreSyncedIntegersUnderTheirOwnKeys) {
    ChristmasIapService::IncrementEndlessCount();
    ChristmasIapService::IncrementWishlistCount();
    ChristmasIapService::IncrementWishlistCount();
    ChristmasIapService::IncrementBonusCount();
    EXPECT_TRUE(ChristmasIapService::IsFirstTimeChristmasMinigame());
    ChristmasIapService::DoneFristTimeChristmasMiniGame();
    ChristmasIapService::DoneFristTimeChristmasMiniGame();
    PiggyBankService::PiggyBankPurchased();

    EXPECT_EQ(Store().GetInt("christmas_iap_endless_count", -1), 1);
    EXPECT_EQ(Store().GetInt("christmas_iap_wishlist_count", -1), 2);
    EXPECT_EQ(Store().GetInt("christmas_iap_bonus_count", -1), 1);
    EXPECT_EQ(Store().GetInt("christmas_minigame_count", -1), 2);
    EXPECT_EQ(Store().GetInt("piggy_bank_iap_count", -1), 1);
    EXPECT_FALSE(ChristmasIapService::IsFirstTimeChristmasMinigame());
    EXPECT_TRUE(PiggyBankService::IsPiggyBankPurchased());

    // A value restored from the cloud is what the counters go on from; the top of the range holds.
    Store().SetInt("christmas_iap_bonus_count", INT32_MAX);
    ChristmasIapService::IncrementBonusCount();
    EXPECT_EQ(ChristmasIapService::BonusCount(), INT32_MAX);
}

}  // namespace
