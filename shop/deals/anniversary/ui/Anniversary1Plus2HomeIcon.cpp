/*
 * Shows the deal's icon on the home screen, keeps its countdown current and opens the offer popup
 * on a click. InitHomeIcon binds the click and subscribes to the manager's session events, and it
 * may run again without doubling either. From then on the home start and the session events show
 * or hide the icon, with ShouldShowIcon as the common test. OnDestroy undoes both bindings.
 */
#include "shop/deals/anniversary/ui/Anniversary1Plus2HomeIcon.h"

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

Anniversary1Plus2HomeIcon* Anniversary1Plus2HomeIcon::Build(platform::GameObject& iconObject) {
    auto* icon = iconObject.AddComponent<Anniversary1Plus2HomeIcon>();
    icon->button = iconObject.GetComponent<KitButton>();
    // An object that already carries a button keeps it, so a second one is not added.
    if (!icon->button) icon->button = iconObject.AddComponent<KitButton>();
    icon->timer = Anniversary1Plus2Timer::Build(iconObject, {0, -44}, {130, 40});
    iconObject.SetActive(true);
    return icon;
}

void Anniversary1Plus2HomeIcon::InitHomeIcon() {
    if (KitButton* clicked = button.Get()) {
        // Once per icon: a home screen that wakes again must not bind a second click.
        if (hookedButton_.Get() != clicked) {
            // The icon may have been given another button since the last call; the old one must
            // stop opening the popup.
            if (KitButton* old = hookedButton_.Get()) old->OnClicked.Remove(this, &Anniversary1Plus2HomeIcon::OnClick);
            clicked->OnClicked.Add(this, &Anniversary1Plus2HomeIcon::OnClick);
            hookedButton_ = clicked;
        }
    } else {
        platform::Debug::LogError("Button reference is missing!");
    }
    if (!timer) platform::Debug::LogError("Timer reference is missing!");

    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    // Without a manager nothing is subscribed, and a later call tries again. The same manager is
    // skipped, since adding the handlers twice would run them twice per event.
    if (!manager || subscribedManager_.Get() == manager) return;
    // Reached when the manager is a different one, so the handlers come off the earlier manager
    // first.
    Unsubscribe();
    manager->OnSessionEndAction.Add(this, &Anniversary1Plus2HomeIcon::OnSessionEnd);
    manager->OnSessionStartAction.Add(this, &Anniversary1Plus2HomeIcon::OnSessionStart);
    manager->OnRewardGrantingAction.Add(this, &Anniversary1Plus2HomeIcon::OnRewardGranting);
    manager->OnSessionFinalizedAction.Add(this, &Anniversary1Plus2HomeIcon::OnSessionFinalized);
    subscribedManager_ = manager;
}

bool Anniversary1Plus2HomeIcon::ShouldShowIcon() {
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    // The switch is asked as well as the manager, so turning the deal off hides the icon even
    // while an offer is open.
    return manager && EventService::IsAnniversary1Plus2Enabled() &&
           (manager->HasActivePopup() || manager->ShouldKeepOfferVisibleInCurrentHomeContext());
}

void Anniversary1Plus2HomeIcon::OnShowHomeIcon(HomeStartPhase phase) {
    // Other phases leave the icon as it is; the decision is made once, in the Post phase.
    if (phase != HomeStartPhase::Post) return;
    if (!ShouldShowIcon()) {
        Hide();
        return;
    }
    // Refreshed before showing, so the icon does not appear with an outdated countdown.
    UpdateTimer();
    Show();
}

void Anniversary1Plus2HomeIcon::OnSessionStart() {
    UpdateTimer();
    Show();
}

void Anniversary1Plus2HomeIcon::OnSessionEnd(Anniversary1Plus2EndReason reason) {
    // An expired session stays on show as the last chance, and a rolled-back clock keeps it too.
    if (reason == Anniversary1Plus2EndReason::Expired || reason == Anniversary1Plus2EndReason::InvalidClockRollback) {
        UpdateTimer();
        Show();
        return;
    }
    // Other reasons do not hide the icon outright: it stays while the manager still has something
    // to show.
    if (!ShouldShowIcon()) Hide();
}

void Anniversary1Plus2HomeIcon::OnClick() {
    // The offer may have closed while the icon was still on screen, so the test is repeated at the
    // click.
    if (!ShouldShowIcon()) return;
    // With the clock set back beyond the tolerance, the player gets a tooltip in place of the
    // popup.
    if (!Anniversary1Plus2Service::IsValidLoginTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        platform::Debug::LogWarning("[Anniversary1Plus2] no frame manager: the popup cannot open");
        return;
    }
    // Set before the popup is pushed, so that the placement is already in place when it opens.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    Anniversary1Plus2Popup::RegisterTemplate();
    frames->Push<Anniversary1Plus2Popup>();
}

void Anniversary1Plus2HomeIcon::UpdateTimer() {
    if (Anniversary1Plus2Timer* countdown = timer.Get()) countdown->UpdateTimer();
}

void Anniversary1Plus2HomeIcon::Unsubscribe() {
    // Mirrors the subscriptions in InitHomeIcon: a handler added there has to be removed here too,
    // or the manager would go on calling a destroyed icon.
    if (Anniversary1Plus2Manager* manager = subscribedManager_.Get()) {
        manager->OnSessionEndAction.Remove(this, &Anniversary1Plus2HomeIcon::OnSessionEnd);
        manager->OnSessionStartAction.Remove(this, &Anniversary1Plus2HomeIcon::OnSessionStart);
        manager->OnRewardGrantingAction.Remove(this, &Anniversary1Plus2HomeIcon::OnRewardGranting);
        manager->OnSessionFinalizedAction.Remove(this, &Anniversary1Plus2HomeIcon::OnSessionFinalized);
    }
    subscribedManager_.Reset();
}

void Anniversary1Plus2HomeIcon::OnDestroy() {
    AbstractHomeIcon::OnDestroy();
    // Uses the button the click was really bound to, which need not be the one the icon holds now.
    if (KitButton* clicked = hookedButton_.Get()) clicked->OnClicked.Remove(this, &Anniversary1Plus2HomeIcon::OnClick);
    hookedButton_.Reset();
    Unsubscribe();
}
