// The spring-day gift's two home-flow steps: the popup's showings and the bonus follow-up.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SpringDayIapConfig.h"
#include "shop/offers/seasonal/SpringDayIapFollowUpStepSO.h"
#include "shop/offers/seasonal/SpringDayIapPopup.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

// The template argument names the step being paused, so the later Resume must be given the same
// step type.
template <class Step>
void Pause(const char* reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<Step>(reason);
}
template <class Step>
void Resume(const char* reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>(reason);
}

bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

}  // namespace

// ---------------------------------------------------------------- showings

bool SpringDayIapStepSO::OnCanExecute() {
    using S = SpringDayIapService;
    const auto payload = S::FindPayload();
    // The payload is tested first because the login check dereferences it.
    if (!payload || !TimedOffer::IsValidLoginTime(*payload) || !S::CanShow()) return false;
    // Takes precedence over the reminder: a session never shown before reports FirstTime even when
    // the launch flag is set too.
    if (!payload->firstOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (S::NewSessionOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::SessionReminder));
    return false;
}

platform::Routine SpringDayIapStepSO::OnExecute() {
    using S = SpringDayIapService;
    const bool first = GetReason() == static_cast<int32_t>(Reason::FirstTime);
    // Marked as shown before the popup opens, so the next OnCanExecute no longer reports FirstTime
    // for this session.
    if (first) S::OnFirstOpenPopup();
    // Cleared for both reasons, so a first showing also uses up this launch's reminder.
    S::NewSessionOpenPopup = false;
    Metricove::Data().IAPPlacement = first ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    // Has to come before the push: the popup's close resumes the flow, and a resume must find it
    // already paused.
    Pause<SpringDayIapStepSO>("spring_day_iap");
    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    // Capturing a local by reference works because it lives in the coroutine frame, which stays
    // alive while the await below is suspended.
    std::function<void(SpringDayIapPopup*)> onPushed = [&pushed](SpringDayIapPopup* popup) { pushed = popup != nullptr; };
    if (frames) co_await frames->PushAndWait<SpringDayIapPopup>(std::move(onPushed));
    // No popup to close: nothing would ever resume the flow.
    if (!pushed) Resume<SpringDayIapStepSO>("spring_day_iap_no_popup");
}

// ---------------------------------------------------------------- bonus follow-up

bool SpringDayIapFollowUpStepSO::OnCanExecute() {
    const auto payload = SpringDayIapService::FindPayload();
    if (!payload || !TimedOffer::IsValidLoginTime(*payload) || payload->isClosedSession) return false;
    // 2 and 4 are the two orders of having both packs. With the session not closed, that means the
    // bonus is still owed; progress 1 or 3 is only half the chest and gets no follow-up.
    const bool bothHad = payload->progress == 2 || payload->progress == 4;
    if (!bothHad || !TimedOffer::EndSessionByTime(*payload)) return false;
    return SetResultOk(static_cast<int32_t>(Reason::None));
}

platform::Routine SpringDayIapFollowUpStepSO::OnExecute() {
    const auto payload = SpringDayIapService::FindPayload();
    if (!payload) co_return;
    // Sits after the payload check, so the early return above never leaves the flow paused.
    Pause<SpringDayIapFollowUpStepSO>("spring_day_bonus");
    // Closes the session before anything is granted, so the bonus cannot be had twice.
    SpringDayIapService::UpdateProgressStatus(payload.get(), MinorPackType::BonusPack);
    const SpringDayIapConfig* config = SpringDayIapConfig::Instance();
    std::optional<std::vector<Reward>> bonus =
        config ? config->GetEachPackReward(payload->packId, MinorPackType::BonusPack) : std::nullopt;
    std::vector<Reward> rewards = bonus ? std::move(*bonus) : std::vector<Reward>{};
    // Uses the purchase reason but passes false for the fifth argument, where ReceiveReward passes
    // true for a purchase.
    RewardUtils::GrantRewards(rewards, SpringDayIapService::PurchaseReason, "reward", true, false, true);
    TempData::IsPauseUpdateCoinBar = true;
    // The home screen is searched for only while an engine is running, and the result may be null;
    // the callbacks treat that as inactive.
    platform::Ref<HomeFrame> home(platform::Engine::Current() ? platform::FindObjectOfType<HomeFrame>() : nullptr);

    FrameManager* frames = FrameManager::Instance();
    bool pushed = false;
    // Rewards and home are captured by value because the splash callbacks use them later; only the
    // flag refers back to this coroutine.
    std::function<void(PurchaseSuccessPopup*)> onPushed = [&pushed, rewards, home](PurchaseSuccessPopup* popup) {
        if (!popup) return;  // nothing was pushed
        pushed = true;
        popup->Init(
            rewards, BigRewardType::SpringGiftReward,
            [home](FrameBase*) {
                if (IsActive(home.Get())) home->BlockInput();
            },
            true,
            [home] {
                // Resumed before the home check, unconditionally, so the flow goes on even when
                // the home screen is gone or inactive.
                Resume<SpringDayIapFollowUpStepSO>("spring_day_bonus_splash");
                if (IsActive(home.Get())) home->UnblockInput();
            },
            "", false, false);
    };
    if (frames) co_await frames->PushAndWait<PurchaseSuccessPopup>(std::move(onPushed));
    // Covers both a missing frame manager and a push that handed back no popup, since the flag is
    // set only for a real one.
    if (!pushed) {
        // Granted already; with no presentation nothing may stay held.
        TempData::IsPauseUpdateCoinBar = false;
        Resume<SpringDayIapFollowUpStepSO>("spring_day_bonus_no_presentation");
    }
}
