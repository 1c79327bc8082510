/*
 * Keeps the home button in step with the stamp card manager and opens the card on a tap. While
 * enabled, the manager's state changes and timer ticks both lead to Refresh, which reads a new
 * snapshot each time instead of caching one. A tap starts one coroutine, and its handle in
 * _openFlow is what turns away further taps until it ends.
 */
#include "events/cards/stamp_card/ui/StampCardHomeIcon.h"

#include <optional>
#include <utility>

#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/cards/stamp_card/ui/StampCardTimerText.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

void StampCardHomeIcon::OnEnable() {
    if (platform::Button* button = openButton.Get()) {
        // Removed first because OnDisable leaves the listener attached; otherwise each enabling
        // would add another and one tap would call OnClick several times.
        button->onClick.RemoveListener(this, &StampCardHomeIcon::OnClick);
        button->onClick.AddListener(this, &StampCardHomeIcon::OnClick);
    }
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->StateChanged.Add(this, &StampCardHomeIcon::Refresh);
        manager->TimerTick.Add(this, &StampCardHomeIcon::Refresh);
        subscribed_ = manager;
    }
    Refresh();
}

void StampCardHomeIcon::OnDisable() {
    // Uses the manager remembered at subscription, so the removal reaches the same object even if
    // Find would now return another or none.
    if (StampCardManager* manager = subscribed_.Get()) {
        manager->StateChanged.Remove(this, &StampCardHomeIcon::Refresh);
        manager->TimerTick.Remove(this, &StampCardHomeIcon::Refresh);
    }
    subscribed_.Reset();
}

platform::GameObject& StampCardHomeIcon::Content() {
    platform::GameObject* shown = content.Get();
    return shown ? *shown : gameObject();
}

void StampCardHomeIcon::Refresh() {
    StampCardManager* manager = StampCardManager::Find();
    std::optional<StampCardSnapshot> snapshot;
    // Without a manager or an open cycle the snapshot stays empty, and that alone hides the
    // content.
    if (manager && manager->IsCurrentCycleAvailable()) snapshot = manager->GetSnapshot();
    const bool visible = snapshot.has_value();
    Content().SetActive(visible);
    if (!visible) return;
    if (platform::Text* text = badgeText.Get())
        text->SetText(std::to_string(snapshot->Stamps) + "/" + std::to_string(snapshot->MaxStamps));
    if (StampCardTimerText* countdown = timer.Get()) countdown->Refresh();
}

void StampCardHomeIcon::OnClick() {
    // The auto popups have the screen: a tap would race the flow's own stamp card step.
    if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningOrPendingFlow()) return;
    if (IsOpening()) return;
    _openFlow = StartCoroutine(OpenRoutine());
}

platform::Routine StampCardHomeIcon::OpenRoutine() {
    // Named before the wait: temporaries inside a co_await expression are destroyed twice.
    platform::Routine open = StampCardPopupFlow::ShowManualPresentation(nullptr);
    co_await std::move(open);
    // Reached only once the presentation has ended; dropping the handle makes the button ready for
    // the next tap.
    _openFlow = {};
}
