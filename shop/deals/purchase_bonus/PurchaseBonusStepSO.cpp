/*
 * Decides whether the popup step runs and then runs it. OnCanExecute() needs a manager, a payload
 * and a valid login time, and, unless a session has just started, also an unused daily showing and
 * a session or pending expired offer. OnExecute() consumes the just-started flags and writes the
 * daily mark, so its writes feed the next OnCanExecute(). The popup is pushed last, and the
 * routine waits on it.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "player_data/record/GameData.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"

bool PurchaseBonusStepSO::OnCanExecute() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return false;
    if (!PurchaseBonusService::FindPayLoad()) return false;
    if (!PurchaseBonusService::IsValidLoginTime()) return false;
    // A session started at this home entry opens the popup even when it was shown earlier today.
    if (!PurchaseBonusManager::IsJustStartedSession()) {
        const GameData* record = GameData::Instance();
        if (!record || record->HasShownPurchaseBonusFirstTimeInDay()) return false;
        if (!manager->HasActiveSession() && !manager->HasPendingExpiredOffer()) return false;
    }
    return SetResultOk(0);
}

platform::Routine PurchaseBonusStepSO::OnExecute() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->IsPurchaseBonusAvailable()) co_return;
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->ConsumeJustStartedFlag(PurchaseBonusService::EventId);
    PurchaseBonusManager::ConsumeJustStartFlag();
    if (GameData* record = GameData::Instance()) {
        // The record is read here before it is set to true below: the first run reports
        // reach_level, later ones home_auto_popup. Swapping the two would lose the first value.
        Metricove::Data().IAPPlacement =
            record->StartPurchaseBonusReachLevel() ? IAPPlacement::home_auto_popup : IAPPlacement::reach_level;
        record->SetStartPurchaseBonusReachLevel(true);
        record->MarkShownPurchaseBonusFirstTimeInDay();
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    PurchaseBonusPopup::RegisterTemplate();
    co_await frames->PushAndWait<PurchaseBonusPopup>();
}
