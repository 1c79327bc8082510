// The four Christmas home-flow steps.
#include "shop/offers/christmas/ChristmasIapSteps.h"
#include "analytics/Metricove.h"

#include <functional>
#include <utility>

#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

using S = ChristmasIapService;

bool BonusOpen(const ChristmasIapBonusPayload* payload) {
    // The gate comes first because it also rejects a null payload, which the flag reads would
    // dereference. The popup is held back only when it was shown today and no showings are left:
    // shown today with countShowPopup 1 still opens, and with 0 it waits until the daily flag is
    // cleared.
    return S::CanOpenChristmasIapBonus(payload) && !(payload->dailyOpenPopup && payload->countShowPopup < 1);
}

}  // namespace

// ---------------------------------------------------------------- bonus

bool ChristmasIapBonusStepSO::OnCanExecute() {
    const auto payload = S::FindIapBonusPayload();
    if (!BonusOpen(payload.get())) return false;
    return SetResultOk(0);
}

platform::Routine ChristmasIapBonusStepSO::OnExecute() {
    const auto payload = S::FindIapBonusPayload();
    // Checked again because the offer may have closed since OnCanExecute. BonusOpen must stay on
    // the left: it stops a null payload from being dereferenced.
    if (!BonusOpen(payload.get()) || !TimedOffer::IsValidLoginTime(*payload)) co_return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // The popup hands its buy buttons the placement as it shows, so the placement is set before
    // the push; the showing is spent and the first opening marked only once the popup is really up.
    const bool first = !IsTriggerOpened();
    ChristmasIapBonusPopup::IapBonusPlacement = first ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    // The payload is captured as a shared pointer, so the record written here stays alive however
    // late the push completes. The step is captured as a bare pointer and must outlive the
    // callback.
    std::function<void(FrameBase*)> onPushed = [this, payload, first](FrameBase* popup) {
        // Handed none when there was no popup to push.
        if (!popup) return;
        payload->dailyOpenPopup = true;
        payload->countShowPopup -= 1;
        S::SaveIapBonusPayload(payload);
        if (first) SetTriggerOpened();
    };
    co_await frames->PushAndWait<FrameBase>(PopupName, std::move(onPushed));
}

// ---------------------------------------------------------------- endless

bool ChristmasIapEndlessStepSO::OnCanExecute() {
    platform::Debug::Log("christmas_iap: endless: get payload data");
    const auto payload = S::FindIapEndlessPayload();
    // The gate refuses a null payload, so the flag reads below need no check of their own.
    if (!S::CanOpenChristmasIapEndless(payload.get())) {
        platform::Debug::Log("christmas_iap: endless: cannot open christmas iap endless");
        return false;
    }
    // Tested before the daily flag, since a new session may have both unset. The first showing
    // sets both, so no daily one follows it that day; once the login check clears dailyOpenPopup,
    // the next reason is Daily.
    if (!payload->firstOpenPopup) {
        platform::Debug::Log("christmas_iap: endless: firstOpenPopup");
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    if (!payload->dailyOpenPopup) {
        platform::Debug::Log("christmas_iap: endless: daily popup");
        return SetResultOk(static_cast<int32_t>(Reason::Daily));
    }
    return false;
}

platform::Routine ChristmasIapEndlessStepSO::OnExecute() {
    const auto payload = S::FindIapEndlessPayload();
    const int32_t reason = GetReason();
    const bool first = reason == static_cast<int32_t>(Reason::FirstTime);
    // The reason chosen by OnCanExecute decides which flags are marked, so an unknown one leaves
    // before the popup is pushed.
    if (!S::CanOpenChristmasIapEndless(payload.get()) || (!first && reason != static_cast<int32_t>(Reason::Daily)))
        co_return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    std::function<void(FrameBase*)> onPushed = [payload, first](FrameBase* popup) {
        // Without a popup neither flag is marked, so the step can offer the same showing again.
        if (!popup) return;
        payload->dailyOpenPopup = true;
        if (first) payload->firstOpenPopup = true;
        S::SaveIapEndlessPayload(payload);
    };
    co_await frames->PushAndWait<FrameBase>(PopupName, std::move(onPushed));
}

// ---------------------------------------------------------------- wishlist

bool ChristmasIapWishlistStepSO::OnCanExecute() {
    const auto payload = S::FindIapWishListPayload();
    if (!payload || !S::CanShowChristmasIapWishlist()) return false;
    if (!payload->firstOpenPopup) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    // Pending stamps reopen the popup even after today's showing: with stampedCount 1 and two
    // purchases, one stamp is still to be played. They share the Daily reason.
    if (!payload->dailyOpenPopup || S::HasPendingStamps(*payload))
        return SetResultOk(static_cast<int32_t>(Reason::Daily));
    return false;
}

platform::Routine ChristmasIapWishlistStepSO::OnExecute() {
    const int32_t reason = GetReason();
    // A range test, so it relies on the numeric order of Reason: a value added outside these two
    // ends would be dropped without a popup.
    if (reason < static_cast<int32_t>(Reason::FirstTime) || reason > static_cast<int32_t>(Reason::ShowStampUpdate))
        co_return;
    // Comes before the push, which names the popup by its type alone and passes no PopupName.
    ChristmasIapWishlistPopup::RegisterTemplate();
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<ChristmasIapWishlistPopup>();
}

// ---------------------------------------------------------------- follow-up

bool ChristmasWishlistFollowUpStepSO::OnCanExecute() {
    // This check can write: when the player record holds no claimable card, the call copies the
    // event's payload into it and saves.
    const auto payload = S::GetInitChristmasIapWishlistPayload();
    if (!payload || !payload->canClaimReward || !TimedOffer::IsRealtimeEndSession(*payload)) return false;
    return SetResultOk(0);
}

platform::Routine ChristmasWishlistFollowUpStepSO::OnExecute() {
    // Both claims are closed before anything is granted, so the card cannot pay twice.
    if (const auto payload = S::FindIapWishListPayload(); payload && payload->canClaimReward) {
        payload->canClaimReward = false;
        S::SavePayload(payload);
    }
    // The player record's copy must go too. GetInitChristmasIapWishlistPayload prefers a claimable
    // copy there, so leaving it would let OnCanExecute pass again and the reward be granted twice.
    if (GameData* data = GameData::Instance()) data->SetCiwpl(ChristmasIapWishListPayload{});
    PurchaseSuccessPopup* shown = ChristmasIapWishlistPopup::Claim(ChristmasIapWishlistPopup::OwnsACosmetic(), nullptr);
    if (!shown) co_return;
    // The popup may be destroyed while this routine is suspended, so it is fetched anew through
    // the reference each frame instead of through the raw pointer.
    platform::Ref<PurchaseSuccessPopup> ref(shown);
    // Until the presentation hides; bounded by the popup's own life.
    while (PurchaseSuccessPopup* p = ref.Get()) {
        // A popup that is hidden but not destroyed would otherwise keep the home flow waiting.
        if (!p->gameObject().activeSelf()) break;
        co_await platform::WaitForEndOfFrame{};
    }
}
