/*
 * Puts the rotating packages on the shop page through two registrations under one key. The shop
 * entry adds an item manager for each sold package to the limited-offer group when the page is
 * built, and later connects or disconnects their refresh events to the shop. The limited-offer
 * condition answers separately whether at least one of those packages may show now. Registering
 * and unregistering have to cover the same pair.
 */
#include "shop/offers/rotation/RotationShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "shop/HomeShop.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/rotation/RotationIAPShopItem.h"

namespace {

constexpr const char* kKey = "rotation";

// The event's availability is asked first, so no package is matched for a rotation that is not
// available. Either art concept counts, because the concept changes the look and not whether the
// package is live.
bool RotationPackageShows(bool highValue, ERotationIAPPackage package) {
    RotationHomeOps& ops = RotationHomeOps::Current();
    if (!ops.RotationIsEventAvailableToShowWithoutCheckCheatingTime(highValue)) return false;
    return ops.RotationIsMatchCurrentPackageTypeAndConcept(highValue, package, EConcept::CC1) ||
           ops.RotationIsMatchCurrentPackageTypeAndConcept(highValue, package, EConcept::CC2);
}

}  // namespace

void RegisterRotationShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        platform::GameObject& limited = page.limitedOffer;
        // The casts bring three different component types to one base pointer type, which the
        // braced list needs to have a single element type.
        for (RotationIAPShopItemManager* rotation :
             {static_cast<RotationIAPShopItemManager*>(limited.AddComponent<LuckyChanceShopItemManager>()),
              static_cast<RotationIAPShopItemManager*>(limited.AddComponent<SurpriseBoostShopItemManager>()),
              static_cast<RotationIAPShopItemManager*>(limited.AddComponent<HappyHourShopItemManager>())}) {
            rotation->scoller = &page.carousel;
            rotation->parentTf = &page.panels;
            rotation->homeShop = &page.shop;
        }
    };
    // A card placed or removed changes the carousel's panels: the page takes them again, as for
    // every other card of the group.
    entry.follow = [](HomeShop& shop, bool follow) {
        // Without the group object there are no managers to connect, so the call does nothing.
        platform::GameObject* group = shop.objLimitedOffer.Get();
        if (!group) return;
        for (RotationIAPShopItemManager* rotation : group->GetComponentsInChildren<RotationIAPShopItemManager>(true)) {
            // Removal names the same shop and method as the adding, so the two calls pair up.
            if (follow)
                rotation->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
            else
                rotation->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
        }
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            // LuckyChance is asked of the high-value rotation, the other two of the low-value one.
            // The first match ends the search.
            return RotationPackageShows(true, ERotationIAPPackage::LuckyChance) ||
                   RotationPackageShows(false, ERotationIAPPackage::HappyHour) ||
                   RotationPackageShows(false, ERotationIAPPackage::SurpriseBoost);
        },
        70);
}

void UnregisterRotationShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
