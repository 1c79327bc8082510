/*
 * Resumes the ad-choice and no-ads bundle steps after a purchase-success showing closes. Each step
 * is hooked into both close lists, after a tap and after a flight, with its own place in each. All
 * four hooks run the same template, which names its step by type.
 */
#include "shop/vip/NoAdsPurchaseSuccessContinuations.h"

#include <string>

#include "home/flow/HomeFlowManager.h"
#include "home/flow/UtilitySteps.h"
#include "shop/presentation/PurchaseSuccessCloseHooks.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPass.h"

namespace {

constexpr const char* kAdChoice = "ad_choice";
constexpr const char* kNoAdsBundle = "no_ads_bundle";

template <class Step>
void ResumeUnlessHeld() {
    // The hold is tested when the showing closes, not at registration, so one registration serves
    // held and free flows alike. Without a flow manager nothing happens.
    if (NoAdsVipPass::IsHoldingFlow() || !HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>("");
}

}  // namespace

void RegisterNoAdsPurchaseSuccessContinuations() {
    // After the tap the ad choice comes first; after a flight the bundle does, then the special
    // deal (order 20), then the ad choice.
    PurchaseSuccessCloseHooks::AfterTap().Add(kAdChoice, &ResumeUnlessHeld<AdChoiceStepSO>, 10);
    PurchaseSuccessCloseHooks::AfterTap().Add(kNoAdsBundle, &ResumeUnlessHeld<NoAdsBundleStepSO>, 20);
    PurchaseSuccessCloseHooks::AfterFlight().Add(kNoAdsBundle, &ResumeUnlessHeld<NoAdsBundleStepSO>, 10);
    PurchaseSuccessCloseHooks::AfterFlight().Add(kAdChoice, &ResumeUnlessHeld<AdChoiceStepSO>, 30);
}

void UnregisterNoAdsPurchaseSuccessContinuations() {
    // Each list is cleared separately: removing a key from one leaves its hook in the other.
    PurchaseSuccessCloseHooks::AfterTap().Remove(kAdChoice);
    PurchaseSuccessCloseHooks::AfterTap().Remove(kNoAdsBundle);
    PurchaseSuccessCloseHooks::AfterFlight().Remove(kNoAdsBundle);
    PurchaseSuccessCloseHooks::AfterFlight().Remove(kAdChoice);
}
