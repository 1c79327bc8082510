#pragma once
// The marker that rides along the win-streak board's bars with the streak number. It shrinks away
// while it is within `hideDistance` of a star's height (the star shows the number there) and grows
// back past it; the heights are compared in `mainTransform`'s space, re-checked every physics
// step, and a tween starts only when the side changes.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

enum class WinStreakIndicatorState : int32_t { Show = 0, Hide = 1 };

class WinStreakIndicator : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> mainTransform;
    platform::Ref<platform::Transform> scaler;
    float hideDistance = 20.f;
    float duration = 0.5f;
    WinStreakIndicatorState state = WinStreakIndicatorState::Show;

    // Keeps the targets and their heights now (a new list each time) and updates the state.
    void Setup(const std::vector<platform::Ref<platform::Transform>>& targets);
    // The index of the nearest target height (the first on a tie) and its distance; -1 and the
    // largest float without targets.
    int GetTarget(float height, float& distance) const;
    void ToShow();
    void ToHide();
    void FixedUpdate() override;
    void OnDestroy() override;

    const std::vector<float>& TargetHeights() const { return targetHeights_; }
    // How many scale tweens the marker started (its tests count retweens).
    int TweenCount() const { return tweens_; }

  private:
    float OwnHeight() const;
    void UpdateState();

    std::vector<platform::Ref<platform::Transform>> targets_;
    std::vector<float> targetHeights_;
    platform::Tween scale_;
    int tweens_ = 0;
};

// The marker with its scaler and number text under the parent; the board sets `mainTransform`.
WinStreakIndicator* BuildWinStreakIndicator(platform::GameObject& parent);
