/*
 * Asks the handler whether the popup is wanted, opens it through the launcher and pauses the home
 * flow only if it opened.
 */
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Routine.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"

CardGuaranteedPackHandler& CardGuaranteedPackStepSO::Handler() const {
    return CardGuaranteedPackService::GetHandler(packType);
}

bool CardGuaranteedPackStepSO::OnCanExecute() {
    CardGuaranteedPackHandler& handler = Handler();
    // Logged before the check, so a refusal leaves its status in the log too.
    handler.LogCurrentStatus();
    if (!handler.ShouldShowPopUpThisSession()) return false;
    return SetResultOk(0);
}

platform::Routine CardGuaranteedPackStepSO::OnExecute() {
    // Stored before Show, so the popup opens with its placement already set.
    Metricove::Data().IAPPlacement =
        Handler().IsFirstPopUpEver() ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    // The launcher logs its own failure; without a popup the flow must not wait.
    if (!CardGuaranteedPackPopupLauncher::Show(packType, true, nullptr)) co_return;
    // Paused before the coroutine yields, so the flow is already held when this step ends.
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<CardGuaranteedPackStepSO>(PauseReason);
    co_await platform::WaitForNextFrame{};
}
