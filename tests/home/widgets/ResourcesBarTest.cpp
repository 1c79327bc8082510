// The coin bar: its short coin text, the one-second count toward a new total, the pause while coins
// fly in, the plus button by scene and the icon bump.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "home/widgets/CoinBarHomeShop.h"
#include "home/widgets/MenuBarManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

using platform::GameObject;

// Each value is formatted under two cultures, because the decimal separator comes from the current
// culture and the unit letter does not.
TEST(FormatCoinTest, ShortFormsFollowTheDeviceSeparator) {
    // The loop changes the current culture, so its name is kept here and put back at the end for
    // tests that run later.
    const std::string before = platform::CultureInfo::CurrentCulture().Name();
    struct Case {
        int32_t value;
        const char* enUS;
        const char* deDE;
    };
    // Thousands show up to two decimals below 10'000 and none from there on, so 9'999 is 9.999,
    // rounds to 10.00 and drops its zeros. The unit is chosen before rounding: 999'999 stays in
    // thousands and reads "1000K" instead of moving up to "1M". Billions keep one decimal, so
    // 2.147 becomes "2.1B".
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1'000, "1K", "1K"},
        {1'234, "1.23K", "1,23K"},
        {1'005, "1.01K", "1,01K"},  // custom formats round half away from zero
        {9'999, "10K", "10K"},
        {10'000, "10K", "10K"},
        {12'345, "12K", "12K"},
        {999'999, "1000K", "1000K"},
        {1'000'000, "1M", "1M"},
        {1'500'000, "1.5M", "1,5M"},
        {999'999'999, "1000M", "1000M"},
        {2'000'000'000, "2B", "2B"},
        {2'147'483'647, "2.1B", "2,1B"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::CultureInfo::SetCurrentCulture("en-US"));
        EXPECT_EQ(ResourcesBar::FormatCoin(c.value), c.enUS) << c.value;
        ASSERT_TRUE(platform::CultureInfo::SetCurrentCulture("de-DE"));
        EXPECT_EQ(ResourcesBar::FormatCoin(c.value), c.deDE) << c.value;
    }
    platform::CultureInfo::SetCurrentCulture(before);
}

class ResourcesBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        // The field is written directly, before the record is installed. Totals expected later
        // rest on this 100, such as 400 after an addition of 300.
        record->coin = 100;
        GameData::Install(std::move(record));
        // The plus in the home screen reaches the menu bar as the boot installs it.
        InstallCoinBarHomeShop();
    }
    // The pause flag, the placement and the installed record are reached statically and would
    // carry over into the next test, so each is put back before the engine goes.
    void TearDown() override {
        UninstallCoinBarHomeShop();
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
    }

    // The component is added before its icon, text and button exist, so the construction scope
    // spans the whole build. The returned bar already shows the saved total.
    ResourcesBar* MakeBar() {
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("CoinBar");
        auto* bar = root->AddComponent<ResourcesBar>();
        bar->coinIcon = UiTemplate::RectOf(*UiTemplate::Child(*root, "CoinIcon", {-130, 10}, {80, 80}));
        bar->txtCoin = UiTemplate::TextChild(*root, "TxtCoin");
        platform::Button* plus = UiTemplate::ButtonChild(*root, "BtnAddCoin");
        bar->btnAddCoin = plus->gameObject().AddComponent<KitButton>();
        bar->objPlus = GameObject::Create("Plus", &plus->transform());
        return bar;
    }
    void RunSeconds(double seconds) {
        // Each tick counts as a sixtieth of a second, so 0.5 runs 30 ticks. The small margin keeps
        // a sum that ends a hair below the limit from adding one tick more.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine->Tick();
    }
    GameData& Data() { return *GameData::Instance(); }
    static std::string Shown(ResourcesBar* bar) { return bar->txtCoin->text(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

// The speed follows from the difference: 300 coins run at 300 a second, a million at a million a
// second. For the largest count the nearest float is 2'147'483'648, one above what int32_t holds,
// so the end value has to come from the integer target.
TEST_F(ResourcesBarTest, AnAdditionCountsToTheNewTotalInOneSecondWhateverTheDifference) {
    struct Case {
        int32_t add;
        const char* end;
    };
    // The last one ends at the largest count, which a float cannot hold exactly.
    const Case cases[] = {{300, "400"}, {1'000'000, "1M"}, {std::numeric_limits<int32_t>::max() - 100, "2.1B"}};
    for (const Case& c : cases) {
        // The total goes back to 100 before the bar is built, because a bar reads the saved total
        // when it is enabled.
        Data().coin = 100;
        ResourcesBar* bar = MakeBar();
        EXPECT_EQ(Shown(bar), "100") << "enabled: the saved total at once";

        Data().AddCoin(c.add, "reward", "test");
        EXPECT_EQ(bar->DisplayedCoin(), 100) << "an addition counts, it does not jump";
        RunSeconds(0.5);
        const int32_t half = 100 + c.add / 2;
        // The tolerance is a twentieth of the addition: for 300 coins the bar must stand within 15
        // of 250, which is three frames at 5 coins each.
        EXPECT_NEAR(bar->DisplayedCoin(), half, c.add / 20) << c.add;
        RunSeconds(0.5);
        // One more frame covers a count that sixty summed float steps leave just short of its
        // target.
        engine->Tick();
        EXPECT_EQ(bar->DisplayedCoin(), 100 + c.add);
        EXPECT_EQ(Shown(bar), c.end);
        EXPECT_FALSE(bar->IsAnimatingCoin());
        // An enabled bar listens for coin changes, so it is removed before the next round adds
        // coins.
        platform::Object::DestroyImmediate(&bar->gameObject());
    }
}

TEST_F(ResourcesBarTest, TheCountRoundsHalvesToEven) {
    Data().coin = 0;
    ResourcesBar* bar = MakeBar();
    bar->SetCoinTarget(10);  // 10 coins a second: a quarter-second step lands on 2.5, then 5, then 7.5
    const int32_t expected[] = {2, 5, 8, 10};
    // With 10 coins a second the exact values are 2.5, 5, 7.5 and 10. Rounding halves to even
    // gives 2 and 8, where rounding halves up would give 3 first.
    for (int32_t value : expected) {
        engine->Tick(0.25);
        EXPECT_EQ(bar->DisplayedCoin(), value);
    }

    // A count whose rounding lands on the target before the float does is over there and then.
    bar->SetCoinTarget(20);
    // The new difference is again 10, so the speed stays 10 a second and 0.96 seconds add 9.6 to
    // the 10 already shown.
    engine->Tick(0.96);  // 19.6 shows as 20
    EXPECT_EQ(bar->DisplayedCoin(), 20);
    EXPECT_FALSE(bar->IsAnimatingCoin());
}

TEST_F(ResourcesBarTest, ASpendShowsAtOnceAndASwitchedOffBarIgnoresChanges) {
    ResourcesBar* bar = MakeBar();
    ASSERT_TRUE(Data().ConsumeCoin(40, "use", "test"));
    EXPECT_EQ(Shown(bar), "60");
    EXPECT_FALSE(bar->IsAnimatingCoin());

    bar->SetAutoRefreshDataIfChangeCoin(false);
    Data().AddCoin(500, "reward", "test");
    ASSERT_TRUE(Data().ConsumeCoin(10, "use", "test"));
    // This is longer than a full count, so one started by mistake would have reached the text by
    // now.
    RunSeconds(1.2);
    EXPECT_EQ(Shown(bar), "60");

    // A disabled bar stops listening; enabled again it shows the saved total.
    bar->SetAutoRefreshDataIfChangeCoin(true);
    bar->gameObject().SetActive(false);
    Data().AddCoin(10, "reward", "test");
    EXPECT_EQ(Shown(bar), "60");
    bar->gameObject().SetActive(true);
    // The record kept changing while the bar did not follow: 60 + 500 - 10 + 10 = 560.
    EXPECT_EQ(Shown(bar), "560");
}

TEST_F(ResourcesBarTest, ThePauseHoldsACountWhereItStoodAndItResumesFromThere) {
    ResourcesBar* bar = MakeBar();
    Data().AddCoin(300, "reward", "test");
    RunSeconds(0.5);
    TempData::IsPauseUpdateCoinBar = true;
    const int32_t held = bar->DisplayedCoin();
    // Half a second at 300 a second leaves the bar near 250, well inside both bounds.
    EXPECT_GT(held, 200);
    EXPECT_LT(held, 300);
    RunSeconds(3);
    EXPECT_EQ(bar->DisplayedCoin(), held);

    // A reward granted while coins fly in waits too, then the count goes on at its speed.
    TempData::IsPauseUpdateCoinBar = false;
    RunSeconds(0.25);
    // The old speed of 300 a second adds 75 in a quarter second. A speed worked out anew from the
    // 150 coins left would add about 37 and miss the tolerance.
    EXPECT_NEAR(bar->DisplayedCoin(), held + 75, 6);
    RunSeconds(0.3);
    EXPECT_EQ(bar->DisplayedCoin(), 400);
}

TEST_F(ResourcesBarTest, ThePlusButtonLeadsToTheShopOfItsScene) {
    struct Case {
        const char* scene;
        IAPPlacement placement;
        bool shopTab;
    };
    const Case cases[] = {
        {"Home", IAPPlacement::home_coin_display, true},
        {"Gameplay", IAPPlacement::ingame_coin_display, false},
        {"Loading", IAPPlacement::none, false},
    };
    for (const Case& c : cases) {
        platform::SceneManager::RegisterScene(c.scene, [] {});
        platform::SceneManager::LoadScene(c.scene);
        // The tick lets the scene load take effect before the active scene's name is read.
        engine->Tick();
        ASSERT_EQ(platform::SceneManager::GetActiveScene().name, c.scene);
        int shopOpened = 0;
        auto* menu = GameObject::Create("MenuBar")->AddComponent<MenuBarManager>();
        menu->OnOpenShop.Add([&shopOpened] { ++shopOpened; });
        // Cleared before the tap, so that a placement found afterwards was set in this round.
        Metricove::Data().IAPPlacement = IAPPlacement::none;

        ResourcesBar* bar = MakeBar();
        bar->btnAddCoin->UiButton()->Press();
        EXPECT_EQ(Metricove::Data().IAPPlacement, c.placement) << c.scene;
        EXPECT_EQ(shopOpened, c.shopTab ? 1 : 0) << c.scene;

        // A bar that offers no buying hides its plus and ignores the tap.
        shopOpened = 0;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        bar->isPlus = false;
        // Changing the flag alone is not enough here: the refresh carries it over to the plus
        // object and the button.
        bar->RefreshData();
        EXPECT_FALSE(bar->objPlus->activeSelf());
        EXPECT_FALSE(bar->btnAddCoin->UiButton()->interactable());
        // Called directly, since the button is no longer interactable; the handler itself must
        // turn the tap away.
        bar->OnClickPlus();
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none);
        EXPECT_EQ(shopOpened, 0);
        // The handler holds a reference to this round's counter, so the menu bar goes before the
        // counter leaves scope.
        platform::Object::DestroyImmediate(&menu->gameObject());
    }
}

TEST_F(ResourcesBarTest, BumpsInARowRestartFromTheRememberedPlace) {
    auto* effects = GameObject::Create("Effects")->AddComponent<EffectUIManager>();
    ResourcesBar* bar = MakeBar();
    platform::RectTransform* icon = bar->coinIcon.Get();
    const platform::Vector2 home = icon->anchoredPosition();

    bar->ShowVFX();
    // A tenth of a second brings the icon to the top of its bump.
    RunSeconds(0.1);
    EXPECT_NEAR(icon->anchoredPosition().y, home.y + ResourcesBar::BumpHeight, 1.f);
    bar->ShowVFX();  // while the first is still coming down
    EXPECT_EQ(icon->anchoredPosition(), home);
    RunSeconds(0.05);
    // This bump starts while the second is still under way. Taking the current position as the
    // resting place would leave the icon displaced at the end.
    bar->ShowVFX();
    RunSeconds(0.5);
    EXPECT_EQ(icon->anchoredPosition(), home) << "the icon never drifts";
    // Interrupted bumps count too, both on the bar and in the effect manager.
    EXPECT_EQ(bar->VfxPlayed(), 3);
    EXPECT_EQ(effects->GetCoinEffectCount(), 3);
}

}  // namespace
