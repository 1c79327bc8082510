#pragma once
// Clipping. Nothing is drawn headless, so a mask's effect is on hit-testing: a
// point outside the mask's rectangle reaches none of the graphics below it.
// Mask clips to its rectangle (its own graphic shows only with showMaskGraphic);
// RectMask2D clips to its rectangle shrunk by a padding (left, bottom, right, top).
#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
  public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool show) { showMaskGraphic_ = show; }
    // Masking happens while the mask is enabled and its object carries a graphic.
    bool MaskEnabled() const;
    RectTransform* rectTransform() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const ScreenProjector* camera) override;

  private:
    bool showMaskGraphic_ = true;
};

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
  public:
    Vector4 padding() const { return padding_; }
    void SetPadding(Vector4 padding) { padding_ = padding; }
    // Width of the faded edge, horizontally and vertically (drawing only; clipping is unchanged).
    Vector2 softness() const { return softness_; }
    void SetSoftness(Vector2 softness) { softness_ = softness; }
    // The clipping rectangle in the mask's local space.
    Rect canvasRect() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const ScreenProjector* camera) override;

  private:
    Vector4 padding_{0, 0, 0, 0};
    Vector2 softness_{0, 0};
};

}  // namespace platform
