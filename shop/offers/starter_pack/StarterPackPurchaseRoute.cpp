// The starter pack's purchase route (route 11).
#include "shop/offers/starter_pack/StarterPackPurchaseRoute.h"

#include <string>

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/starter_pack/StarterPackPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// "medium" wins over "big" (a name with both is the second pack); case-sensitive.
StarterPackType StarterPack(const std::string& packName) {
    if (packName.find("medium") != std::string::npos) return StarterPackType::SecondPack;
    if (packName.find("big") != std::string::npos) return StarterPackType::ThirdPack;
    // Small packs land here whatever their price point: starterpacksmall1 to starterpacksmall3 all
    // give FirstPack, as does an empty or unknown name.
    return StarterPackType::FirstPack;
}

}  // namespace

void RegisterStarterPackPurchaseRoute() {
    // The unregister call removes the route by this key, so both places must use the same text.
    IAPPurchaseRoutes::Add(
        "starter_pack",
        IAPPurchaseRoute::ForLogicIds(11, L::StarterPack, L::StarterPack, [](IAPManager&, Context& c) {
            // The pack comes from the purchased entry's name, not from the stored payload.
            StarterPackIapService::OnPurchaseComplete(c.homeScreen, StarterPack(c.entry.packName));
        }));
}

void UnregisterStarterPackPurchaseRoute() {
    IAPPurchaseRoutes::Remove("starter_pack");
}
