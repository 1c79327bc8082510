// The home screen's shop page: the menu bar's Shop tab shows a home shop whose own coin bar is the
// screen's shop coin bar; the shop wakes only when its tab shows it. A sideways swipe over the
// pages switches tabs as the bar's buttons do.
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
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/HomeShop.h"
#include "shop/vip/NoAdsVipPass.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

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

// The home screen as the Home scene holds it: on a screen-sized canvas, under an event system.
TEST_F(HomeShopPageTest, ASwipeAcrossTheHomeScreenSwitchesTabsAndAShortOneDoesNot) {
    platform::Input::Reset();
    platform::Screen::SetSize(1080, 1920);
    auto* canvas = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvas->AddComponent<platform::Canvas>()->SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
    canvas->AddComponent<platform::GraphicRaycaster>();
    platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    auto* controller = UiTemplate::Child(*canvas, "Home")->AddComponent<HomeController>();
    UiLayout::Apply(*canvas, {UiLayout::Fill("Home")});
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    MenuBarManager* bar = frame->menuBarManager.Get();
    ASSERT_NE(bar, nullptr);
    auto drag = [&](float fromX, float toX) {
        platform::Input::TouchDown(0, {fromX, 1100});
        engine->Tick();
        platform::Input::TouchMove(0, {toX, 1100});
        engine->Tick();
        platform::Input::TouchUp(0);
        engine->RunUntil([] { return !MenuBarManager::IsContentMoving(); }, 120);
        engine->RunFrames(2);
    };

    struct Case {
        const char* what;
        float from, to;
        MenuBarOption after;
    };
    for (const Case& c : {Case{"450 px: under the threshold", 300, 750, MenuBarOption::Home},
                          Case{"right: Home to Shop", 200, 900, MenuBarOption::Shop},
                          Case{"left: Shop to Home", 900, 200, MenuBarOption::Home},
                          Case{"left: Home to the album", 900, 200, MenuBarOption::Card},
                          Case{"right: the album to Home", 200, 900, MenuBarOption::Home}}) {
        drag(c.from, c.to);
        EXPECT_EQ(bar->OptionMenu(), c.after) << c.what;
    }
    EXPECT_FALSE(bar->rectShop->gameObject().activeSelf()) << "the shop page left with its tab";
    platform::Input::Reset();
}

}  // namespace
