/*
 * Chooses whether the home flow should open the Dazzling Drop popup now, and runs that showing.
 * OnCanExecute records a reason as the step's result, and OnExecute goes on only if GetReason
 * gives one of the same two reasons. The flow is paused before the push, and this code resumes it
 * only when no popup came up.
 */
#include "shop/offers/dazzling_drop/DazzlingDropStepSO.h"

#include <functional>
#include <utility>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"

bool DazzlingDropStepSO::OnCanExecute() {
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload || !TimedOffer::IsValidLoginTime(*payload) || !DazzlingDropService::CanShow()) return false;
    // The first showing wins over the daily one: with both flags unset the result is 1, and 2 is
    // possible only once firstOpenPopup is set.
    if (!payload->firstOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (!payload->dailyOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::Daily));
    return false;
}

platform::Routine DazzlingDropStepSO::OnExecute() {
    const int32_t reason = GetReason();
    if (reason != static_cast<int32_t>(Reason::FirstTime) && reason != static_cast<int32_t>(Reason::Daily)) co_return;
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow) flow->PauseFlow<DazzlingDropStepSO>("");
    Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    DazzlingDropPopup::RegisterTemplate();
    bool pushed = false;
    // The lambda writes to a local by reference, which holds because the coroutine frame keeps
    // that local alive across the co_await below.
    std::function<void(DazzlingDropPopup*)> onPushed = [&pushed](DazzlingDropPopup* popup) { pushed = popup != nullptr; };
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<DazzlingDropPopup>(std::move(onPushed));
    // No board to close: nothing else would resume the flow.
    if (!pushed)
        if (HomeFlowManager* f = HomeFlowManager::Instance()) f->ResumeFlow<DazzlingDropStepSO>("");
}
