/*
 * Stretches a RectTransform over the screen's safe area by turning that area into anchor
 * fractions. LateUpdate compares the area and screen size with the last recorded values and calls
 * Apply only on a difference.
 */
#include "platform/ui/SafeArea.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool SafeArea::Anchors(Vector2& anchorMin, Vector2& anchorMax) {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0) return false;
    Rect area = Screen::safeArea();
    // On a screen 2000 high, an area with y 100 and height 1800 gives y anchors of 0.05 and 0.95.
    Vector2 lo(area.x / w, area.y / h);
    Vector2 hi((area.x + area.width) / w, (area.y + area.height) / h);
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
        return false;
    anchorMin = lo;
    anchorMax = hi;
    return true;
}

void SafeAreaFitter::Apply() {
    auto* rt = As<RectTransform>(&transform());
    if (!rt) {
        Debug::LogError("SafeAreaFitter on '" + gameObject().name() + "' needs a RectTransform");
        return;
    }
    // Recorded before the anchors are tried, so a screen without a size warns once per change
    // rather than every frame.
    appliedArea_ = Screen::safeArea();
    appliedScreen_ = Vector2Int(Screen::width(), Screen::height());
    Vector2 lo, hi;
    if (!SafeArea::Anchors(lo, hi)) {
        Debug::LogWarning("Safe area not applied: the screen has no size or the area is not a number");
        return;
    }
    rt->SetAnchors(lo, hi);
}

void SafeAreaFitter::LateUpdate() {
    if (!(Screen::safeArea() == appliedArea_) ||
        Vector2Int(Screen::width(), Screen::height()) != appliedScreen_)
        Apply();
}

}  // namespace platform
