// The entry scene's purchasing object: the store listener and the purchase manager, started on
// the loaded record and kept for the run, and the label fonts registered at start-up.
#include <gtest/gtest.h>

#include "BootTestSupport.h"
#include "ads/RuzIRE.h"
#include "ui_kit/widgets/LabelFonts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/store/StoreListener.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Font.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"

namespace {

using test::BootTest;

TEST_F(BootTest, PurchasingStartsOnTheLoadedRecordAndLivesAcrossScenes) {
    bool inactiveAtFirst = false;
    GameEntry& entry = Boot([&](GameEntry& made) {
        inactiveAtFirst = made.iapObject && !made.iapObject->activeSelf() && IAPManager::Instance == nullptr;
    });
    // Switched on by the start routine once the record was loaded.
    EXPECT_TRUE(inactiveAtFirst);
    platform::Ref<platform::GameObject> iap = entry.iapObject;
    ASSERT_TRUE(iap);
    EXPECT_TRUE(iap->activeSelf());
    auto* manager = iap->GetComponent<IAPManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(IAPManager::Instance, manager);
    ASSERT_TRUE(manager->rewardCatalogSO);
    EXPECT_FALSE(manager->rewardCatalogSO->entries.empty());

    // The listener's fetch reaches the manager.
    ASSERT_TRUE(engine->RunUntil(
        [] {
            platform::StoreProduct product;
            return IAPManager::TryGetProduct("puzzle.tanglory.mirthwind.coin600", product);
        },
        30));
    EXPECT_TRUE(platform::FontLibrary::Find(LabelFonts::DefaultFontName)) << "registered before the first scene";

    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == GameEntry::GameplayScene; }, 600));
    EXPECT_TRUE(iap) << "kept across the scene change";
    EXPECT_EQ(platform::StoreListener::Instance(), iap->GetComponent<platform::StoreListener>());
    // A scene change's clean-up frees the assets nobody holds; the manager's catalogue is held.
    platform::Resources::UnloadUnusedAssets();
    ASSERT_TRUE(manager->rewardCatalogSO) << "the reward catalogue outlives the unload of unused assets";
    EXPECT_FALSE(manager->rewardCatalogSO->entries.empty());
    IAPManager::ResetLastProductsForTests();
}

// A record replaced within the run (an erased save, a restored cloud copy without the no-ads
// flag, another account's sign-in) is reloaded without a store start after it: the reload gives
// back the no-ads the store still owns, as a launch's store start would, and counts no purchase.
TEST_F(BootTest, ARecordReplacedWithinTheRunGetsBackTheNoAdsTheStoreOwns) {
    // The recording services load no record: the purchase is granted into this one.
    GameData::Install(GameData::CreateGameData());
    Boot();
    platform::IStoreService& store = platform::Services::Store();
    ASSERT_TRUE(engine->RunUntil([&] { return IAPManager::Instance && store.IsInitialized(); }, 60));
    const std::string noAds = "puzzle.tanglory.mirthwind.puzzle.noads";
    store.InitiatePurchase(noAds);
    ASSERT_TRUE(engine->RunUntil([] { return GameData::Instance()->IsRemoveAds(); }, 60));
    // Bought in this run: the store's product carries its receipt now.
    const platform::StoreProduct* owned = store.FindProduct(noAds);
    ASSERT_TRUE(owned && owned->hasReceipt);
    int processed = 0;
    const platform::Delegate<const IAPManager::PurchaseReport&> count = [&](const IAPManager::PurchaseReport&) {
        ++processed;
    };
    IAPManager::PurchaseProcessed.Add(count);

    // The replaced record lacks the no-ads, as the cloud copy of a player who never bought it does.
    GameData::Instance()->isRemoveAds = false;
    GameData::Instance()->Save(true);
    platform::DeviceStore* device = platform::Engine::CurrentStore();
    ASSERT_NE(device, nullptr);
    device->SetInt(SaveCloudKeys::NoAd, 0);
    CloudSyncService::ReloadRuntimeDataFromPrefs();
    EXPECT_TRUE(GameData::Instance()->IsRemoveAds());
    EXPECT_TRUE(RuzIRE::IsNoAds());
    engine->RunFrames(5);
    EXPECT_EQ(processed, 0) << "no purchase, no restore delivered again";
    IAPManager::PurchaseProcessed.Remove(count);
    IAPManager::ResetLastProductsForTests();
    GameData::Install(nullptr);
}

}  // namespace
