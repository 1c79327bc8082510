#pragma once
// Base of everything a canvas shows (Image, Text). Nothing draws: the colour,
// the material name and the placement are plain data tests read. A graphic with
// raycastTarget set is what pointer hit-tests find.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/detail/RaycastSetup.h"

namespace platform {

class Canvas;
class RectTransform;
class ScreenProjector;

// A component on a graphic's object or its parents that can refuse a hit at a screen point.
class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const ScreenProjector* camera) = 0;
};

class Graphic : public Behaviour, public ILayoutElement {
  public:
    Color color() const { return color_; }
    virtual void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) {
        if (raycastTarget_ == target) return;
        raycastTarget_ = target;
        ++ui_detail::raycastSetupVersion;
    }
    bool maskable() const { return maskable_; }
    void SetMaskable(bool maskable) { maskable_ = maskable; }
    // The material by name; empty is the default UI material.
    const std::string& material() const { return material_; }
    void SetMaterial(std::string name) { material_ = std::move(name); }

    // The object's transform as a RectTransform (nullptr when it has a plain one).
    RectTransform* rectTransform() const;
    // The nearest canvas on the object or above it.
    Canvas* canvas() const;
    // The alpha it is shown with: the colour's alpha times the canvas groups above it.
    float visibleAlpha() const;

    // Makes the rectangle the size of the content (the sprite's pixels, the text's preferred size).
    virtual void SetNativeSize() {}
    // Fades the colour's alpha (or the colour) over the duration; zero sets it at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);

    // Whether a ray at the screen point hits this graphic: inside its rectangle, accepted
    // by every raycast filter (masks, groups, custom filters) on it and above it, and by
    // AcceptsRaycastAt.
    bool Raycast(Vector2 screenPoint, const ScreenProjector* camera) const;
    // A graphic's own say on a hit inside its rectangle (an image's alpha threshold).
    virtual bool AcceptsRaycastAt(Vector2 /*screenPoint*/, const ScreenProjector* /*camera*/) const {
        return true;
    }

    // Sizes a layout group asks of it (the content's size; a plain graphic has no opinion).
    float minWidth() const override { return 0.f; }
    float minHeight() const override { return 0.f; }

    // Nothing to redraw headless; kept so game code that marks graphics dirty compiles.
    void SetAllDirty() {}
    void SetVerticesDirty() {}
    void SetMaterialDirty() {}

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    std::string material_;
};

}  // namespace platform
