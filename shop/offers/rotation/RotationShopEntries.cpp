#include "shop/offers/rotation/RotationShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/rotation/RotationIAPShopItem.h"

namespace {

constexpr const char* kKey = "rotation";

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
        for (RotationIAPShopItemManager* rotation :
             {static_cast<RotationIAPShopItemManager*>(limited.AddComponent<LuckyChanceShopItemManager>()),
              static_cast<RotationIAPShopItemManager*>(limited.AddComponent<SurpriseBoostShopItemManager>()),
              static_cast<RotationIAPShopItemManager*>(limited.AddComponent<HappyHourShopItemManager>())}) {
            rotation->scoller = &page.carousel;
            rotation->parentTf = &page.panels;
            rotation->homeShop = &page.shop;
        }
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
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
