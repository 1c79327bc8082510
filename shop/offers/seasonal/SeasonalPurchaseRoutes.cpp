// The seasonal offers' purchase routes: Valentine (route 9), the spring gift (10) and the summer offers (20).
#include "shop/offers/seasonal/SeasonalPurchaseRoutes.h"

#include <cctype>
#include <string>

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/seasonal/SeasonalPurchaseRoutes.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// The spring gift's pack from its pack name: an even last digit is the second pack, anything else
// (an odd digit, a letter, an empty name) the first.
MinorPackType SpringGiftPack(const std::string& packName) {
    if (packName.empty()) return MinorPackType::FirstPack;
    const unsigned char last = static_cast<unsigned char>(packName.back());
    return std::isdigit(last) && last % 2 == 0 ? MinorPackType::SecondPack : MinorPackType::FirstPack;
}

}  // namespace

void RegisterSeasonalPurchaseRoutes() {
    IAPPurchaseRoutes::Add(
        "valentine", IAPPurchaseRoute::ForLogicIds(
                         9, L::ValentineIapSmall, L::ValentineIapExtraLarge, [](IAPManager&, Context& c) {
                             ValentineIapService::OnPurchaseComplete(
                                 c.homeScreen, static_cast<int32_t>(c.entry.logicId) -
                                                   static_cast<int32_t>(L::ValentineIapSmall));
                         }));
    IAPPurchaseRoutes::Add(
        "spring_gift",
        IAPPurchaseRoute::ForLogicIds(10, L::SpringGiftIap, L::SpringGiftIap, [](IAPManager&, Context& c) {
            SpringDayIapService::ReceiveReward(c.homeScreen, SpringGiftPack(c.entry.packName),
                                               IAPManager::IAP_REWARD_REASON);
        }));
    // After the secret deal, in that order.
    IAPPurchaseRoutes::Add(
        "summer_offer2",
        IAPPurchaseRoute::ForLogicIds(
            20, L::SummerOffer2, L::SummerOffer2,
            [](IAPManager&, Context& c) { SummerOffer2Service::OnPurchaseComplete(c.homeScreen); }),
        1);
    IAPPurchaseRoutes::Add(
        "summer_offer1",
        IAPPurchaseRoute::ForLogicIds(
            20, L::SummerOffer1, L::SummerOffer1,
            [](IAPManager&, Context& c) { SummerOffer1Service::OnPurchaseComplete(c.homeScreen); }),
        2);
}

void UnregisterSeasonalPurchaseRoutes() {
    IAPPurchaseRoutes::Remove("valentine");
    IAPPurchaseRoutes::Remove("spring_gift");
    IAPPurchaseRoutes::Remove("summer_offer2");
    IAPPurchaseRoutes::Remove("summer_offer1");
}
