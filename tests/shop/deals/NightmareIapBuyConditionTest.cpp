// The pick-your-poison buy guard: the click is recorded on every check, and the purchase is
// prepared only when the pack is on sale and its manager exists.
#include "shop/deals/NightmareIapBuyCondition.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "shop/deals/NightmareIapManager.h"
#include "shop/deals/NightmareIapPopup.h"
#include "shop/deals/NightmareIapService.h"
#include "shop/deals/NightmareIapTrackingService.h"
#include "support/TempDir.h"

namespace {

// Each test gets its own engine on a temporary folder and one button that holds the condition.
// Managers and popups are made by the test that needs them, since their absence is itself a case.
class NightmareIapBuyConditionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        condition = platform::GameObject::Create("BuyButton")->AddComponent<NightmareIapBuyCondition>();
    }
    void TearDown() override {
        // The availability override and the tracking state are reached through static calls, not
        // through this fixture, so they are put back here before the next test starts.
        NightmareIapService::OverrideAvailabilityForTests(std::nullopt);
        NightmareIapTrackingService::ResetForTests();
        engine.reset();
    }
    static NightmareIapManager* AddManager() {
        return platform::GameObject::Create("NightmareIap")->AddComponent<NightmareIapManager>();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    NightmareIapBuyCondition* condition = nullptr;
};

TEST_F(NightmareIapBuyConditionTest, PreparesThePurchaseOnlyWhenOnSaleWithAManager) {
    struct Case {
        const char* name;
        bool onSale, manager;
        // An empty value leaves the popup unlinked, which is how the home popup fallback is
        // reached.
        std::optional<IAPPlacement> popupPlacement;  // none: no popup linked
        bool passes;
        std::optional<IAPPlacement> prepared;
    };
    const Case cases[] = {
        {"not on sale", false, true, std::nullopt, false, std::nullopt},
        {"no manager", true, false, std::nullopt, false, std::nullopt},
        {"no popup linked: the home popup placement", true, true, std::nullopt, true, IAPPlacement::home_popup},
        {"the popup's placement", true, true, IAPPlacement::revive_banner, true, IAPPlacement::revive_banner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NightmareIapService::OverrideAvailabilityForTests(c.onSale);
        NightmareIapManager* manager = c.manager ? AddManager() : nullptr;
        // Unlinks the popup of an earlier row, so that a row without a placement really runs
        // without one.
        condition->popup = {};
        if (c.popupPlacement) {
            auto* popup = platform::GameObject::Create("Popup")->AddComponent<NightmareIapPopup>();
            popup->Init(*c.popupPlacement, false);
            condition->popup = popup;
        }
        EXPECT_EQ(condition->Check(), c.passes);
        if (manager) {
            // A refused check must leave nothing prepared. In the row without a manager there is
            // nothing to read, so the return value alone is tested.
            EXPECT_EQ(manager->PreparedPlacement(), c.prepared);
            // Removed at once because the row "no manager" comes right after a row that made one.
            platform::Object::DestroyImmediate(&manager->gameObject());
        }
    }
    EXPECT_EQ(IAPPlacementName(IAPPlacement::home_popup), std::string("home_popup"));
    EXPECT_EQ(static_cast<int>(IAPPlacement::home_popup), 11);
}

TEST_F(NightmareIapBuyConditionTest, TheClickIsRecordedEvenWhenTheGuardRefuses) {
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::pick_your_poison);
    ASSERT_TRUE(feature);
    // Outside a tracked opening a click is not reported.
    EXPECT_FALSE(condition->Check());
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);

    // Opening alone leaves the first action at close, so the change to proceed below can come only
    // from the check, although that check returns false.
    NightmareIapTrackingService::TrackPopupOpened(false);
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);
    EXPECT_FALSE(condition->Check()) << "not on sale";
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
    NightmareIapTrackingService::TrackPopupClosed();
    EXPECT_FALSE(NightmareIapTrackingService::IsOpen());
}

}  // namespace
