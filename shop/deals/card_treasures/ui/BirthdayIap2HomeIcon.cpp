/*
 * Keeps the home-screen offer button in step with the manager. InitHomeIcon binds the click and
 * the manager's events. OnEnable, the Post home phase and runtime state changes go through
 * RefreshHomeIconState, which decides between hiding and showing with a countdown, while session
 * start, purchase and finalization switch the icon directly. OnDestroy takes the bindings off the
 * same button and manager they were added to.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

void BirthdayIap2HomeIcon::InitHomeIcon() {
    // Once per icon: a home screen that wakes again must not bind a second click.
    if (KitButton* clicked = button.Get(); clicked && !_buttonHooked) {
        clicked->OnClicked.Add(this, &BirthdayIap2HomeIcon::OnClick);
        hookedButton_ = clicked;
        _buttonHooked = true;
    }
    HookManager();
}

void BirthdayIap2HomeIcon::HookManager() {
    BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    // Without a manager nothing is marked hooked, so a later InitHomeIcon tries again.
    if (_managerHooked || !manager) return;
    manager->OnPackageBoughtAction.Add(this, &BirthdayIap2HomeIcon::OnPackageBought);
    manager->OnSessionEndAction.Add(this, &BirthdayIap2HomeIcon::OnSessionEnd);
    manager->OnSessionStartAction.Add(this, &BirthdayIap2HomeIcon::OnSessionStart);
    manager->OnSessionFinalizedAction.Add(this, &BirthdayIap2HomeIcon::OnSessionFinalized);
    manager->OnRuntimeStateChangedAction.Add(this, &BirthdayIap2HomeIcon::OnRuntimeStateChanged);
    hookedManager_ = manager;
    _managerHooked = true;
}

void BirthdayIap2HomeIcon::UnhookManager() {
    // Taken off the manager they were added to, when it is still there.
    if (BirthdayIap2Manager* manager = hookedManager_.Get(); _managerHooked && manager) {
        manager->OnPackageBoughtAction.Remove(this, &BirthdayIap2HomeIcon::OnPackageBought);
        manager->OnSessionEndAction.Remove(this, &BirthdayIap2HomeIcon::OnSessionEnd);
        manager->OnSessionStartAction.Remove(this, &BirthdayIap2HomeIcon::OnSessionStart);
        manager->OnSessionFinalizedAction.Remove(this, &BirthdayIap2HomeIcon::OnSessionFinalized);
        manager->OnRuntimeStateChangedAction.Remove(this, &BirthdayIap2HomeIcon::OnRuntimeStateChanged);
    }
    // Both are cleared together so that HookManager can attach to a manager again.
    hookedManager_.Reset();
    _managerHooked = false;
}

void BirthdayIap2HomeIcon::OnEnable() { RefreshHomeIconState(false); }

void BirthdayIap2HomeIcon::OnShowHomeIcon(HomeStartPhase phase) {
    if (phase == HomeStartPhase::Post) RefreshHomeIconState(false);
}

void BirthdayIap2HomeIcon::RefreshHomeIconState(bool reconcileRollbackTimer) {
    BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    // Each of these gates hides the icon: no manager, no available offer, or a home context in
    // which the offer should not show.
    if (!manager || !manager->IsBirthdayIap2Available() || !manager->ShouldKeepOfferVisibleInCurrentHomeContext()) {
        Hide();
        return;
    }
    const BirthdayIap2SessionState state = manager->GetCurrentSessionState();
    BirthdayIap2Timer* countdown = timer.Get();
    if (state == BirthdayIap2SessionState::NotStarted && countdown) countdown->ForceForceResetTimer();
    Show();
    if (!countdown) return;
    // Only OnRuntimeStateChanged asks for reconciling, and only a running or rolled-back session
    // gets it; the return keeps the plain update below from running as well.
    if (reconcileRollbackTimer &&
        (state == BirthdayIap2SessionState::Active || state == BirthdayIap2SessionState::InvalidClockRollback)) {
        countdown->ReconcileVisualStateAfterRollback(true);
        return;
    }
    countdown->ClearWaitForStartSession();
    countdown->UpdateTimer();
}

void BirthdayIap2HomeIcon::OnSessionStart() {
    Show();
    if (BirthdayIap2Timer* countdown = timer.Get()) {
        countdown->ClearWaitForStartSession();
        countdown->UpdateTimer();
    }
}

void BirthdayIap2HomeIcon::OnSessionEnd(BirthdayIap2EndReason reason) {
    // An expiry asks the manager again, since an expired offer may stay on show; a purchase hides
    // at once, and other reasons change nothing here.
    if (reason == BirthdayIap2EndReason::Expired)
        RefreshHomeIconState(false);
    else if (reason == BirthdayIap2EndReason::Bought)
        Hide();
}

void BirthdayIap2HomeIcon::OnClick() {
    if (!BirthdayIap2Service::IsValidLoginTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    // Set before the push: the popup's Refresh reads this placement and would fall back to
    // home_popup if it were none.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    BirthdayIap2Popup::RegisterTemplate();
    frames->Push<BirthdayIap2Popup>();
}

void BirthdayIap2HomeIcon::OnDestroy() {
    AbstractHomeIcon::OnDestroy();
    UnhookManager();
    // Uses the remembered button, since the public button reference may have been changed after
    // hooking.
    if (KitButton* clicked = hookedButton_.Get(); clicked && _buttonHooked)
        clicked->OnClicked.Remove(this, &BirthdayIap2HomeIcon::OnClick);
    hookedButton_.Reset();
    _buttonHooked = false;
}
