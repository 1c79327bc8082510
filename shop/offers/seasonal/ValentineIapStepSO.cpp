/*
 * Decides whether the Valentine offer opens by itself on the home flow, then opens it. The check
 * hands one reason to the execution through SetResultOk and GetReason, and that reason selects the
 * state change and the analytics placement made before the popup. The flow is paused before the
 * popup is awaited, so each path past the pause needs a later resume.
 */
#include "shop/offers/seasonal/ValentineIapStepSO.h"

#include <functional>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/seasonal/ValentineIapService.h"

bool ValentineIapStepSO::OnCanExecute() {
    using S = ValentineIapService;
    // The package ran out while the session has time: move down the ladder (without saving yet).
    if (!S::CanShow() && S::CanSwitchPack(false, true) && S::ShowNextPack(false, false))
        return SetResultOk(static_cast<int32_t>(Reason::DegradePack));
    const auto payload = S::FindPayload();
    // Switched off, the offer shows nothing, whatever a stored session says.
    if (!payload || !EventService::IsValentineIapEnabled() || !TimedOffer::IsValidLoginTime(*payload) ||
        TimedOffer::IsSessionExpiredOffer(*payload) || payload->isClosedSession)
        return false;
    // Tested before the launch flag, so a session not yet shown reports FirstTime even when the
    // flag is set too.
    if (!payload->firstOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (S::NewSessionOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::SessionReminder));
    return false;
}

platform::Routine ValentineIapStepSO::OnExecute() {
    using S = ValentineIapService;
    const auto reason = static_cast<Reason>(GetReason());
    // Leaving here comes before PauseFlow, so no resume is owed and the launch flag keeps its
    // value.
    if (reason == Reason::DegradePack && !S::ShowNextPack(false, true)) co_return;
    if (reason == Reason::FirstTime) S::OnFirstOpenPopup();
    // Cleared for all three reasons, so a first showing or a package change also uses up this
    // launch's reminder.
    S::NewSessionOpenPopup = false;
    Metricove::Data().IAPPlacement =
        reason == Reason::FirstTime ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<ValentineIapStepSO>("valentine_iap");
    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    std::function<void(ValentineIapPopup*)> onPushed = [&pushed](ValentineIapPopup* popup) { pushed = popup != nullptr; };
    if (frames) co_await frames->PushAndWait<ValentineIapPopup>(std::move(onPushed));
    // No popup to close: nothing would ever resume the flow.
    if (!pushed)
        if (HomeFlowManager* flow = HomeFlowManager::Instance())
            flow->ResumeFlow<ValentineIapStepSO>("valentine_iap_no_popup");
}
