/*
 * Decides whether the home flow should open the special deal popup, and opens it. OnCanExecute
 * tests the reasons in a fixed order, first time, last chance, new cycle, and stores the first
 * that fits; OnExecute reads it back, spends the matching mark and waits for the popup to close.
 */
#include "shop/special_deal/SpecialDealStepSO.h"

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameData.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/special_deal/SpecialDealPopup.h"

bool SpecialDealStepSO::OnCanExecute() {
    if (!StarterPackIapService::CanShowSpecialDeal()) return false;
    GameData* data = GameData::Instance();
    if (!data) return false;
    // Tested before the bought flag and the end time, so a forced first showing outranks both.
    if (data->HasForced(Feature::SpecialDeal)) {
        MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    // The read may itself settle the last chance (and answer the minimum) when the deal can no
    // longer show.
    const platform::DateTime end = data->TryGetSpecialDealEndTime();
    const bool bought = RuzIRE::IsBuySpecialDeal();
    // IsSpecialLastChance is asked after the end time was read, since that read can change its
    // answer. MinValue has to be excluded because now is later than it, which would pass for a
    // finished window.
    if (!bought && !data->IsSpecialLastChance() && end != platform::DateTime::MinValue() &&
        platform::DateTime::Now() > end) {
        MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::LastChance));
    }
    // With the switch off, level 16 qualifies and level 15 does not; with it on, the level is not
    // considered. Unlike the two reasons above, this one does not mark the force bypass.
    if ((EventService::IsStarterPackIapEnabled() || data->Level() >= NewCycleMinLevel) && !bought &&
        TempData::IsSpecialDealNewCycle)
        return SetResultOk(static_cast<int32_t>(Reason::NewCycle));
    return false;
}

platform::Routine SpecialDealStepSO::OnExecute() {
    Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    GameData* data = GameData::Instance();
    switch (static_cast<Reason>(GetReason())) {
        case Reason::NewCycle:
            TempData::IsSpecialDealNewCycle = false;
            // Stores the switch's present state in the record, where GetPackName reads it: a
            // player let in by level alone gets false and the single name "specialdeal".
            if (data) data->SetIsNewSpecialDealLogic(EventService::IsStarterPackIapEnabled());
            platform::Debug::Log("SpecialDealStepSO - NewCycle");
            break;
        case Reason::LastChance:
            platform::Debug::Log("SpecialDealStepSO - Execute LastChance");
            break;
        case Reason::FirstTime:
            platform::Debug::Log("SpecialDealStepSO - Execute First Time");
            // Spent before the popup opens, so a failed push does not bring the first-time reason
            // back.
            if (data) data->ClearForced(Feature::SpecialDeal);
            TempData::IsSpecialDealNewCycle = false;
            break;
        default:
            co_return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    SpecialDealPopup::RegisterTemplate();
    bool pushed = false;
    // The flag lives in the coroutine's frame, so the captured reference stays valid across the
    // wait.
    co_await frames->PushAndWait<SpecialDealPopup>([&pushed](SpecialDealPopup* popup) { pushed = popup != nullptr; });
    if (!pushed) platform::Debug::LogError("SpecialDealStepSO - the special deal popup could not open");
}
