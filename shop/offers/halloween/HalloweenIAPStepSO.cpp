/*
 * Gathers the offer's state into a plain Facts value and lets ShouldShow, which reads nothing
 * else, decide on a showing. OnCanExecute and OnExecute both run this decision on freshly found
 * payloads, and OnExecute stamps the showing before it pushes the popup.
 */
#include "shop/offers/halloween/HalloweenIAPStepSO.h"

#include <memory>

#include "events/EventService.h"
#include "shop/offers/halloween/HalloweenIAPPopup.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "ui_kit/frames/FrameManager.h"

bool HalloweenIAPStepSO::ShouldShow(const Facts& f) {
    if (!f.hasPayload || f.timeCheat || !f.remoteEnabled) return false;
    // A bought offer is never pushed again, whatever its service reports.
    if (!f.unlocked || f.purchased) return false;
    return !f.firstOpened || f.newDay;
}

HalloweenIAPStepSO::Facts HalloweenIAPStepSO::GatherFacts(const HalloweenIapPayload* payload) {
    Facts f;
    f.hasPayload = payload != nullptr;
    f.timeCheat = HalloweenIapService::_isTimeSkipper;
    f.remoteEnabled = EventService::IsHalloweenIAPEnabled();
    f.unlocked = HalloweenIapService::IsUnlockIAP();
    // Without a payload these three keep their defaults; ShouldShow refuses on hasPayload before
    // it looks at them.
    if (payload) {
        f.purchased = !payload->packagePurchase.empty();
        f.firstOpened = payload->firstOpenIAPPopup;
        f.newDay = HalloweenIapService::IsNewDayForDailyPopup(payload);
    }
    return f;
}

bool HalloweenIAPStepSO::OnCanExecute() {
    const std::shared_ptr<HalloweenIapPayload> payload = HalloweenIapService::FindPayload();
    if (!ShouldShow(GatherFacts(payload.get()))) return false;
    return SetResultOk(0);
}

platform::Routine HalloweenIAPStepSO::OnExecute() {
    std::shared_ptr<HalloweenIapPayload> payload = HalloweenIapService::FindPayload();
    // The state may have changed since OnCanExecute. Passing this test also proves the payload is
    // not null for the lines below.
    if (!ShouldShow(GatherFacts(payload.get()))) co_return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // Set before MarkDailyPopupShown, whose save then stores this flag together with the day's
    // stamp.
    payload->firstOpenIAPPopup = true;
    HalloweenIapService::MarkDailyPopupShown(payload);
    HalloweenIAPPopup::RegisterTemplate();
    co_await frames->PushAndWait<HalloweenIAPPopup>();
}
