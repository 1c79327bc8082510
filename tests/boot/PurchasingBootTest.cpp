// The entry scene's purchasing object: the store listener and the purchase manager, started on
// the loaded record and kept for the run, and the label fonts registered at start-up.
#include <gtest/gtest.h>

#include "BootTestSupport.h"
#include "ui_kit/widgets/LabelFonts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/services/store/StoreListener.h"
#include "platform/text/Font.h"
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

}  // namespace
