#pragma once
// A sprite shown in a rectangle. The sprite is kept by name; its pixel size comes
// from the SpriteCatalog (registered by tests, the host or the resource loader)
// and serves SetNativeSize, preserveAspect and layout.
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

// Sprite names and their pixel sizes. An unknown sprite has size zero.
class SpriteCatalog {
  public:
    static void Register(const std::string& name, Vector2 pixelSize);
    static bool Has(const std::string& name);
    static Vector2 SizeOf(const std::string& name);
    static void Clear();
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // The sprite's name; empty when there is none.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    bool hasSprite() const { return !sprite_.empty(); }
    // A sprite shown instead of the sprite while set (empty: none).
    const std::string& overrideSprite() const { return overrideSprite_.empty() ? sprite_ : overrideSprite_; }
    void SetOverrideSprite(std::string name);

    Type type() const { return type_; }
    void SetType(Type type) { detail::SetLayoutInput(type_, type); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { fillCenter_ = fill; }
    // The shown fraction of a filled image, clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Hits below this alpha pass through; headless there are no pixels, so only 0 (any hit) and
    // values above 1 (never hit) mean anything.
    float alphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitThreshold_ = threshold; }

    // The sprite's pixel size (zero without a sprite or for an unknown one).
    Vector2 spriteSize() const;
    // The rectangle the sprite is drawn in: the whole rectangle, or with preserveAspect
    // the largest centred one with the sprite's aspect.
    Rect drawnRect() const;

    // The rectangle becomes the sprite's pixel size (nothing without a sprite size).
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    bool AcceptsRaycastAt(Vector2 screenPoint, const ScreenProjector* camera) const override;

  private:
    std::string sprite_;
    std::string overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;
    float alphaHitThreshold_ = 0.f;
};

// A texture by name with a UV rectangle (what a render-to-texture view shows).
class RawImage : public Graphic {
  public:
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string name) { texture_ = std::move(name); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv) { uvRect_ = uv; }

  private:
    std::string texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
