#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, blended or stepped.
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
  public:
    // White and opaque from end to end.
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    // Blend: linear between neighbouring keys; Fixed: the first key at or after t.
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient& a, const Gradient& b);

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace platform
