#include "ui_kit/kit/KitScaleCanvas.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

// Only a size change of the rectangle applies again, so a canvas scaler changed by hand between
// size changes keeps its match.
namespace {

// The rectangle's size, or none (-1) for an object without a rectangle: it never changes size.
platform::Vector2 RectSize(platform::Component& component) {
    auto* rect = dynamic_cast<platform::RectTransform*>(&component.transform());
    return rect ? rect->rect().size() : platform::Vector2(-1, -1);
}

}  // namespace

void KitScaleCanvas::Apply() {
    appliedSize_ = RectSize(*this);
    if (allData.empty()) return;
    auto* scaler = GetComponent<platform::CanvasScaler>();
    if (!scaler) return;
    const int index = KitSizeConverted::NearestEntry(allData);
    scaler->SetMatchWidthOrHeight(index >= 0 ? allData[static_cast<size_t>(index)].scale : 1.f);
}

void KitScaleCanvas::LateUpdate() {
    if (RectSize(*this) != appliedSize_) Apply();
}
