#pragma once
// Keyframed curves, evaluated as the engine evaluates them: cubic Hermite between
// neighbouring keys (the out-tangent of the left key and the in-tangent of the
// right one, in value per unit of time), the first or last value outside the keys
// (or the curve repeated, with the loop and ping-pong wrap modes). An infinite
// tangent holds the left key's value until the next key (a step).
//
// Curves serve as eases (Tween::SetEase(curve)) and as plain data of components.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (equal times keep their given order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Two keys with flat tangents: slow at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys joined by a straight line.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 without keys; the key's value with one key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

    // Inserts at its time; answers the key's index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces the key at the index (re-sorting); answers its new index, -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Answers false for a bad index.
    bool RemoveKey(int index);

    WrapMode preWrapMode() const { return preWrap_; }
    void SetPreWrapMode(WrapMode mode) { preWrap_ = mode; }
    WrapMode postWrapMode() const { return postWrap_; }
    void SetPostWrapMode(WrapMode mode) { postWrap_ = mode; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

  private:
    float EvaluateInside(float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrap_ = WrapMode::ClampForever;
    WrapMode postWrap_ = WrapMode::ClampForever;
};

}  // namespace platform
