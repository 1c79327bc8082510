// The two summer offers' home-flow steps: one shape, over each offer's service and popup.
#include <functional>
#include <utility>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SummerOffer1Popup.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"

namespace {

// FirstTime while the session's first showing has not happened, SessionReminder once per launch.
template <class Service, class Step>
bool CanExecuteSummer(Step& step) {
    auto payload = Service::FindPayload();
    // CanShow is asked last because it can change the payload: it raises the cached login and, for
    // the second offer, may save a closed mark. A clock set back below the stored login stops
    // before that.
    if (!payload || !TimedOffer::IsValidLoginTime(*payload) || !Service::CanShow()) return false;
    if (!payload->firstOpenPopup) return step.SetResultOk(static_cast<int32_t>(Step::Reason::FirstTime));
    // Set at login and cleared by either showing below, so a launch that had the first showing
    // gets no reminder as well.
    if (Service::NewSessionOpenPopup) return step.SetResultOk(static_cast<int32_t>(Step::Reason::SessionReminder));
    return false;
}

template <class Service, class Step, class Popup>
platform::Routine ExecuteSummer(Step& step, const char* tag) {
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (step.GetReason() == static_cast<int32_t>(Step::Reason::FirstTime)) {
        // Saved before the popup is pushed, so the first showing counts as used even if the popup
        // then fails to open.
        Service::OnFirstOpenPopup();
        Service::NewSessionOpenPopup = false;
        Metricove::Data().IAPPlacement = IAPPlacement::reach_level;
        // Each pause needs one resume: from the popup's close button, from the end of the purchase
        // presentation, or from onPushed when no popup came up.
        if (flow) flow->PauseFlow<Step>(tag);
    } else {
        Service::NewSessionOpenPopup = false;
        if (flow) flow->PauseFlow<Step>(tag);
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    }
    FrameManager* frames = FrameManager::Instance();
    // A popup that cannot open never closes: the flow must not wait on it.
    std::function<void(Popup*)> onPushed = [](Popup* popup) {
        if (popup) return;
        if (HomeFlowManager* running = HomeFlowManager::Instance()) running->ResumeFlow<Step>("no_popup");
    };
    if (!frames) {
        // Without a frame manager nothing would call the callback, so it is run by hand to resume
        // the flow just paused.
        onPushed(nullptr);
        co_return;
    }
    co_await frames->PushAndWait<Popup>(std::move(onPushed));
}

}  // namespace

// The step type is deduced from the argument; only the service has to be named.
bool SummerOffer1StepSO::OnCanExecute() { return CanExecuteSummer<SummerOffer1Service>(*this); }

platform::Routine SummerOffer1StepSO::OnExecute() {
    return ExecuteSummer<SummerOffer1Service, SummerOffer1StepSO, SummerOffer1Popup>(*this, "summer_offer1_step");
}

bool SummerOffer2StepSO::OnCanExecute() { return CanExecuteSummer<SummerOffer2Service>(*this); }

platform::Routine SummerOffer2StepSO::OnExecute() {
    return ExecuteSummer<SummerOffer2Service, SummerOffer2StepSO, SummerOffer2Popup>(*this, "summer_offer2_step");
}
