#include "events/streaks/win_streak/WinStreakHomeBtn.h"

#include "platform/engine/GameObject.h"

void WinStreakHomeBtn::Init() {
    // The tap opens the win-streak popup, which comes with the feature: nothing to bind yet.
}

void WinStreakHomeBtn::UpdateProgression(bool /*getGate*/) {
    // Without a streak payload there is no progress to animate, so the gate is never held.
}

void WinStreakHomeBtn::CheckShowButton() {
    gameObject().SetActive(HasStreakPayload());
}

void WinStreakHomeBtn::ResetProgressionCache() {
    // No progression is cached before the real button: nothing to forget.
}

void WinStreakHomeBtn::ReconcileRuntimeAfterRollback() {
    // No animation runs and no gate is held before the real button: nothing to clear.
}
