/*
 * Offers the card-treasures popup as a home-flow step. The check passes only with a manager, a
 * valid clock, an available offer and a pending auto-open; execution then marks the day, sets the
 * analytics placement, pauses the flow and waits on the popup.
 */
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"

bool BirthdayIap2StepSO::OnCanExecute() {
    const BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    if (!manager || !BirthdayIap2Service::IsValidLoginTime() || !manager->IsBirthdayIap2Available() ||
        !manager->ShouldAutoOpen())
        return false;
    return SetResultOk(static_cast<int32_t>(Reason::AutoPopup));
}

platform::Routine BirthdayIap2StepSO::OnExecute() {
    if (!BirthdayIap2Manager::Find()) co_return;
    BirthdayIap2Service::MarkAutoPopupShownToday();
    // Read before ConsumeJustStartedSession runs, and set before the push because the popup hands
    // this placement to its package slots.
    Metricove::Data().IAPPlacement =
        BirthdayIap2Manager::IsJustStartedSession() ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    BirthdayIap2Manager::ConsumeJustStartedSession();
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<BirthdayIap2StepSO>("");
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    BirthdayIap2Popup::RegisterTemplate();
    co_await frames->PushAndWait<BirthdayIap2Popup>();
}
