#pragma once
// The device's safe area (the screen minus notches and rounded corners) as anchors,
// and a component that keeps a rectangle's anchors on it. The area itself is the
// engine's Screen::safeArea (settable by tests and the host).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class SafeArea {
  public:
    // The safe area as anchor fractions of the screen; false (anchors untouched) when the
    // screen has no size or the numbers are not finite.
    static bool Anchors(Vector2& anchorMin, Vector2& anchorMax);
};

// Puts its RectTransform's anchors on the safe area when enabled and again whenever the
// screen size or the safe area changes.
class SafeAreaFitter : public Behaviour {
  public:
    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override;

  private:
    Rect appliedArea_{-1, -1, -1, -1};
    Vector2Int appliedScreen_{-1, -1};
};

}  // namespace platform
