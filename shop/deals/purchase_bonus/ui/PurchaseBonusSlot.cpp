/*
 * Holds the slot helpers and UI builders that the purchase bonus's templates share. A slot is
 * emptied with ClearSlot and then refilled with FillSlot, which switches the fallback by whether a
 * copy was placed. RegisterBundledLooks supplies looks by path prefix, while BuildRewardPanel and
 * BuildTimer create child objects and wire them into a component that fills in the values later.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"

#include <vector>

#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace purchase_bonus_ui {

void ShowFallback(platform::GameObject* fallback, bool shown) {
    if (fallback) fallback->SetActive(shown);
}

void ClearSlot(platform::Transform* container, platform::GameObject* fallback) {
    if (container) {
        // The children are collected first because detaching one shifts the indices of the rest.
        // Detaching inside an index loop over A, B, C would take A at 0, then C at 1, and stop
        // with B still in the slot.
        std::vector<platform::GameObject*> children;
        for (int i = 0; i < container->childCount(); ++i) children.push_back(&container->GetChild(i)->gameObject());
        for (platform::GameObject* child : children) {
            child->transform().SetParent(nullptr, false);
            platform::Object::Destroy(child);
        }
    }
    // Hidden even though the slot is now empty; the FillSlot or ShowFallback call that follows
    // decides whether it comes back.
    ShowFallback(fallback, false);
}

bool FillSlot(platform::Transform* container, platform::GameObject* fallback, const platform::GameObject* look) {
    // A null look or a null container skips the copy and leads to the fallback. Existing children
    // are not touched, so a second call without ClearSlot leaves two looks in the container.
    platform::GameObject* placed = look && container ? platform::Instantiate(look, container) : nullptr;
    ShowFallback(fallback, placed == nullptr);
    return placed != nullptr;
}

void RegisterBundledLooks() {
    // The initializer of a function-local static runs on the first call only, so each prefix is
    // registered once however many templates ask for it.
    static const bool registered = [] {
        for (const char* prefix : {"PurchaseBonus/Popup/", "PurchaseBonus/HomeIcon/", "PurchaseBonus/ShopBanner/"})
            platform::Templates::RegisterFamily(
                prefix,
                [](const std::string& path, platform::GameObject& root) {
                    root.SetName(path);
                    UiTemplate::TextChild(root, "Caption", {0, 0}, {400, 80}, path);
                    return true;
                },
                platform::Templates::TransformOf<platform::RectTransform>());
        return true;
    }();
    (void)registered;
}

namespace {

// Item must have an amountText member that accepts a text child; the label starts empty until a
// reward is shown.
template <class Item>
Item* ItemChild(platform::GameObject& parent, const std::string& name, platform::Vector2 position) {
    platform::GameObject* object = UiTemplate::Child(parent, name, position, {140, 140});
    auto* item = object->AddComponent<Item>();
    item->amountText = UiTemplate::TextChild(*object, "Amount", {0, -60}, {140, 40}, "");
    return item;
}

}  // namespace

// The returned panel still has set and tier at their default 0 and blank texts. The caller has to
// run SetupReward and then InitDisplay, as PurchaseBonusShopItem::RefreshUI does.
PurchaseBonusRewardDisplayer* BuildRewardPanel(platform::GameObject& parent) {
    platform::GameObject* root = UiTemplate::Child(parent, "RewardPanel", {0, -80}, {800, 600});
    auto* panel = root->AddComponent<PurchaseBonusRewardDisplayer>();
    panel->discountDisplayTxt = UiTemplate::TextChild(*root, "TxtDiscount", {300, 260}, {160, 60}, "");
    panel->coinsRewardDisplay = UiTemplate::Child(*root, "Coins", {-220, 160}, {240, 80});
    panel->coinsRewardTxt = UiTemplate::TextChild(*panel->coinsRewardDisplay.Get(), "Amount", {0, 0}, {240, 80}, "");
    panel->heartTimeRewardDisplay = UiTemplate::Child(*root, "HeartTime", {220, 160}, {240, 80});
    panel->heartTimeRewardTxt = UiTemplate::TextChild(*panel->heartTimeRewardDisplay.Get(), "Amount", {0, 0}, {240, 80}, "");
    // The chest and the card cell below share the position {0, 20}, so showing both at once would
    // draw one over the other.
    panel->chestRewardDisplay = UiTemplate::Child(*root, "Chest", {0, 20}, {200, 200});
    panel->chestRewardImg = UiTemplate::Child(*panel->chestRewardDisplay.Get(), "ChestImage", {0, 0}, {160, 160})
                                ->AddComponent<platform::Image>();
    panel->chestInfoButton = UiTemplate::KitButtonChild(*panel->chestRewardDisplay.Get(), "ChestInfo", {80, 80}, {60, 60}, "i");
    panel->cardIcon = ItemChild<ResourcesItem>(*root, "Card", {0, 20});
    // The card cell's info button (usable while the cell shows a pack) and the tooltip it opens.
    UiTemplate::KitButtonChild(panel->cardIcon->gameObject(), "CardInfo", {55, 55}, {50, 50}, "i");
    auto* cardInfo = panel->cardIcon->gameObject().AddComponent<DynamicCardInforButton>();
    cardInfo->toolTipIAPBonusReward = ToolTipIAPBonusReward::Build(*root, "CardTooltip");
    cardInfo->isShowForceScreen = true;
    panel->scissorResourceItem = ItemChild<AnimatedResourceItem>(*root, "Scissors", {-200, 20});
    panel->hammerResourceItem = ItemChild<AnimatedResourceItem>(*root, "Hammer", {0, -100});
    panel->cleanResourceItem = ItemChild<AnimatedResourceItem>(*root, "Clean", {200, 20});
    platform::Button* buy = UiTemplate::ButtonChild(*root, "BtnBuy", {0, -230}, {360, 120});
    platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {360, 120}, "");
    // The label is as large as the button, 360 by 120, so it is kept out of hit testing and taps
    // land on the button itself.
    price->SetRaycastTarget(false);
    panel->purchaseButton = buy->gameObject().AddComponent<platform::ProductButton>();
    panel->metricoveButtonIAP = buy->gameObject().AddComponent<MetricoveButtonIAP>();
    auto* support = buy->gameObject().AddComponent<ButtonIAPSupport>();
    support->enableCatalogPriceFallback = false;
    support->_txtPrice = price;
    panel->buttonIAPSupport = support;
    return panel;
}

PurchaseBonusTimer* BuildTimer(platform::GameObject& parent) {
    platform::GameObject* root = UiTemplate::Child(parent, "Timer", {0, 0}, {300, 60});
    auto* timer = root->AddComponent<PurchaseBonusTimer>();
    // With the flag off and no clockAnim assigned, the timer's UpdateDisplayedTime just writes the
    // text and never tries to align an animation.
    timer->enableClockAnim = false;
    timer->timerText = UiTemplate::TextChild(*root, "TxtTime", {0, 0}, {300, 60}, "");
    return timer;
}

}  // namespace purchase_bonus_ui
