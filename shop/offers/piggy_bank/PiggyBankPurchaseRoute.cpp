// The piggy bank's purchase route (route 7).
#include "shop/offers/piggy_bank/PiggyBankPurchaseRoute.h"

#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseRoute.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// Buying grants nothing at once: it unlocks the bank's reached stages, and the coins are paid
// stage by stage by the claims in the bank's popup (or by the session's end step for the stages
// left unclaimed). The catalogue carries no rewards for the bank, or it would be paid twice.
void RoutePiggyBank(IAPManager&, Context& c) {
    // CanResolvePurchase stopped a purchase without its session before anything was granted; a
    // session gone since has no bank to unlock, so the purchase is undone for the store.
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) {
        platform::Debug::LogError("piggy_bank: bought without a session");
        IAPPurchaseRoutes::ReportNothingToGrant();
        return;
    }
    TempData::PurchasedPiggyBank = true;
    PiggyBankService::PiggyBankPurchased();
    payload->iapName = c.entry.packName;
    payload->iAPBoughtCount += 1;
    if (auto* frames = FrameManager::Instance()) frames->Push<PiggyBankPurchaseSuccessPopup>();
    PiggyBankService::SavePayLoad(payload);
    GameConst::InvokeChangePiggyBank({});
    c.grantedBy = "the piggy bank's stage claims";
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
