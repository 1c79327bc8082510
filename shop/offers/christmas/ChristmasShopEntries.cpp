/*
 * Plugs the Christmas bonus into the home shop under one key: an entry that builds, initialises
 * and follows its pack manager, and a condition answered by ChristmasIapService. Building puts the
 * manager on the limited-offer group, and the later steps look it up there again, doing nothing
 * when it is not found.
 */
#include "shop/offers/christmas/ChristmasShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/christmas/ChristmasIapBonusShopPackManager.h"
#include "shop/offers/christmas/ChristmasIapService.h"

namespace {
constexpr const char* kKey = "christmas";
}  // namespace

void RegisterChristmasShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        auto* christmas = page.limitedOffer.AddComponent<ChristmasIapBonusShopPackManager>();
        christmas->parent = &page.panels.gameObject().transform();
    };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* christmas = shop.FindInLimitedOffer<ChristmasIapBonusShopPackManager>()) christmas->Init(placement);
    };
    // Adding and removing must name the same shop and method, or the listener would outlive the
    // page's interest in it.
    entry.follow = [](HomeShop& shop, bool follow) {
        auto* christmas = shop.FindInLimitedOffer<ChristmasIapBonusShopPackManager>();
        if (!christmas) return;
        if (follow)
            christmas->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
        else
            christmas->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(kKey, [] { return ChristmasIapService::CanOpenChristmasIapBonus(); }, 40);
}

void UnregisterChristmasShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
