#pragma once
// The knit picker's effect: a knitting needle pulled out of the model at a world point. It reports
// the moment of the pull (the skeleton's "Rut" event) and its end; the booster manager moves the
// piece on the pull.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class SkeletonAnimation;
}

class KnitPickerAnim : public platform::Behaviour {
  public:
    // Set on the component.
    platform::Ref<platform::SkeletonAnimation> skeletonAnim;
    std::string animationName = "animation";
    std::string pullEventName = "Rut";
    // Added to the aim point in x and y: where the artwork's middle lands relative to the piece.
    platform::Vector2 spawnOffset{0, 0};

    // Shows the effect at the point and plays it once. onPull runs exactly once: at the pull event,
    // or at the end when the animation has none; then the effect hides and onComplete runs. Without
    // a skeleton both run at once.
    void Play(platform::Vector3 worldCenter, std::function<void()> onPull, std::function<void()> onComplete);
    // Moves the effect so that the middle of its artwork lands on worldCenter + spawnOffset; its z
    // stays.
    void MoveCenterTo(platform::Vector3 worldCenter);
    // worldCenter + spawnOffset (x and y).
    platform::Vector3 GetSpawnCenter(platform::Vector3 worldCenter) const;
    // Activates or deactivates the effect's object.
    void Show(bool visible);
};
