#pragma once
// The zoom slider of the level screen: moving it scales the level model between the model's pinch
// limits, and a pinch on the model moves it. The slider stands at 0 when the limits are equal.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Image;
class Slider;
class Transform;
}  // namespace platform

class ScaleSliderSync : public platform::Behaviour, public platform::IPointerDownHandler {
  public:
    platform::Ref<platform::Image> imgFillAmount;
    platform::Ref<platform::Slider> scaleSlider;
    platform::Ref<platform::Transform> targetLevelTransform;
    float minScale = 1.f;
    float maxScale = 1.f;
    // Whether the level lets the player zoom now. The level screen gives its level manager's gate
    // (the kit knows no level); unset, the sync always runs.
    std::function<bool()> canInteract;

    // Binds the model: its present scale is the base, the limits are those of its scale
    // constraint (x components; 1 and 1 without one), and the slider starts where the base stands.
    void SetTargetScale(platform::Transform* target);
    void Initialise(float min, float max);
    bool HasInit() const { return hasInit; }
    platform::Vector3 BaseScale() const { return _baseScale; }

    void OnPointerDown(platform::PointerEventData& eventData) override;
    void Update() override;

  private:
    void OnSliderChanged(float t);
    float ValueOfScale(float scaleX) const;

    platform::Vector3 _baseScale{1, 1, 1};
    bool hasInit = false;
};
