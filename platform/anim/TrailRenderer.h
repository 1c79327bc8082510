#pragma once
// A trail, headless: while emitting it records its object's world position
// once a frame (when it has moved at least the minimum vertex distance) and
// drops points older than its time. The colour gradient and widths are plain
// settings; nothing draws. Trails step in the engine's tween phase, after the
// animators and particle systems, on scaled game time.
#include <vector>

#include "platform/anim/detail/AnimWorld.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Gradient.h"

namespace platform {

class TrailRenderer : public Behaviour, private detail::AnimStepped {
  public:
    // A copy, as the engine hands out gradients: change it and set it back.
    Gradient colorGradient() const { return colorGradient_; }
    void SetColorGradient(const Gradient& gradient) { colorGradient_ = gradient; }
    // The gradient's ends.
    Color startColor() const { return colorGradient_.Evaluate(0); }
    Color endColor() const { return colorGradient_.Evaluate(1); }

    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float width) { widthMultiplier_ = width; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }

    // Removes every recorded point.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Point {
        Vector3 position;
        double at;
    };
    void StepFrame() override;

    Gradient colorGradient_;
    float time_ = 5;
    bool emitting_ = true;
    float widthMultiplier_ = 1;
    float startWidth_ = 1;
    float endWidth_ = 1;
    float minVertexDistance_ = 0.1f;
    std::vector<Point> points_;
};

}  // namespace platform
