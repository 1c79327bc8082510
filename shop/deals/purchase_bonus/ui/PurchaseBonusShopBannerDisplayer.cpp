/*
 * Fills the shop entry's banner with the look that the manager's strategy holds for the stored set
 * and tier. InitDisplay looks up manager, strategy, table and stage in turn, and the first one
 * missing ends in the fallback object. It adds a copy without clearing earlier ones, so
 * ResetDisplay has to run before it, as ForceRefresh does.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopBannerDisplayer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"

void PurchaseBonusShopBannerDisplayer::ResetDisplay() {
    purchase_bonus_ui::ClearSlot(shopBannerParent.Get(), shopBannerFallback.Get());
}

void PurchaseBonusShopBannerDisplayer::InitDisplay() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    const PurchaseBonusStrategy* strategy = manager ? manager->GetStrategyBySet(set) : nullptr;
    if (!strategy) return purchase_bonus_ui::ShowFallback(shopBannerFallback.Get(), true);
    const auto* table = strategy->ShopBannerStages();
    // Only an absent table is logged; a missing manager, strategy or tier goes to the fallback
    // silently.
    if (!table) {
        platform::Debug::LogError(platform::Format(StageErrorFormat, set, tier, "the shop-banner-stage table is missing"));
        return purchase_bonus_ui::ShowFallback(shopBannerFallback.Get(), true);
    }
    const auto it = table->find(tier);
    if (it == table->end() || !it->second) return purchase_bonus_ui::ShowFallback(shopBannerFallback.Get(), true);
    purchase_bonus_ui::FillSlot(shopBannerParent.Get(), shopBannerFallback.Get(), it->second->Banner());
}
