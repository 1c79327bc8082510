/*
 * Start picks the route by triggerMode, and each route ends in TryTrigger, whose _hasTriggered
 * flag lets only the first successful one start the tutorial; _registered tells OnDestroy whether
 * a listener is left to remove.
 */
#include "level_flow/tutorials/TutorialTiggerController.h"

#include "gameplay/tutorials/EventManager.h"
#include "platform/engine/Debug.h"

void TutorialTiggerController::Start() {
    switch (triggerMode) {
        case TutorialSingleTriggerMode::OnCustomEvent:
            if (customEventName.empty()) {
                platform::Debug::LogWarning(
                    "[TutorialTiggerController] customEventName is empty for OnCustomEvent mode");
                return;
            }
            // customEventName must not change while registered, because both removals pass its
            // value at that time.
            EventManager::AddListener(customEventName,
                                      EventManager::Callback(this, &TutorialTiggerController::OnCustomEventFired));
            _registered = true;
            return;
        case TutorialSingleTriggerMode::OnStart:
            if (startDelay > 0.f) {
                StartCoroutine(DelayedTrigger());
            } else {
                TryTrigger();
            }
            return;
        case TutorialSingleTriggerMode::Manual:
            return;
    }
}

platform::Routine TutorialTiggerController::DelayedTrigger() {
    // A manual call during the wait wins: the TryTrigger below then finds the flag set.
    co_await platform::WaitForSeconds{startDelay};
    TryTrigger();
}

void TutorialTiggerController::TryTrigger() {
    TutorialBase* target = tutorial.Get();
    // A missing tutorial leaves the flag unset, so a later call can still start one.
    if (_hasTriggered || !target) return;
    // Set first, so a call re-entering from StartTutorial returns at once.
    _hasTriggered = true;
    target->StartTutorial();
}

void TutorialTiggerController::OnCustomEventFired() {
    // Removed before the attempt, so the event is spent even when no tutorial is set.
    EventManager::RemoveListener(customEventName,
                                 EventManager::Callback(this, &TutorialTiggerController::OnCustomEventFired));
    _registered = false;
    TryTrigger();
}

void TutorialTiggerController::OnDestroy() {
    // The table is static and holds a plain pointer to this component: it must not outlive it.
    if (_registered)
        EventManager::RemoveListener(customEventName,
                                     EventManager::Callback(this, &TutorialTiggerController::OnCustomEventFired));
    _registered = false;
}
