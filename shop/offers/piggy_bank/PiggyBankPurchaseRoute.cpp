// The piggy bank's purchase route (route 7).
#include "shop/offers/piggy_bank/PiggyBankPurchaseRoute.h"

#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseRoute.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

void RoutePiggyBank(IAPManager&, Context& c) {
    // CanResolvePurchase stopped a purchase without its session before anything was granted.
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    TempData::PurchasedPiggyBank = true;
    PiggyBankService::PiggyBankPurchased();
    payload->iapName = c.entry.packName;
    payload->iAPBoughtCount += 1;
    if (auto* frames = FrameManager::Instance()) frames->Push<PiggyBankPurchaseSuccessPopup>();
    PiggyBankService::SavePayLoad(payload);
    GameConst::InvokeChangePiggyBank({});
}

}  // namespace

void RegisterPiggyBankPurchaseRoute() {
    IAPPurchaseRoute route = IAPPurchaseRoute::ForLogicIds(7, L::PiggyBank1, L::PiggyBank2, RoutePiggyBank);
    route.canResolve = [](const IAPRewardCatalogSO::Entry&) {
        return PiggyBankService::FindPayload() != nullptr;
    };
    IAPPurchaseRoutes::Add("piggy_bank", std::move(route));
}

void UnregisterPiggyBankPurchaseRoute() {
    IAPPurchaseRoutes::Remove("piggy_bank");
}
