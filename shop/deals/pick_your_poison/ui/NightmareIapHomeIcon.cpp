/*
 * Shows or hides a home button for the offer and opens the popup from it. InitHomeIcon binds the
 * tap and three static events; those events, the home start and an expired countdown all end in
 * Refresh, which asks the service whether the icon may show. Update only moves the countdown on
 * between refreshes. OnDestroy has to undo the static bindings, since those lists outlive the
 * icon.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapHomeIcon.h"

#include "analytics/Metricove.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapText.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

// Reuses a KitButton already on the object, so a host that placed one keeps a single button. The
// parts are assigned after AddComponent, so InitHomeIcon has to run after this returns to find the
// button.
NightmareIapHomeIcon* NightmareIapHomeIcon::BuildOn(platform::GameObject& object) {
    KitButton* kit = object.GetComponent<KitButton>();
    if (!kit) kit = object.AddComponent<KitButton>();
    platform::Text* packsLeft = UiTemplate::TextChild(object, "TxtPacksLeft", {40, 40}, {60, 40}, "");
    platform::Text* timer = UiTemplate::TextChild(object, "TxtTimer", {0, -44}, {130, 40}, "");
    packsLeft->SetRaycastTarget(false);
    timer->SetRaycastTarget(false);
    auto* icon = object.AddComponent<NightmareIapHomeIcon>();
    icon->button = kit;
    icon->txtPacksLeft = packsLeft;
    icon->txtTimer = timer;
    return icon;
}

void NightmareIapHomeIcon::InitHomeIcon() {
    // Once per icon: a home screen that wakes again must not bind a second click or refresh.
    if (KitButton* clicked = button.Get(); clicked && !_buttonHooked) {
        clicked->OnClicked.Add(this, &NightmareIapHomeIcon::OnClick);
        // Remembered apart from the public field, so OnDestroy unbinds from the button that was
        // bound even if the field has changed since.
        hookedButton_ = clicked;
        _buttonHooked = true;
    }
    if (!_stateHooked) {
        NightmareIapManager::OnStateChanged.Add(this, &NightmareIapHomeIcon::Refresh);
        NightmareIapPopup::OnPopupHidden.Add(this, &NightmareIapHomeIcon::Refresh);
        DizivUdedaruveService::ServerStateRefreshed.Add(this, &NightmareIapHomeIcon::Refresh);
        _stateHooked = true;
    }
    Refresh();
}

void NightmareIapHomeIcon::OnShowHomeIcon(HomeStartPhase phase) {
    if (phase == HomeStartPhase::Post) Refresh();
}

void NightmareIapHomeIcon::Refresh() {
    if (!NightmareIapService::IsLeaderboardBannerAvailableNow()) {
        Hide();
        return;
    }
    Show();
    if (platform::Text* packsLeft = txtPacksLeft.Get()) {
        const auto payload = NightmareIapService::FindOrCreatePayload();
        packsLeft->SetText(platform::Format("{0}", NightmareIapService::PacksLeft(*payload)));
    }
    // With no time left the path is Refresh, UpdateTimer, Refresh: the inner call stops here, and
    // the outer one then clears the flag.
    if (refreshing_) return;
    refreshing_ = true;
    UpdateTimer();
    refreshing_ = false;
}

void NightmareIapHomeIcon::Update() {
    const float now = platform::Time::unscaledTime();
    if (now < _nextTick) return;
    _nextTick = now + TickInterval;
    UpdateTimer();
}

void NightmareIapHomeIcon::UpdateTimer() {
    if (NightmareIapText::ShowTimeLeft(txtTimer.Get())) return;
    // Over: the refresh hides the icon. Should availability still answer yes at this instant, the
    // guard in Refresh keeps the two from calling each other without end; the next tick retries.
    Refresh();
}

void NightmareIapHomeIcon::OnClick() {
    // When the server's time is known and lies outside the sale window, the tap gets a tooltip and
    // no popup.
    if (NightmareIapPopup::IsTimeCheated()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    NightmareIapPopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    // The false marks this opening as the player's own, not an automatic one; OnShow passes the
    // mark on to tracking.
    const NightmareIapPopup* popup = frames->Push<NightmareIapPopup>(
        [](NightmareIapPopup* p) { p->Init(IAPPlacement::home_icon_pack, false); });
    if (!popup)
        platform::Debug::LogError(
            "[NightmareIap] home icon: the pick-your-poison popup could not be opened.");
}

void NightmareIapHomeIcon::OnDestroy() {
    AbstractHomeIcon::OnDestroy();
    if (KitButton* clicked = hookedButton_.Get(); clicked && _buttonHooked)
        clicked->OnClicked.Remove(this, &NightmareIapHomeIcon::OnClick);
    hookedButton_.Reset();
    _buttonHooked = false;
    if (_stateHooked) {
        NightmareIapManager::OnStateChanged.Remove(this, &NightmareIapHomeIcon::Refresh);
        NightmareIapPopup::OnPopupHidden.Remove(this, &NightmareIapHomeIcon::Refresh);
        DizivUdedaruveService::ServerStateRefreshed.Remove(this, &NightmareIapHomeIcon::Refresh);
    }
    _stateHooked = false;
}
