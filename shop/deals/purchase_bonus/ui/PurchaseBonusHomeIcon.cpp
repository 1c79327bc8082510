/*
 * Connects the home button to the popup and drives the icon's visibility from two sides:
 * OnShowHomeIcon() at a home start, and the manager's session and reward events afterwards.
 * InitHomeIcon() may run repeatedly, so hookedButton_ and subscribedManager_ record what is bound,
 * and OnDestroy() unbinds through the same two references. The look is chosen in OnShowHomeIcon();
 * the event handlers only show or hide the icon with the look it already has.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIcon.h"

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIconDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

void PurchaseBonusHomeIcon::InitHomeIcon() {
    if (KitButton* clicked = button.Get()) {
        // Once per icon: a home screen that wakes again must not bind a second click.
        if (hookedButton_.Get() != clicked) {
            // When the button reference has been exchanged, the old button gives up its handler
            // first, or both would open the popup.
            if (KitButton* old = hookedButton_.Get()) old->OnClicked.Remove(this, &PurchaseBonusHomeIcon::OnClick);
            clicked->OnClicked.Add(this, &PurchaseBonusHomeIcon::OnClick);
            hookedButton_ = clicked;
        }
    } else {
        platform::Debug::LogError("Button reference is missing!");
    }
    if (!homeIconDisplayer) platform::Debug::LogError("Home Icon Displayer reference is missing!");

    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    // The same manager a second time means the three handlers are already bound. A different one
    // passes this check, and Unsubscribe() then drops the handlers from the previous manager.
    if (!manager || !manager->IsPurchaseBonusAvailable() || subscribedManager_.Get() == manager) return;
    Unsubscribe();
    manager->OnSessionEndAction.Add(this, &PurchaseBonusHomeIcon::OnSessionEndAction);
    manager->OnSessionStartAction.Add(this, &PurchaseBonusHomeIcon::OnSessionStartAction);
    manager->OnRewardGrantingAction.Add(this, &PurchaseBonusHomeIcon::OnPackageBought);
    subscribedManager_ = manager;
}

void PurchaseBonusHomeIcon::OnShowHomeIcon(HomeStartPhase phase) {
    if (phase != HomeStartPhase::Post) return;
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    const bool available = manager && manager->IsPurchaseBonusAvailable() && !manager->IsCompletedProgression();
    const PurchaseBonusPackState state = available ? manager->GetCurrentPackState() : PurchaseBonusPackState::NotStarted;
    // A rolled-back clock still counts as running, so the icon stays visible and its countdown is
    // not reset to the full lifetime below.
    const bool running = state == PurchaseBonusPackState::Active || state == PurchaseBonusPackState::InvalidClockRollback;
    // The availability test has to stay first: it covers a null manager, which the calls after it
    // dereference.
    if (!available ||
        !(manager->ShouldStartNewPurchaseBonusSession() || running || manager->ShouldKeepOfferVisibleInCurrentHomeContext())) {
        Hide();
        return;
    }
    const PurchaseBonusOffer offer = manager->CurrentOffer();
    // SetupHomeIcon() only stores the pair, so ForceRefresh() is needed to rebuild a look that is
    // already on screen.
    if (PurchaseBonusHomeIconDisplayer* look = homeIconDisplayer.Get()) {
        look->SetupHomeIcon(offer.Set, offer.Tier);
        look->ForceRefresh();
    }
    // A pack not running yet: the full lifetime, frozen until its session starts.
    if (!running)
        if (PurchaseBonusTimer* countdown = timer.Get()) countdown->ForceForceResetTimer();
    Show();
}

void PurchaseBonusHomeIcon::OnSessionEndAction(PurchaseBonusEndReason reason) {
    // A bought pack hides on the reward granting instead.
    if (reason == PurchaseBonusEndReason::Expired) Hide();
}

void PurchaseBonusHomeIcon::OnClick() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->IsPurchaseBonusAvailable()) return;
    // With an invalid login time the tap gets a three-second tooltip and returns before the
    // analytics placement is touched.
    if (!PurchaseBonusService::IsValidLoginTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    // Set before the push, so the placement is already in place when the popup's OnShow() reports
    // the show event.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    PurchaseBonusPopup::RegisterTemplate();
    frames->Push<PurchaseBonusPopup>();
}

void PurchaseBonusHomeIcon::Unsubscribe() {
    if (PurchaseBonusManager* manager = subscribedManager_.Get()) {
        manager->OnSessionEndAction.Remove(this, &PurchaseBonusHomeIcon::OnSessionEndAction);
        manager->OnSessionStartAction.Remove(this, &PurchaseBonusHomeIcon::OnSessionStartAction);
        manager->OnRewardGrantingAction.Remove(this, &PurchaseBonusHomeIcon::OnPackageBought);
    }
    subscribedManager_.Reset();
}

void PurchaseBonusHomeIcon::OnDestroy() {
    if (KitButton* clicked = hookedButton_.Get()) clicked->OnClicked.Remove(this, &PurchaseBonusHomeIcon::OnClick);
    hookedButton_.Reset();
    Unsubscribe();
    AbstractHomeIcon::OnDestroy();
}
