/*
 * Opens the deal by itself on the home flow, either starting a new session or reminding once of a
 * running one. OnCanExecute only picks the reason; the session is written in OnExecute. The flow
 * is paused before the popup is awaited, and resumed here only when no popup was pushed.
 */
#include "shop/offers/secret_deal/SecretDealStepSO.h"

#include <string>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/secret_deal/SecretDealPopup.h"
#include "shop/offers/secret_deal/SecretDealService.h"

bool SecretDealStepSO::OnCanExecute() {
    if (SecretDealService::CanInitPayload()) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    const auto payload = SecretDealService::FindPayload();
    if (payload && TimedOffer::IsValidLoginTime(*payload) && SecretDealService::CanInteractButton() &&
        SecretDealService::NewSessionOpenPopup)
        return SetResultOk(static_cast<int32_t>(Reason::SessionReminder));
    return false;
}

platform::Routine SecretDealStepSO::OnExecute() {
    const auto reason = static_cast<Reason>(GetReason());
    if (reason == Reason::FirstTime) {
        // InitPayload must come first: OnFirstOpenPopup needs a stored payload, and the flag that
        // InitPayload raises is cleared last, or a reminder could follow in the same launch.
        SecretDealService::InitPayload();
        SecretDealService::OnFirstOpenPopup();
        SecretDealService::NewSessionOpenPopup = false;
        Metricove::Data().IAPPlacement = IAPPlacement::reach_level;
    } else if (reason == Reason::SessionReminder) {
        SecretDealService::NewSessionOpenPopup = false;
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    } else {
        co_return;
    }
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow) flow->PauseFlow<SecretDealStepSO>("secret_deal_popup");
    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    if (frames) {
        SecretDealPopup::RegisterTemplate();
        // The callback holds pushed by reference; the variable lives in the coroutine frame, so it
        // stays valid across the wait.
        co_await frames->PushAndWait<SecretDealPopup>([&pushed](SecretDealPopup* popup) { pushed = popup != nullptr; });
    }
    if (!pushed) {
        // Nothing will close: the flow must not wait for a popup that never showed.
        platform::Debug::LogError(std::string(SecretDealService::LogTag) + "the popup could not open");
        // The manager is fetched again, since it may have changed while the coroutine was
        // suspended.
        if ((flow = HomeFlowManager::Instance())) flow->ResumeFlow<SecretDealStepSO>("secret_deal_not_shown");
    }
}
