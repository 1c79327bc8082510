/*
 * Keeps a home button in step with its event's status. InitHomeIcon binds the button, the event
 * and a launcher; after that home starts, state changes and a timed Update all lead to Refresh,
 * which derives everything shown from the status alone. Unhook undoes the binding when the icon is
 * destroyed, so neither the button nor the event calls a dead icon.
 */
#include "events/swamp_quest/ui/SwampQuestHomeIcon.h"

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// An empty or destroyed reference is skipped, so every label is optional.
void SetActiveIf(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

SwampQuestHomeIcon::SwampQuestHomeIcon() = default;
SwampQuestHomeIcon::~SwampQuestHomeIcon() = default;

// May run more than once: the button is hooked only the first time, while the event is looked up
// and bound anew on each call.
void SwampQuestHomeIcon::InitHomeIcon() {
    _initialised = true;
    if (KitButton* clicked = button.Get(); clicked && !_buttonHooked) {
        clicked->OnClicked.Add(this, &SwampQuestHomeIcon::OnClick);
        _hookedButton = clicked;
        _buttonHooked = true;
    }
    SwampQuestEvent* found = SwampQuestRegistry::Get(eventId);
    // A home screen that wakes again may find another event (a registry rebuilt by a test): the
    // old one must not keep calling this icon.
    if (_event && _event != found) _event->OnStateChanged.Remove(this, &SwampQuestHomeIcon::Refresh);
    _event = found;
    // A launcher belongs to one event, so it is replaced together with it and dropped when there
    // is none.
    _launcher = _event ? std::make_unique<SwampQuestPopupLauncher>(_event) : nullptr;
    if (_event) {
        // Removing first keeps a single subscription when the same event is found again.
        _event->OnStateChanged.Remove(this, &SwampQuestHomeIcon::Refresh);
        _event->OnStateChanged.Add(this, &SwampQuestHomeIcon::Refresh);
    }
}

void SwampQuestHomeIcon::OnShowHomeIcon(HomeStartPhase) {
    if (!_initialised) InitHomeIcon();
    Refresh();
}

// A refresh at 10.2 s sets the next tick to 11.2 s. Refreshes caused by a state change do not move
// that tick.
void SwampQuestHomeIcon::Update() {
    if (!_event) return;
    const float now = platform::Time::unscaledTime();
    if (now < _nextTick) return;
    _nextTick = now + RefreshIntervalSeconds;
    Refresh();
}

void SwampQuestHomeIcon::Refresh() {
    if (!_event) {
        SetVisible(false);
        return;
    }
    const SwampQuestStatus status = _event->Status();
    const bool visible = SwampQuestRules::IsIconVisible(status, _event->IsRcEnabled());
    SetVisible(visible);
    // The labels of a hidden icon keep their old state; the next visible refresh sets them all
    // again.
    if (!visible) return;
    SetActiveIf(startLabel, status == SwampQuestStatus::Start);
    SetActiveIf(finishedLabel, status == SwampQuestStatus::RewardPending || status == SwampQuestStatus::LoseAnimPending ||
                                   status == SwampQuestStatus::Finished);
    SetActiveIf(redDot, status == SwampQuestStatus::RewardPending);
    const bool counting = status == SwampQuestStatus::Running || status == SwampQuestStatus::WaitingRunEnd;
    SetActiveIf(timerLabel, counting);
    if (counting) {
        if (SwampQuestTimer* countdown = timer.Get()) countdown->Resync();
    }
}

// With separate content only that is switched, and this object stays active so Update goes on.
// Without it the icon hides itself. Both paths act only on a real change, so the refresh each
// second does not repeat Show or Hide.
void SwampQuestHomeIcon::SetVisible(bool visible) {
    if (platform::GameObject* shown = content.Get()) {
        if (shown->activeSelf() != visible) shown->SetActive(visible);
        return;
    }
    if (gameObject().activeSelf() == visible) return;
    if (visible) {
        Show();
    } else {
        Hide();
    }
}

void SwampQuestHomeIcon::OnClick() {
    if (_launcher) _launcher->OpenForIconTap();
}

void SwampQuestHomeIcon::OnDestroy() {
    AbstractHomeIcon::OnDestroy();
    Unhook();
}

void SwampQuestHomeIcon::Unhook() {
    // Uses the button that was really hooked, since the public field may point to another one by
    // now.
    if (KitButton* clicked = _hookedButton.Get(); clicked && _buttonHooked)
        clicked->OnClicked.Remove(this, &SwampQuestHomeIcon::OnClick);
    _hookedButton.Reset();
    _buttonHooked = false;
    if (_event) _event->OnStateChanged.Remove(this, &SwampQuestHomeIcon::Refresh);
    _event = nullptr;
    _launcher.reset();
}
