/*
 * Presses buy buttons and checks what two companion components leave in the shared analytics
 * record and in the events the embedded backend has stored. One companion settles the purchase
 * placement and show type and then sends iap_click; the other writes the resource-earn placement
 * through the record's property, which raises a change action. Each test runs on a fresh engine
 * that is brought to readiness and then cleared of startup records, so exact event counts can be
 * checked. The record is reached through Metricove::Data(), so tests set the fields they depend on
 * before they press.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/HomeShop.h"
#include "shop/MetricoveButtonIAP.h"
#include "support/TempDir.h"
#include "ui_kit/kit/IAPResourceEarnSetup.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// The two buy-button companions on a ready analytics bridge.
class BuyButtonTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        backend_test::RunUntilReady(*engine);
        // Clearing comes after readiness, so events recorded during startup do not enter the exact
        // counts that the tests check.
        Backend().ClearRecords();
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    static platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    // A buy button with its click companion, under `parent` when given.
    static MetricoveButtonIAP* BuyButton(platform::GameObject* parent = nullptr) {
        auto* object = platform::GameObject::Create("BtnBuy");
        if (parent) object->transform().SetParent(&parent->transform());
        // The button goes on first: the companion looks for one on its own object while it is
        // being added and logs an error when it finds none.
        object->AddComponent<platform::Button>();
        return object->AddComponent<MetricoveButtonIAP>();
    }
    static void Press(MetricoveButtonIAP* metric) { metric->btn_Buy->Press(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

// The one-shot holder wins over the fixed placement and is used once; without either the
// record's placement stays as it was.
TEST_F(BuyButtonTrackingTest, ATapStoresTheHeldPlacementOnceElseTheFixedOneThenReportsTheClick) {
    MetricoveButtonIAP* metric = BuyButton();
    ASSERT_TRUE(metric->btn_Buy) << "the button on its own object is taken";
    struct Case {
        const char* name;
        IAPPlacement holder;
        IAPPlacement fixed;
        IAPPlacement stored;
    };
    const std::vector<Case> cases = {
        {"holder over fixed", IAPPlacement::home_shop, IAPPlacement::reach_level, IAPPlacement::home_shop},
        {"holder alone", IAPPlacement::ingame_coin_display, IAPPlacement::none, IAPPlacement::ingame_coin_display},
        {"fixed alone", IAPPlacement::none, IAPPlacement::reach_level, IAPPlacement::reach_level},
        {"neither keeps the record's", IAPPlacement::none, IAPPlacement::none, IAPPlacement::home_icon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from home_icon because the row before has overwritten the record.
        // Without this, the last row would find reach_level left over from the third and could not
        // show that an unset pair leaves the field alone.
        Metricove::Data().IAPPlacement = IAPPlacement::home_icon;
        metric->SetPlacementTypeHolder(c.holder);
        metric->SetPlacementType(c.fixed);
        Press(metric);
        EXPECT_EQ(Metricove::Data().IAPPlacement, c.stored);
        EXPECT_EQ(metric->placementTypeHolder, IAPPlacement::none);
    }

    // Used once: the next tap falls back to the fixed placement.
    metric->SetPlacementTypeHolder(IAPPlacement::home_shop);
    metric->SetPlacementType(IAPPlacement::trigger_screen);
    Press(metric);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_shop);
    Press(metric);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::trigger_screen);

    const auto clicks = Backend().Events("iap_click");
    // Four rows and the two presses after them make six clicks; the records are not cleared in
    // between.
    ASSERT_EQ(clicks.size(), cases.size() + 2);
    // The first row began with home_icon in the record and the event says home_shop, so the
    // placement is stored before the event is built.
    EXPECT_EQ(clicks[0].Find("placement")->Text(), "home_shop");
    // No tracking data has been set yet, so these are the companion's starting pack name and show
    // type.
    EXPECT_EQ(clicks[0].Find("pack_name")->Text(), "pack_none");
    EXPECT_EQ(clicks[0].Find("show_type")->Text(), "pack");

    metric->SetTrackingData(IAPShowType::multiple_pack, "chain_offer_3");
    Press(metric);
    const auto last = Backend().Events("iap_click").back();
    EXPECT_EQ(last.Find("show_type")->Text(), "multiple_pack");
    EXPECT_EQ(last.Find("pack_name")->Text(), "chain_offer_3");
    EXPECT_EQ(Metricove::Data().IAPShowType, IAPShowType::multiple_pack) << "kept for the purchase event";
}

// Inside the home shop (also under an inactive HomeShop) a tap while the record says more_offer is
// a shop purchase: the button's own show type, holder and fixed placement do not count.
TEST_F(BuyButtonTrackingTest, InTheHomeShopUnderMoreOfferTheClickIsAShopClick) {
    struct Case {
        const char* name;
        bool inShop;
        bool shopActive;
        IAPPlacement recordPlacement;
        const char* showType;
        IAPPlacement storedPlacement;
    };
    // The shop click needs both conditions, a HomeShop above the button and more_offer in the
    // record. The third and fourth rows each drop one of them, and the button's own multiple_pack
    // and the held reach_level come through instead.
    const std::vector<Case> cases = {
        {"in the shop", true, true, IAPPlacement::more_offer, "shop", IAPPlacement::more_offer},
        {"in an inactive shop", true, false, IAPPlacement::more_offer, "shop", IAPPlacement::more_offer},
        {"in the shop from elsewhere", true, true, IAPPlacement::home_icon, "multiple_pack", IAPPlacement::reach_level},
        {"outside the shop", false, true, IAPPlacement::more_offer, "multiple_pack", IAPPlacement::reach_level},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = platform::GameObject::Create("ShopRoot");
        if (c.inShop) root->AddComponent<HomeShop>();
        // The group puts a level between shop and button, so the search has to climb past the
        // direct parent.
        auto* group = platform::GameObject::Create("Group");
        group->transform().SetParent(&root->transform());
        MetricoveButtonIAP* metric = BuyButton(group);
        metric->SetTrackingData(IAPShowType::multiple_pack, "bundle_royal");
        metric->SetPlacementTypeHolder(IAPPlacement::reach_level);
        metric->SetPlacementType(IAPPlacement::trigger_screen);
        Metricove::Data().IAPPlacement = c.recordPlacement;
        // Pressed while active, then the shop's state is what the parent search sees.
        if (!c.shopActive) {
            root->SetActive(false);
            // The button is under the inactive root as well, so the handler is called directly and
            // the result depends on the parent search alone.
            metric->OnClick();
        } else {
            Press(metric);
        }
        const auto clicks = Backend().Events("iap_click");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].Find("show_type")->Text(), c.showType);
        EXPECT_EQ(clicks[0].Find("pack_name")->Text(), "bundle_royal");
        EXPECT_EQ(clicks[0].Find("placement")->Text(), IAPPlacementName(c.storedPlacement));
        Backend().ClearRecords();
        EXPECT_EQ(Metricove::Data().IAPPlacement, c.storedPlacement);
        EXPECT_EQ(metric->placementTypeHolder, IAPPlacement::none) << "the holder is spent either way";
        platform::Object::DestroyImmediate(root);
    }
}

TEST_F(BuyButtonTrackingTest, AButtonlessCompanionLogsTheErrorAndReportsNothing) {
    // The capture has to exist before the component is added, since the error is logged during
    // AddComponent.
    platform::ScopedLogCapture log;
    auto* object = platform::GameObject::Create("NoButton");
    auto* metric = object->AddComponent<MetricoveButtonIAP>();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, MetricoveButtonIAP::ButtonNotAssignedError));
    EXPECT_FALSE(metric->btn_Buy);
    platform::Object::DestroyImmediate(object);
    EXPECT_TRUE(Backend().Events("iap_click").empty());
}

// The kit button is preferred over the plain one; the click goes through the record's property,
// so its change action runs; a disabled companion no longer listens.
TEST_F(BuyButtonTrackingTest, TheEarnSetupSetsThePlacementThroughThePropertyOnItsButtonsClick) {
    int changes = 0;
    const platform::Delegate<> heard{[&] { ++changes; }};
    MetricoveData::ActionChangePlaceResourceEarn.Add(heard);

    auto* object = platform::GameObject::Create("BtnBuy");
    // The object stays inactive while its parts are added and the fields filled, so the setup
    // subscribes at SetActive(true), when it already knows both buttons.
    object->SetActive(false);
    auto* plain = object->AddComponent<platform::Button>();
    auto* kit = object->AddComponent<KitButton>();
    auto* setup = object->AddComponent<IAPResourceEarnSetup>();
    setup->kitButton = kit;
    setup->button = plain;
    setup->placement = ResourceEarnPlacement::hard_lv_kit2;
    object->SetActive(true);

    // Moves the record to another value without raising the action: the counter stays at 0 and the
    // press has something to change.
    Metricove::Data().SetResourceEarnPlaceMentNotInvokeAction(ResourceEarnPlacement::shop_screen);
    plain->Press();
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::hard_lv_kit2);
    EXPECT_EQ(changes, 1) << "one click heard once, through the kit button";

    object->SetActive(false);
    Metricove::Data().SetResourceEarnPlaceMentNotInvokeAction(ResourceEarnPlacement::shop_screen);
    object->SetActive(true);
    // A subscription left over from before the deactivation would make this press count twice and
    // bring the counter to 3.
    plain->Press();
    EXPECT_EQ(changes, 2) << "a re-activation subscribes once again, not twice";

    // Only the plain button: it is listened to directly.
    setup->SetEnabled(false);
    // The field changes only while the setup is disabled, after it has let go of the kit button;
    // enabling it then chooses a button from the fields as they are now.
    setup->kitButton = {};
    setup->placement = ResourceEarnPlacement::coin_shower3;
    setup->SetEnabled(true);
    plain->Press();
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::coin_shower3);
    EXPECT_EQ(changes, 3);

    setup->SetEnabled(false);
    plain->Press();
    EXPECT_EQ(changes, 3) << "disabled, it no longer listens";
    // The action is static and the delegate writes to a local counter, so it must be removed
    // before the test returns.
    MetricoveData::ActionChangePlaceResourceEarn.Remove(heard);
    platform::Object::DestroyImmediate(object);
}

TEST_F(BuyButtonTrackingTest, TheEarnSetupWithoutAnyButtonLogsAnError) {
    platform::ScopedLogCapture log;
    auto* object = platform::GameObject::Create("NoButton");
    object->AddComponent<IAPResourceEarnSetup>();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "KitButton and Button are both not assigned!"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[IAPResourceEarnSetup]"));
    platform::Object::DestroyImmediate(object);
}

}  // namespace
