/*
 * Connects the level kits to the home shop through two registries sharing one key: a page entry
 * and a limited-offer condition. The entry's build puts the pack manager on the limited-offer
 * group, and init and follow later find it there again instead of keeping a pointer. Both
 * registrations must be removed together under that key.
 */
#include "shop/offers/level_kits/LevelKitShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/level_kits/HardLevelKitShopPackManager.h"

namespace {
constexpr const char* kKey = "level_kits";
}  // namespace

void RegisterLevelKitShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        auto* kits = page.limitedOffer.AddComponent<HardLevelKitShopPackManager>();
        kits->parent = &page.panels.gameObject().transform();  // the kit cards belong in the carousel's panels
    };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* kits = shop.FindInLimitedOffer<HardLevelKitShopPackManager>()) kits->Init(placement);
    };
    entry.follow = [](HomeShop& shop, bool follow) {
        // A page without the manager is left alone. Adding and removing name the same shop and
        // method, so unfollowing ends exactly the subscription that following made.
        auto* kits = shop.FindInLimitedOffer<HardLevelKitShopPackManager>();
        if (!kits) return;
        if (follow)
            kits->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
        else
            kits->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            GameData* data = GameData::Instance();
            // Either kit is enough; without player data the condition is false.
            return data && (data->CheckHardLevelKitActive() || data->CheckSuperHardLevelKitActive());
        },
        60);
}

void UnregisterLevelKitShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
