#pragma once
// A slow float up and down: after a random pause (so a row of cells does not bob in step) the
// object rises by floatHeight and sinks back, for ever, until it is disabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

class HoveringItem : public platform::Behaviour {
  public:
    float floatHeight = 0.5f;
    float duration = 1.5f;
    platform::Ease easeType = platform::Ease::InOutSine;
    float timeRandom = 1.f;

    void StartHovering();
    void OnDisable() override;

    bool IsHovering() const { return floatTween.IsActive(); }
    platform::Vector3 StartPos() const { return startPos; }

  private:
    platform::Vector3 startPos{};
    platform::Tween floatTween;
};
