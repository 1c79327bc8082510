/*
 * Decides whether the home flow should open the starter pack popup, and opens it. The check picks
 * one reason in a fixed order, last chance, then first showing, then daily reminder, and the
 * execution reads that reason back to choose what to save and which placement to report. The
 * payload's marks are saved before the popup is pushed, and a failed push resumes the flow that
 * was paused for it.
 */
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"

#include <functional>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"

bool StarterPackIapStepSO::OnCanExecute() {
    const auto payload = StarterPackIapService::FindPayload();
    if (!payload || !StarterPackIapService::CanShow()) return false;
    if (TimedOffer::IsRealtimeEndSession(*payload) && payload->hasLastChance)
        return SetResultOk(static_cast<int32_t>(Reason::LastChance));
    const GameData* data = GameData::Instance();
    // Level 4 fails this test and goes on to the daily one; level 5 passes.
    if (!payload->firstOpenPopup && data && data->Level() > FirstTimeMinLevel)
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (!payload->dailyOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
    return false;
}

platform::Routine StarterPackIapStepSO::OnExecute() {
    const auto reason = static_cast<Reason>(GetReason());
    if (reason == Reason::LastChance) {
        const auto payload = StarterPackIapService::FindPayload();
        // Spent before the push, so a session past its end is not offered a second last chance.
        if (payload && TimedOffer::IsRealtimeEndSession(*payload)) {
            payload->hasLastChance = false;
            StarterPackIapService::SavePayload(payload);
        }
    }
    StarterPackIapService::OnOpenPopup();
    Metricove::Data().IAPPlacement =
        reason == Reason::FirstTime ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow) flow->PauseFlow<StarterPackIapStepSO>("starter_pack_popup");
    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    if (frames) {
        StarterPackIapPopup::RegisterTemplate();
        co_await frames->PushAndWait<StarterPackIapPopup>([&pushed](StarterPackIapPopup* popup) { pushed = popup != nullptr; });
    }
    if (!pushed) {
        // Nothing will close: the flow must not wait for a popup that never showed.
        platform::Debug::LogError(std::string(StarterPackIapService::LogTag) + "the popup could not open");
        // Read again, since the manager may have gone while the push was awaited.
        if ((flow = HomeFlowManager::Instance()))
            flow->ResumeFlow<StarterPackIapStepSO>("starter_pack_not_shown");
    }
}
