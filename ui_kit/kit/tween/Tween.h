#pragma once
// The kit tween engine's static facade: tweens of transform and rect-transform values, plain
// value tweens, waits, frame waits, a repeating timer and a shake.
//
// Property tweens follow one pattern: a setter that writes the whole property every step, driven
// by a vector Lerp. A "to" form reads the property once, at the call, as its start. A single-axis
// form (name ending X, Y or Z) reads the whole property at the call, tweens that one component
// and writes the others as they were read then, overwriting changes made meanwhile.
//
// The vector Lerps clamp the eased progress to 0..1, so they stop at the target; the float Lerp
// does not, so overshooting eases (Back, Elastic, Spring) overshoot there.
//
// A target destroyed during its tween makes the tween's next write fail: the manager logs it and
// kills that tween (callers still kill their tweens before destroying a target). A missing target
// at the call makes no tween: the call logs an error and returns a default handle, which names
// no tween.
#include <functional>

#include "platform/engine/Math.h"
#include "ui_kit/kit/tween/TweenCore.h"

namespace platform {
class Transform;
class RectTransform;
}  // namespace platform

namespace kit {

using platform::Vector2;
using platform::Vector3;

class Tween {
  public:
    // Drives start + (target - start) * p with p clamped to 0..1.
    static TweenCore Lerp(Vector3 start, Vector3 target, float duration, std::function<void(Vector3)> callback,
                          PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore Lerp(Vector2 start, Vector2 target, float duration, std::function<void(Vector2)> callback,
                          PlayerLoop playerLoop = PlayerLoop::Update);
    // Drives start + (target - start) * p with p as eased, not clamped.
    static TweenCore Lerp(float start, float target, float duration, std::function<void(float)> callback,
                          PlayerLoop playerLoop = PlayerLoop::Update);

    // The caller's callback receives the eased progress.
    static TweenCore Progress(float duration, std::function<void(float)> callback,
                              PlayerLoop playerLoop = PlayerLoop::Update);
    // The callback runs when the tween completes; a duration of 0 (or less) never calls it.
    static TweenCore Wait(float duration, std::function<void()> callback, PlayerLoop playerLoop = PlayerLoop::Update);
    // The callback runs at the frames-th step (the first step when frames <= 1), after the tween
    // has killed itself.
    static TweenCore WaitFrame(int frames, std::function<void()> callback, PlayerLoop playerLoop = PlayerLoop::Update);
    // Every interval seconds calls tick, at most once a step (the rest of the time carries over);
    // when tick returns 0 or less the timer kills itself and calls callback. It ends only so.
    static void Timer(float interval, std::function<float()> tick, std::function<void()> callback,
                      PlayerLoop playerLoop = PlayerLoop::Update);
    // Passes sin(pi * p) * magnitude times three fresh random numbers in -1..1 from the engine's
    // shared generator (drawn in x, y, z order, and none when callback is empty); onComplete is
    // appended as the tween's completion.
    static void Shake(float duration, float magnitude, std::function<void(Vector3)> callback,
                      std::function<void()> onComplete, PlayerLoop playerLoop = PlayerLoop::Update);
    static void Kill(const TweenCore& handle);

    // Property tweens: each member in a "to" and a "from, to" form.
    // LocalPosition
    static TweenCore LocalPosition(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPosition(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalPositionZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // Position
    static TweenCore Position(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore Position(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PositionZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // LocalEulerAngles
    static TweenCore LocalEulerAngles(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAngles(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalEulerAnglesZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // EulerAngles
    static TweenCore EulerAngles(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAngles(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore EulerAnglesZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // LocalScale
    static TweenCore LocalScale(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScale(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore LocalScaleZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // AnchoredPosition3D
    static TweenCore AnchoredPosition3D(platform::RectTransform* target, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3D(platform::RectTransform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DZ(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition3DZ(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // AnchoredPosition
    static TweenCore AnchoredPosition(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPosition(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPositionX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPositionX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPositionY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchoredPositionY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // AnchorMin
    static TweenCore AnchorMin(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchorMin(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // AnchorMax
    static TweenCore AnchorMax(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore AnchorMax(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // Pivot
    static TweenCore Pivot(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore Pivot(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PivotX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PivotX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PivotY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore PivotY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    // SizeDelta
    static TweenCore SizeDelta(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore SizeDelta(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore SizeDeltaX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore SizeDeltaX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore SizeDeltaY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
    static TweenCore SizeDeltaY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop = PlayerLoop::Update);
};

}  // namespace kit
