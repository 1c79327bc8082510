/*
 * Keeps a slider running from 0 to 1 and a model's scale in step in both directions.
 * OnSliderChanged writes the model, while Update reads it back and moves the slider silently, so
 * neither direction sets off the other. Scales are factors of the base captured by SetTargetScale,
 * which must run before Update does anything.
 */
#include "ui_kit/widgets/ScaleSliderSync.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/PinchScale.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

bool Approximately(float a, float b) {
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace

void ScaleSliderSync::SetTargetScale(platform::Transform* target) {
    platform::Debug::Log("set target scale");
    targetLevelTransform = target;
    if (!target) return;
    _baseScale = target->localScale();
    float min = 1.f;
    float max = 1.f;
    if (auto* limit = target->gameObject().GetComponent<platform::ConstrainScale>()) {
        min = limit->minimumScale.x;
        max = limit->maximumScale.x;
    }
    Initialise(min, max);
    hasInit = true;
}

float ScaleSliderSync::ValueOfScale(float scaleX) const {
    // Equal limits would divide by zero below.
    if (Approximately(minScale, maxScale)) return 0.f;
    return std::clamp((scaleX - minScale) / (maxScale - minScale), 0.f, 1.f);
}

void ScaleSliderSync::Initialise(float min, float max) {
    minScale = min;
    maxScale = max;
    auto* slider = scaleSlider.Get();
    if (!slider) return;
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    // The base itself is factor 1: with limits 0.5 and 2 the slider starts at a third.
    slider->SetValueWithoutNotify(ValueOfScale(1.f));
    // Binding another model comes through here again, and a second listener would handle each move
    // twice. Listeners added elsewhere are dropped too.
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(this, &ScaleSliderSync::OnSliderChanged);
}

void ScaleSliderSync::OnSliderChanged(float t) {
    // With limits 0.5 and 2, the middle of the slider gives 1.25 times the base scale.
    if (auto* target = targetLevelTransform.Get())
        target->SetLocalScale(_baseScale * (minScale + std::clamp(t, 0.f, 1.f) * (maxScale - minScale)));
    if (auto* fill = imgFillAmount.Get())
        if (auto* slider = scaleSlider.Get()) fill->SetFillAmount(slider->value());
}

void ScaleSliderSync::Update() {
    if (!hasInit) return;
    if (canInteract && !canInteract()) return;
    auto* target = targetLevelTransform.Get();
    auto* slider = scaleSlider.Get();
    // A base of zero width has no factor to read, as the next line divides by it.
    if (!target || !slider || _baseScale.x == 0.f) return;
    const float t = ValueOfScale(target->localScale().x / _baseScale.x);
    // Unchanged values end here, so the fill image is written only when the scale has moved.
    if (Approximately(t, slider->value())) return;
    slider->SetValueWithoutNotify(t);
    if (auto* fill = imgFillAmount.Get()) fill->SetFillAmount(t);
}

void ScaleSliderSync::OnPointerDown(platform::PointerEventData& /*eventData*/) {
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f, VibrationConstant::_tapPieceDuration);
}
