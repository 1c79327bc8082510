/*
 * Hooks the deal into the close of the purchase-success screen, so the home flow can carry on from
 * the deal's step.
 */
#include "shop/special_deal/SpecialDealPurchaseSuccessContinuation.h"

#include "home/flow/HomeFlowManager.h"
#include "shop/presentation/PurchaseSuccessCloseHooks.h"
#include "shop/special_deal/SpecialDealStepSO.h"

namespace {

// Add and Remove share this key, so the hook can be found again.
constexpr const char* kSpecialDeal = "special_deal";

void ResumeSpecialDealStep() {
    // Without a flow manager there is no paused step, and the hook does nothing.
    if (!HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<SpecialDealStepSO>("");
}

}  // namespace

void RegisterSpecialDealPurchaseSuccessContinuation() {
    // Between the no-ads bundle (10) and the ad choice (30).
    PurchaseSuccessCloseHooks::AfterFlight().Add(kSpecialDeal, &ResumeSpecialDealStep, 20);
}

void UnregisterSpecialDealPurchaseSuccessContinuation() {
    PurchaseSuccessCloseHooks::AfterFlight().Remove(kSpecialDeal);
}
