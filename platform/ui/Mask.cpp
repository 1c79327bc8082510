/*
 * Hit-test filters that reject screen points outside a clipping rectangle. A filter that is
 * disabled or has no RectTransform lets the point through, so it blocks nothing.
 */
#include "platform/ui/Mask.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Mask::rectTransform() const {
    return As<RectTransform>(&transform());
}

bool Mask::MaskEnabled() const {
    if (!isActiveAndEnabled()) return false;
    auto* graphic = GetComponent<Graphic>();
    return graphic != nullptr;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const ScreenProjector* camera) {
    RectTransform* rt = rectTransform();
    if (!MaskEnabled() || !rt) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

Rect RectMask2D::canvasRect() const {
    auto* rt = As<RectTransform>(&transform());
    if (!rt) return Rect{};
    Rect r = rt->rect();
    // Padding x and z trim left and right, y and w bottom and top: x -50, width 100 with padding x
    // 10, z 20 becomes x -40, width 70.
    return Rect{r.x + padding_.x, r.y + padding_.y, r.width - padding_.x - padding_.z,
                r.height - padding_.y - padding_.w};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const ScreenProjector* camera) {
    auto* rt = As<RectTransform>(&transform());
    if (!isActiveAndEnabled() || !rt) return true;
    Vector2 local;
    // A point that misses the rectangle's plane counts as outside.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local))
        return false;
    Rect r = canvasRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace platform
