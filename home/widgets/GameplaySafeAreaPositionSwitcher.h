#pragma once
// Switches a rectangle between its in-level and outside placement: inside "Gameplay" the rectangle
// keeps to the device's safe area and sits at inGamePosition; elsewhere the safe-area fitter is off
// and it sits at outGamePosition. It follows every change of the active scene while enabled.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace platform {
class RectTransform;
class SafeAreaFitter;
}  // namespace platform

class GameplaySafeAreaPositionSwitcher : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> targetRectTransform;
    platform::Ref<platform::SafeAreaFitter> kitSafeArea;
    platform::Vector2 inGamePosition{0, 0};
    platform::Vector2 outGamePosition{0, 0};

    // The placement of the active scene.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnActiveSceneChanged(platform::Scene previous, platform::Scene next);

    bool listening_ = false;
};
