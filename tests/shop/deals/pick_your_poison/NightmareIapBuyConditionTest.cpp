// The pick-your-poison buy guard: the click is recorded on every check, and the purchase is
// prepared only for a full pick with packs left, a clock trusted time agrees with, and a manager.
#include "shop/deals/pick_your_poison/NightmareIapBuyCondition.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "platform/engine/GameObject.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopupFixture.h"

namespace {

using namespace test;

class NightmareIapBuyConditionTest : public NightmareIapPopupFixture {
  protected:
    // The button joins the shared `objects` list, so it is destroyed with the rest and needs no
    // cleanup by the caller.
    NightmareIapBuyCondition* MakeCondition() {
        platform::GameObject* object = platform::GameObject::Create("BuyButton");
        objects.push_back(object);
        return object->AddComponent<NightmareIapBuyCondition>();
    }
};

TEST_F(NightmareIapBuyConditionTest, PreparesThePurchaseOnlyForAFullPickOnTrustedTimeWithAManager) {
    struct Case {
        const char* name;
        // Slot numbers in the order picked. The order counts, since the frozen selection is
        // compared element by element.
        std::vector<int32_t> pick;
        // The cases with four and five packs sit on either side of the limit: the fifth purchase
        // may still be prepared, a sixth may not.
        int32_t purchased;
        std::optional<DateTime> trusted;
        bool manager;
        std::optional<IAPPlacement> popupPlacement;  // none: no popup linked
        bool passes;
    };
    // Trusted time, once known, stays known for the run: the cases without it come first.
    const Case cases[] = {
        {"two picks", {0, 1}, 0, std::nullopt, true, std::nullopt, false},
        {"all five packs bought", {0, 1, 2}, 5, std::nullopt, true, std::nullopt, false},
        {"no trusted time yet, no popup: the home popup placement", {0, 1, 2}, 4, std::nullopt, true, std::nullopt,
         true},
        {"trusted time before the sale", {0, 1, 2}, 0, Utc(5, 12), true, std::nullopt, false},
        {"no manager", {0, 1, 2}, 0, Utc(8, 0), false, std::nullopt, false},
        {"the popup's placement", {5, 3, 1}, 0, Utc(8, 0), true, IAPPlacement::revive_banner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.trusted) Trusted(*c.trusted);
        auto payload = NightmareIapService::FindOrCreatePayload();
        payload->selected = c.pick;
        payload->purchasedCount = c.purchased;
        // The payload outlives a single case, so a selection frozen by an earlier one is cleared
        // before it could pass for this one's.
        payload->pendingSelection.clear();
        NightmareIapManager* manager = c.manager ? AddManager() : nullptr;
        NightmareIapBuyCondition* condition = MakeCondition();
        if (c.popupPlacement) {
            platform::GameObject* object = platform::GameObject::Create("Popup");
            objects.push_back(object);
            auto* popup = object->AddComponent<NightmareIapPopup>();
            popup->Init(*c.popupPlacement, false);
            condition->popup = popup;
        }

        EXPECT_EQ(condition->Check(), c.passes);
        if (manager) {
            // A refusal must leave nothing prepared: no placement and no frozen pick. On a pass
            // the placement comes from the linked popup, as with revive_banner in the last case,
            // and without a popup it is home_popup.
            EXPECT_EQ(manager->PreparedPlacement(),
                      c.passes ? std::optional(c.popupPlacement.value_or(IAPPlacement::home_popup)) : std::nullopt);
            EXPECT_EQ(payload->pendingSelection, c.passes ? c.pick : std::vector<int32_t>{});
        }
        // Destroyed after every case rather than at the end, so buttons and popups do not pile up
        // from one case to the next.
        for (platform::GameObject* object : objects) platform::Object::DestroyImmediate(object);
        objects.clear();
    }
}

TEST_F(NightmareIapBuyConditionTest, TheClickIsRecordedEvenWhenTheGuardRefuses) {
    NightmareIapBuyCondition* condition = MakeCondition();
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::pick_your_poison);
    ASSERT_TRUE(feature);
    // Outside a tracked opening a click is not reported.
    EXPECT_FALSE(condition->Check());
    // `close` is the value before any click counts, so finding it here shows that the check above
    // left the action alone.
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);

    NightmareIapTrackingService::TrackPopupOpened(false);
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);
    // With no pick the guard refuses, yet the action moves from close to proceed: recording does
    // not depend on the outcome.
    EXPECT_FALSE(condition->Check()) << "no pick";
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
    NightmareIapTrackingService::TrackPopupClosed();
    EXPECT_FALSE(NightmareIapTrackingService::IsOpen());
}

}  // namespace
