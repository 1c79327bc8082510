#pragma once
// Introduces the streak-assist button once: the hand points at it while every ruvi piece and the
// rest of the interface are held back; a tap on it (or, without a button, a fresh press and
// release) opens the information popup and records the intro as seen. Already seen: ends at once.
// A missing target logs two warnings and ends without recording anything.
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
}

class StreakAssistUnlockTutorial : public TutorialBase {
  public:
    // The streak-assist button's rectangle; set on the component.
    platform::Ref<platform::RectTransform> explicitTargetRect;

    platform::Routine RunTutorial() override;
    void OnTargetClicked() { _clicked = true; }
    // explicitTargetRect when set (false and none otherwise).
    bool TryResolveTargetRect(platform::RectTransform*& rect) const;

  private:
    platform::Ref<platform::RectTransform> _resolvedTargetRect;
    platform::Ref<platform::GameObject> _pointerInstance;
    bool _clicked = false;
};
