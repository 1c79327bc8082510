#pragma once
// A sprite: a rectangle of a named texture with a pivot and a pixel density.
// Engine-owned like other assets; loadable from resources/<path>.json:
//   {"texture": "ui_atlas", "rect": [x, y, width, height], "pivot": [0.5, 0.5],
//    "pixelsPerUnit": 100}
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/render/Geometry.h"

namespace platform {

class Sprite : public ScriptableObject {
  public:
    // The pivot is normalised over the rectangle ((0.5, 0.5) is the centre).
    static Sprite* Create(std::string textureName, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.f);

    const std::string& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    // In pixels from the rectangle's lower left corner.
    Vector2 pivot() const { return {normalizedPivot_.x * rect_.width, normalizedPivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return normalizedPivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Local bounds in world units, around the pivot, zero depth.
    Bounds bounds() const;

    Sprite() = default;

  private:
    friend struct SpriteAccess;
    std::string texture_;
    Rect rect_{};
    Vector2 normalizedPivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
};

}  // namespace platform
