#include "HostPreLevel.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameManager.h"

namespace tanglory {

namespace {

bool Active(const platform::Ref<platform::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
}

// The home scene (its load's handle) in which Play was pressed: the popup stays up there while the
// level's scene loads, and a later home visit is a new load.
int pressedInScene = 0;

}  // namespace

bool PassPreLevelPopup() {
    FrameManager* frames = FrameManager::Instance();
    PreLevelPopup* popup = frames ? frames->CheckShowingFrame<PreLevelPopup>() : nullptr;
    if (!popup) return false;
    const int scene = platform::SceneManager::GetActiveScene().handle;
    if (pressedInScene == scene) return true;
    if (StreakAssistInfoPopup* info = frames->CheckShowingFrame<StreakAssistInfoPopup>()) {
        if (Active(info->btnOke)) info->btnOke->Press();
        return true;
    }
    if (popup->IsTutorialActive()) {
        if (Active(popup->tutorialBtn)) popup->tutorialBtn->Press();
        return true;
    }
    // The introduction fades in and out between its taps.
    if (popup->IsTutorialRunning() || !Active(popup->btnPlay)) return true;
    const StreakAssistManager* assist = StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
    Print(fmt::format("pre-level: Play (streak {}/{})", assist ? assist->StreakLevel() : 0,
                      assist ? assist->StreakThreshold() : 0));
    popup->btnPlay->Press();
    pressedInScene = scene;
    return true;
}

}  // namespace tanglory
