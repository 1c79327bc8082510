// The women's-day gift's two home-flow steps: the popup's showing and the free-pack follow-up.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayFollowUpStepSO.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

void ResumeFollowUp(const char* reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<WomenDayFollowUpStepSO>(reason);
}

// After the session ended: the next cycle may open a session, and the icon refreshes.
void AfterSessionEnded() {
    if (EventCycleManager* cycles = EventCycleManager::Instance())
        cycles->ProcessCycleOnHomeEnter(EventIds::WomenDayIap, &WomenDayService::InitPayload, false);
    GameConst::InvokeChangeWomenDay({});
}

}  // namespace

// ---------------------------------------------------------------- showing

bool WomenDayStepSO::OnCanExecute() {
    using S = WomenDayService;
    const auto payload = S::FindPayload();
    if (!EventService::IsWomenDayIapEnabled() || !payload || !TimedOffer::IsValidLoginTime(*payload) ||
        TimedOffer::IsRealtimeEndSession(*payload) || S::IsBuyFinalPack() || !S::NewSessionOpenPopup)
        return false;
    return SetResultOk(static_cast<int32_t>(payload->firstOpenPopup ? Reason::SessionReminder : Reason::FirstTime));
}

platform::Routine WomenDayStepSO::OnExecute() {
    const bool first = GetReason() == static_cast<int32_t>(Reason::FirstTime);
    if (first) WomenDayService::OnFirstOpenPopup();
    Metricove::Data().IAPPlacement = first ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    WomenDayService::NewSessionOpenPopup = false;
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<WomenDayPopup>();
}

// ---------------------------------------------------------------- free-pack follow-up

bool WomenDayFollowUpStepSO::OnCanExecute() {
    const auto payload = WomenDayService::FindPayload();
    // Once per session: the run ends it. Packs it could not claim (pending on a level outside the
    // ladder) stay counted, and would otherwise bring the step back at every home entry.
    if (!EventService::IsWomenDayIapEnabled() || !payload || payload->endedSession ||
        !TimedOffer::IsRealtimeExpiredOffer(*payload) || payload->freePackAvailable <= 0)
        return false;
    return SetResultOk(static_cast<int32_t>(Reason::None));
}

platform::Routine WomenDayFollowUpStepSO::OnExecute() {
    const auto payload = WomenDayService::FindPayload();
    if (!payload) co_return;
    payload->endedSession = true;
    WomenDayService::SavePayload(payload);
    if (HomeFlowManager* flow = HomeFlowManager::Instance())
        flow->PauseFlow<WomenDayFollowUpStepSO>("women_day_free_packs");

    // Granted before anything is shown: the session is ended already, so a presentation that
    // fails to open must not take the pending packs with it.
    const int32_t level = payload->packageId < 0 ? WomenDayConfig::GetMaxPackage() - 1 : payload->packageId;
    std::optional<std::vector<Reward>> claimed = WomenDayConfig::GetAllRewardAvailable();
    std::vector<Reward> rewards = claimed ? std::move(*claimed) : std::vector<Reward>{};
    bool any = false;
    for (const Reward& reward : rewards) any = any || reward.amount > 0;
    if (!any) {
        // Nothing could be claimed: no empty presentation, the session is over all the same.
        platform::Debug::LogWarning("[WomenDayFollowUpStepSO] no free pack could be claimed: nothing granted");
        AfterSessionEnded();
        ResumeFollowUp("women_day_free_packs_none");
        co_return;
    }
    RewardUtils::GrantRewards(rewards, "reward", WomenDayConfig::GetPackName(level), true, false, true);
    TempData::IsPauseUpdateCoinBar = true;

    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    std::function<void(PurchaseSuccessPopup*)> onPushed = [&pushed, rewards](PurchaseSuccessPopup* popup) {
        if (!popup) return;  // nothing was pushed
        pushed = true;
        popup->Init(
            rewards, BigRewardType::WomenDayIap, [](FrameBase*) { AfterSessionEnded(); }, true,
            [] { ResumeFollowUp("women_day_free_packs_splash"); }, "", false, false);
    };
    if (frames) co_await frames->PushAndWait<PurchaseSuccessPopup>(std::move(onPushed));
    if (!pushed) {
        platform::Debug::LogError("[WomenDayFollowUpStepSO] the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
        AfterSessionEnded();
        ResumeFollowUp("women_day_free_packs_no_presentation");
    }
}
