/*
 * Names the first pass pack item that is active in the shop's hierarchy, using its card's
 * description; without one the line is empty.
 */
#include "HostMasterPassShop.h"

#include "events/streaks/season_pass/ui/MasterPassShopItem.h"
#include "platform/engine/GameObject.h"
#include "shop/HomeShop.h"

namespace tanglory {

std::string MasterPassShopLine(const HomeShop& shop) {
    for (const MasterPassShopItem* item : shop.GetComponentsInChildren<MasterPassShopItem>(false)) {
        if (!item->gameObject().activeInHierarchy()) continue;
        return "shop: pass pack " + HomeShop::DescribeCard(item->gameObject()).name;
    }
    return {};
}

}  // namespace tanglory
