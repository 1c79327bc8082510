// The recurring offers' home-flow steps.
#include <string>

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"

namespace {

// The step's reason: the first automatic opening of the session, or the once-per-launch one.
template <class Service, class Payload>
int32_t OpenReason(const std::shared_ptr<Payload>& payload) {
    if (!payload || !TimedOffer::IsValidLoginTime(*payload) || !Service::CanShow()) return -1;
    if (!payload->firstOpenPopup) return 0;
    return Service::NewSessionOpenPopup ? 1 : -1;
}

// Either showing spends this launch's reminder: the first one of a session counts as it too, so the
// popup does not open again on a later home visit of the same launch.
template <class Service>
void TakeReason(int32_t reason) {
    if (reason == 0) {
        Service::OnFirstOpenPopup();
        Metricove::Data().IAPPlacement = IAPPlacement::reach_level;
    } else {
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    }
    Service::NewSessionOpenPopup = false;
}

// Pauses the flow for Step, pushes Popup and waits for it to show; when it cannot, the flow is
// resumed at once, so nothing waits for a popup that never came.
template <class Step, class Popup>
platform::Routine OpenPopup(const char* tag) {
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow) flow->PauseFlow<Step>(std::string(tag) + "_popup");
    bool pushed = false;
    if (FrameManager* frames = FrameManager::Instance())
        co_await frames->PushAndWait<Popup>([&pushed](Popup* popup) { pushed = popup != nullptr; });
    if (!pushed) {
        platform::Debug::LogError(std::string(tag) + ": the popup could not open");
        if ((flow = HomeFlowManager::Instance())) flow->ResumeFlow<Step>(std::string(tag) + "_not_shown");
    }
}

}  // namespace

bool RecurringOneOrAllStepSO::OnCanExecute() {
    const int32_t reason =
        OpenReason<RecurringOneOrAllService>(RecurringOneOrAllService::FindPayload());
    return reason >= 0 && SetResultOk(reason);
}

platform::Routine RecurringOneOrAllStepSO::OnExecute() {
    TakeReason<RecurringOneOrAllService>(GetReason());
    co_await OpenPopup<RecurringOneOrAllStepSO, RecurringOneOrAllPopup>("recurring_one_or_all");
}

bool Recurring1Plus1StepSO::OnCanExecute() {
    const int32_t reason = OpenReason<Recurring1Plus1Service>(Recurring1Plus1Service::FindPayload());
    return reason >= 0 && SetResultOk(reason);
}

platform::Routine Recurring1Plus1StepSO::OnExecute() {
    TakeReason<Recurring1Plus1Service>(GetReason());
    co_await OpenPopup<Recurring1Plus1StepSO, Recurring1Plus1Popup>("recurring_1plus1");
}

bool Recurring1Plus1FollowUpStepSO::OnCanExecute() {
    if (!EventService::IsRecurring1Plus1Enabled()) return false;
    const auto payload = Recurring1Plus1Service::FindPayload();
    return payload && TimedOffer::IsSessionExpiredOffer(*payload) && payload->isPurchasePack &&
           !payload->isClaimFree && SetResultOk(0);
}

platform::Routine Recurring1Plus1FollowUpStepSO::OnExecute() {
    // Claimed, saved and granted before the presentation; a presentation that cannot open
    // resumes the flow itself.
    if (!Recurring1Plus1Service::ClaimFreePack(platform::FindObjectOfType<HomeFrame>(), true))
        platform::Debug::LogError("recurring_1plus1: no bought and unclaimed free pack to give");
    co_return;
}
