/*
 * Decides whether the home flow should open the streak deal and then opens it. OnCanExecute stores
 * the reason for the showing in the step's result, and OnExecute reads it back to choose the
 * analytics placement, so the check has to succeed before the step runs.
 */
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeStepSO.h"

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizePopup.h"

bool SamePriceBiggerPrizeStepSO::OnCanExecute() {
    if (!EventService::IsBlackFridayEnabled() || !EventService::IsBlackFridayStreakDealEnabled()) return false;
    const auto payload = BlackFridayService::FindPayload();
    if (!payload) return false;
    const bool unlocked = BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP();
    // The first showing is tested before the daily reminder, so when both apply the popup counts
    // as a first opening.
    if (unlocked && !payload->firstOpenSamePriceBiggerPrizePopup)
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (unlocked && BlackFridayService::IsNewDayForSamePriceBiggerPrizePopup)
        return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
    return false;
}

platform::Routine SamePriceBiggerPrizeStepSO::OnExecute() {
    IAPPlacement placement = IAPPlacement::none;
    switch (static_cast<Reason>(GetReason())) {
        case Reason::FirstTime:
            BlackFridayService::CheckFirstSamePriceBiggerPrizePopup();
            placement = IAPPlacement::reach_level;
            break;
        case Reason::DailyReminder:
            placement = IAPPlacement::home_auto_popup;
            break;
        default:
            // Without a known reason nothing is opened and the new-day flag stays untouched.
            co_return;
    }
    // Set before the push, because the popup copies this placement when it is shown.
    BlackFridayService::CurrentIAPPlacementType = placement;
    // The first showing uses up the new-day flag too, so a reminder does not follow it on the same
    // day.
    BlackFridayService::IsNewDayForSamePriceBiggerPrizePopup = false;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    SamePriceBiggerPrizePopup::RegisterTemplate();
    bool pushed = false;
    // The callback writes to a local by reference. That local lives in the coroutine's frame,
    // which stays alive across the wait.
    co_await frames->PushAndWait<SamePriceBiggerPrizePopup>([&pushed](SamePriceBiggerPrizePopup* popup) { pushed = popup != nullptr; });
    if (!pushed) platform::Debug::LogError("[BlackFridayService] the streak-deal popup could not open");
}
