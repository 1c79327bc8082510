/*
 * Builds the shop entry's template and brings a live entry in line with the manager's current
 * offer. The template wires a banner displayer and a reward panel into the item, and RefreshUI
 * gives both the same set and tier before rebuilding them. An entry with no offer to show is
 * deactivated, and a later successful refresh activates it again.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopItem.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopBannerDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

void PurchaseBonusShopItem::RegisterTemplate() {
    purchase_bonus_ui::RegisterBundledLooks();
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* item = root.AddComponent<PurchaseBonusShopItem>();
        platform::GameObject* bannerSlot = UiTemplate::Child(root, "Banner", {0, 300}, {800, 200});
        auto* banner = bannerSlot->AddComponent<PurchaseBonusShopBannerDisplayer>();
        banner->shopBannerParent = &bannerSlot->transform();
        // The fallback sits beside the banner slot, not inside it, because ClearSlot destroys
        // every child of the slot.
        banner->shopBannerFallback =
            &UiTemplate::TextChild(root, "BannerFallback", {0, 300}, {800, 200}, "Purchase Bonus")->gameObject();
        item->bannerDisplayer = banner;
        item->rewardDisplayer = purchase_bonus_ui::BuildRewardPanel(root);
    });
}

bool PurchaseBonusShopItem::RefreshUI() {
    PurchaseBonusShopBannerDisplayer* banner = bannerDisplayer.Get();
    if (!banner) {
        platform::Debug::LogError("Banner Displayer reference is missing!");
        return false;
    }
    PurchaseBonusRewardDisplayer* rewards = rewardDisplayer.Get();
    if (!rewards) {
        platform::Debug::LogError("Reward Displayer reference is missing!");
        return false;
    }
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->ShouldKeepOfferVisibleInCurrentHomeContext() || manager->IsCompletedProgression()) {
        gameObject().SetActive(false);
        return false;
    }
    const PurchaseBonusOffer offer = manager->CurrentOffer();
    // Both pairs are stored before any rebuild, since the rebuild reads the stored set and tier.
    banner->SetupShopBanner(offer.Set, offer.Tier);
    rewards->SetupReward(offer.Set, offer.Tier);
    banner->ForceRefresh();
    rewards->ResetDisplay();
    rewards->InitDisplay();
    // Activating an inactive entry also runs the banner's OnEnable, which rebuilds it from the
    // stored pair; its reset removes the copy placed above, so the banner is not doubled.
    gameObject().SetActive(true);
    return true;
}
