// The home screen's shop page: the menu bar's Shop tab shows a home shop whose own coin bar is the
// screen's shop coin bar; the shop wakes only when its tab shows it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/MediationManager.h"
#include "boot/wiring/Wiring.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "home/widgets/MenuBarManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/HomeShop.h"
#include "shop/vip/NoAdsVipPass.h"
#include "support/TempDir.h"

namespace {

class HomeShopPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wiring::HomeScreen();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        TempData::FromGamePlay = false;
        MediationManager::IsShowingAds = false;
        HomeFrame::RegisterTemplates();
        // The shop page's coin bar and feature cards come from the wiring.
        wiring::ShopPage();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        // The pass keeps its configuration for the run: a new engine must load it again.
        NoAdsVipPass::ResetState();
        engine.reset();
        wiring::UnwireShopPage();
        GameData::Install(nullptr);
        MediationManager::IsShowingAds = false;
        wiring::UnwireHomeScreen();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(HomeShopPageTest, TheShopTabShowsTheShopWithItsOwnCoinBar) {
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    MenuBarManager* bar = frame->menuBarManager.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->rectShop.Get(), nullptr);
    HomeShop* shop = bar->rectShop->gameObject().GetComponentInChildren<HomeShop>(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(frame->shopCoinInfo.Get(), shop->LocalCoinBar());
    ASSERT_NE(shop->LocalCoinBar(), nullptr);
    // At rest on Home the page sleeps: the shop raised no screen flag.
    engine->RunFrames(2);
    EXPECT_FALSE(bar->rectShop->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);

    bar->Focus(MenuBarOption::Shop, true);
    engine->RunUntil([&] { return bar->rectShop->gameObject().activeSelf() && !MenuBarManager::IsContentMoving(); }, 120);
    EXPECT_TRUE(shop->isActiveAndEnabled());
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_EQ(shop->Placement(), IAPPlacement::home_shop);
    bar->Focus(MenuBarOption::Home, true);
    engine->RunUntil([&] { return !bar->rectShop->gameObject().activeSelf(); }, 120);
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

}  // namespace
