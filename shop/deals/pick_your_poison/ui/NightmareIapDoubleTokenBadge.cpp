/*
 * Builds a small timer badge under a given object and keeps its art and text in step with the
 * double-token boost. Enabling, the manager's state event and a tick on unscaled time all lead to
 * the same Refresh. Refresh asks the service anew at each call, so the component holds no boost
 * state of its own that could go stale.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapDoubleTokenBadge.h"

#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "ui_kit/kit/UiTemplate.h"

NightmareIapDoubleTokenBadge* NightmareIapDoubleTokenBadge::BuildUnder(platform::GameObject& parent) {
    platform::GameObject* object = UiTemplate::Child(parent, "DoubleTokenBadge", {60, 60}, {120, 60});
    // Filled before the component wakes, so its first refresh already has its parts.
    object->SetActive(false);
    platform::GameObject* art = UiTemplate::Child(*object, "Root", {0, 0}, {120, 60});
    art->AddComponent<platform::Image>()->SetRaycastTarget(false);
    platform::Text* timer = UiTemplate::TextChild(*art, "TxtTimer", {0, 0}, {120, 40}, "");
    timer->SetRaycastTarget(false);
    auto* badge = object->AddComponent<NightmareIapDoubleTokenBadge>();
    badge->root = art;
    badge->txtTimer = timer;
    object->SetActive(true);
    return badge;
}

void NightmareIapDoubleTokenBadge::OnEnable() {
    if (!stateHooked_) {
        NightmareIapManager::OnStateChanged.Add(this, &NightmareIapDoubleTokenBadge::Refresh);
        stateHooked_ = true;
    }
    Refresh();
}

void NightmareIapDoubleTokenBadge::OnDisable() {
    if (stateHooked_)
        NightmareIapManager::OnStateChanged.Remove(this, &NightmareIapDoubleTokenBadge::Refresh);
    stateHooked_ = false;
}

void NightmareIapDoubleTokenBadge::Update() {
    const float now = platform::Time::unscaledTime();
    if (now < _nextTick) return;
    // Counted from now, not from the last due time, so a long frame costs one refresh: due at 10
    // and reached at 12.4, the next is due at 13.4.
    _nextTick = now + TickInterval;
    Refresh();
}

void NightmareIapDoubleTokenBadge::Refresh() {
    const bool active = NightmareIapService::IsDoubleTokenActive(DizivUdedaruveService::NowUtc());
    if (platform::GameObject* art = root.Get(); art && art->activeSelf() != active) art->SetActive(active);
    // The old text stays under the hidden art; the call that shows the art again goes on to
    // rewrite it when a remaining time is found.
    if (!active) return;
    platform::TimeSpan remaining;
    if (platform::Text* timer = txtTimer.Get();
        timer && NightmareIapService::TryGetDoubleTokenRemaining(remaining))
        timer->SetText(TextFormatUtils::FormatTimerDefault(remaining));
}
