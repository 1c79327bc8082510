/*
 * Rebuilds the slot in two steps: ResetHomeIcon() clears it, then InitHomeIcon() looks up the
 * stage by set and tier and fills it with that stage's icon. Each early exit of the lookup shows
 * the fallback object instead.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIconDisplayer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"

void PurchaseBonusHomeIconDisplayer::ResetHomeIcon() {
    purchase_bonus_ui::ClearSlot(homeIconParent.Get(), homeIconFallback.Get());
}

void PurchaseBonusHomeIconDisplayer::InitHomeIcon() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return purchase_bonus_ui::ShowFallback(homeIconFallback.Get(), true);
    // Sets count from 1: before the manager has resolved an offer there is no look to find.
    if (set < 1) return purchase_bonus_ui::ShowFallback(homeIconFallback.Get(), true);
    // Stays null when the set has no strategy, the strategy has no table, or the tier is absent or
    // maps to null. All these cases meet in the one check below, so a missing table logs two
    // errors: its own and the general one.
    const PurchaseBonusHomeIconStage* stage = nullptr;
    if (const PurchaseBonusStrategy* strategy = manager->GetStrategyBySet(set)) {
        if (const auto* table = strategy->HomeIconStages()) {
            if (const auto it = table->find(tier); it != table->end()) stage = it->second;
        } else {
            platform::Debug::LogError(platform::Format(StageErrorFormat, set, tier, "the home-icon-stage table is missing"));
        }
    }
    if (!stage) {
        platform::Debug::LogError(platform::Format(NoDataFormat, set, tier));
        return purchase_bonus_ui::ShowFallback(homeIconFallback.Get(), true);
    }
    purchase_bonus_ui::FillSlot(homeIconParent.Get(), homeIconFallback.Get(), stage->Icon());
}
