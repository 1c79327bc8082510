/*
 * Places the rectangle on enable and again at each active-scene change, with listening_ keeping
 * the subscription single and its removal paired.
 */
#include "home/widgets/GameplaySafeAreaPositionSwitcher.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"

void GameplaySafeAreaPositionSwitcher::Apply() {
    // The scene is matched by its exact name; renaming it would leave the outside placement in
    // force during levels.
    const bool inGame = platform::SceneManager::GetActiveScene().name == "Gameplay";
    if (platform::SafeAreaFitter* fitter = kitSafeArea.Get()) fitter->SetEnabled(inGame);
    if (platform::RectTransform* rect = targetRectTransform.Get())
        rect->SetAnchoredPosition(inGame ? inGamePosition : outGamePosition);
}

void GameplaySafeAreaPositionSwitcher::OnEnable() {
    // Runs ahead of the listening test because the scene may have changed while the component was
    // disabled and heard nothing.
    Apply();
    if (listening_) return;
    platform::SceneManager::activeSceneChanged().Add(this, &GameplaySafeAreaPositionSwitcher::OnActiveSceneChanged);
    listening_ = true;
}

void GameplaySafeAreaPositionSwitcher::OnDisable() {
    if (!listening_) return;
    platform::SceneManager::activeSceneChanged().Remove(this, &GameplaySafeAreaPositionSwitcher::OnActiveSceneChanged);
    listening_ = false;
}

void GameplaySafeAreaPositionSwitcher::OnActiveSceneChanged(platform::Scene, platform::Scene) {
    Apply();
}
