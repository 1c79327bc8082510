/*
 * Decides when the home flow opens the massive deal's popup and when it hands over a free pack
 * that was left uncollected. Each step is judged first: OnCanExecute reads the saved payload and
 * stores a reason, and OnExecute acts on it later. The steps share the service's static flags and
 * the bought count, which goes from 1 to 2 when the follow-up step collects the pack.
 */
#include "shop/offers/black_friday/BlackFridaySteps.h"

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/BigRewardType.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/black_friday/BlackFridayDealPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

// Looked up afresh on each call, since the home screen can go away while a step waits on a popup;
// an inactive one counts as none.
HomeFrame* ActiveHome() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    return home && home->gameObject().activeInHierarchy() ? home : nullptr;
}

}  // namespace

bool BlackFridayDealStepSO::OnCanExecute() {
    if (!EventService::IsBlackFridayEnabled() || !EventService::IsBlackFridayMassiveDealEnabled()) return false;
    const auto payload = BlackFridayService::FindPayload();
    if (!payload) return false;
    const bool unlocked = BlackFridayService::IsUnlockBlackFridayIAP();
    // The first showing outranks the daily one, so a player who has both due gets FirstTime.
    if (unlocked && !payload->firstOpenBlackFridayDealPopup) return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    if (unlocked && BlackFridayService::IsNewDayForBlackFridayDealPopup)
        return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
    return false;
}

platform::Routine BlackFridayDealStepSO::OnExecute() {
    IAPPlacement placement = IAPPlacement::none;
    switch (static_cast<Reason>(GetReason())) {
        case Reason::FirstTime:
            BlackFridayService::CheckFirstOpenBlackFridayDealPopup();
            placement = IAPPlacement::reach_level;
            break;
        case Reason::DailyReminder:
            placement = IAPPlacement::home_auto_popup;
            break;
        default:
            co_return;
    }
    // Both statics are written before the push. A first showing therefore uses up the day's
    // reminder too, and so does a run that finds no frame manager.
    BlackFridayService::CurrentIAPPlacementType = placement;
    BlackFridayService::IsNewDayForBlackFridayDealPopup = false;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    BlackFridayDealPopup::RegisterTemplate();
    // Lives in the coroutine's frame, so the callback's reference to it holds while the await is
    // suspended.
    bool pushed = false;
    co_await frames->PushAndWait<BlackFridayDealPopup>([&pushed](BlackFridayDealPopup* popup) { pushed = popup != nullptr; });
    if (!pushed) platform::Debug::LogError("[BlackFridayService] the massive-deal popup could not open");
}

bool BlackFridayDealFollowUpStepSO::OnCanExecute() {
    const auto payload = BlackFridayService::FindPayload();
    // A count of 1 means bought but not collected; 0 has nothing to give and 2 was collected
    // already.
    if (!payload || payload->blackFridayDealBoughtCount != 1) return false;
    // With an end at 1000 and a slack of 10, a last login of 989 is refused and 990 passes.
    if (payload->lastLoginUnixTime < payload->endBlackFridayDealUnixTime - BlackFridayPayload::EndSlackSeconds)
        return false;
    return SetResultOk(0);
}

platform::Routine BlackFridayDealFollowUpStepSO::OnExecute() {
    const auto payload = BlackFridayService::FindPayload();
    // Checked again: the pack may have been collected since the step was judged.
    if (!payload || payload->blackFridayDealBoughtCount != 1) co_return;
    // Counted and saved before the grant: the pack is collected once, whatever follows.
    ++payload->blackFridayDealBoughtCount;
    BlackFridayService::SavePayload();
    BlackFridayDealPopup::GrantFreePack();
    TempData::IsPauseUpdateCoinBar = true;
    bool pushed = false;
    if (FrameManager* frames = FrameManager::Instance()) {
        // The callbacks run later, so they share this reference and test again that the screen is
        // there and active before touching its input.
        platform::Ref<HomeFrame> home(ActiveHome());
        co_await frames->PushAndWait<PurchaseSuccessPopup>([&pushed, home](PurchaseSuccessPopup* popup) {
            if (!popup) return;  // nothing was pushed
            pushed = true;
            popup->Init(
                BlackFridayDealPopup::FreePack(), BigRewardType::BlackFridayDeal,
                [home](FrameBase*) {
                    if (HomeFrame* h = home.Get(); h && h->gameObject().activeInHierarchy()) h->BlockInput();
                },
                true,
                [home] {
                    if (HomeFrame* h = home.Get(); h && h->gameObject().activeInHierarchy()) h->UnblockInput();
                },
                "", false, false);
        });
    }
    if (!pushed) {
        // Granted already: the coin bar must follow the coins again.
        platform::Debug::LogError("[BlackFridayService] the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
    }
    BlackFridayService::Log("black_friday_free");
    // Asked for again because the home screen found before the wait may no longer be the active
    // one.
    if (HomeFrame* home = ActiveHome()) home->CheckShowButtonBlackFriday();
}
