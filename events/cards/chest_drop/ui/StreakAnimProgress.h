#pragma once
// The reach effect of the home chest-drop bar: a badge with the win number that pops over the
// cell just reached (scale up to a peak, a short hold, back to 1), then plays its "done" effect
// and hides itself a moment later. The bar waits for the pop, not for the hiding.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class StreakAnimProgress : public platform::Behaviour {
  public:
    // The rect that scales; the component's own when unset.
    platform::Ref<platform::RectTransform> scaleTarget;
    platform::Ref<platform::Text> txtIndex;
    platform::Ref<platform::GameObject> effectScaleUp;
    platform::Ref<platform::GameObject> effectScaleDone;
    float effectDoneDuration = 0.4f;
    float scaleStart = 0;
    float scalePeak = 1.3f;
    float scaleUpDuration = 0.32f;
    float holdDuration = 0.07f;
    float scaleDownDuration = 0.12f;
    platform::Ease scaleUpEase = platform::Ease::InCubic;
    platform::Ease scaleDownEase = platform::Ease::OutQuad;

    // Stops a previous run and shows the badge at the position, numbered, at its start scale.
    void Show(platform::Vector3 worldPosition, int32_t streakIndex);
    // Show, the pop, then the done effect; hides itself effectDoneDuration later.
    platform::Routine CoPlayAchieve(platform::Vector3 worldPosition, int32_t streakIndex);
    void Hide();
    void StopTween();
    static void SetEffect(const platform::Ref<platform::GameObject>& effect, bool state);

  private:
    platform::RectTransform* Target();

    platform::Tween _pop;
    platform::Tween _autoHide;
};
