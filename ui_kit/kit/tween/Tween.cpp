/*
 * Builds the kit's tweens as callbacks handed to TweenManager, which drives them. A property tween
 * checks its target, takes its start from the caller or from the property's present value, and
 * goes through Lerp to a setter that writes the whole property. Waits, timers and shakes use the
 * manager directly and keep their counters inside the callback, so no state is held here between
 * calls. The property methods are thin: they choose an accessor pair, an axis and a name for error
 * messages, and four shared templates do the rest.
 */
#include "ui_kit/kit/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace kit {
namespace {

using platform::RectTransform;
using platform::Transform;

constexpr float kPi = 3.14159265358979323846f;
// Long enough never to end by itself: these tweens end only by killing themselves.
constexpr float kWaitFrameDuration = 2147483648.f;  // 2^31 s

// One pair of accessors per driven property.
#define KIT_TWEEN_PROPERTY(Name, TargetType, ValueType, getter, setter)             \
    struct Name##Prop {                                                              \
        using Target = TargetType;                                                   \
        using Value = ValueType;                                                     \
        static Value Read(const Target& t) { return t.getter(); }                    \
        static void Write(Target& t, Value v) { t.setter(v); }                       \
    };
// The Value type of a row selects the Lerp overload that runs it, and the Target type decides what
// the setter may be bound to. Of the RectTransform rows only AnchoredPosition3D carries a Vector3;
// the others carry a Vector2, so axis 2 does not exist for them.
KIT_TWEEN_PROPERTY(LocalPosition, Transform, Vector3, localPosition, SetLocalPosition)
KIT_TWEEN_PROPERTY(Position, Transform, Vector3, position, SetPosition)
KIT_TWEEN_PROPERTY(LocalEulerAngles, Transform, Vector3, localEulerAngles, SetLocalEulerAngles)
KIT_TWEEN_PROPERTY(EulerAngles, Transform, Vector3, eulerAngles, SetEulerAngles)
KIT_TWEEN_PROPERTY(LocalScale, Transform, Vector3, localScale, SetLocalScale)
KIT_TWEEN_PROPERTY(AnchoredPosition3D, RectTransform, Vector3, anchoredPosition3D, SetAnchoredPosition3D)
KIT_TWEEN_PROPERTY(AnchoredPosition, RectTransform, Vector2, anchoredPosition, SetAnchoredPosition)
KIT_TWEEN_PROPERTY(AnchorMin, RectTransform, Vector2, anchorMin, SetAnchorMin)
KIT_TWEEN_PROPERTY(AnchorMax, RectTransform, Vector2, anchorMax, SetAnchorMax)
KIT_TWEEN_PROPERTY(Pivot, RectTransform, Vector2, pivot, SetPivot)
KIT_TWEEN_PROPERTY(SizeDelta, RectTransform, Vector2, sizeDelta, SetSizeDelta)
#undef KIT_TWEEN_PROPERTY

TweenCore NoTarget(const char* member) {
    // A missing target is logged, not thrown, and the caller gets a default handle. The manager is
    // not asked for anything on this path.
    platform::Debug::LogError(std::string("[KitTween] Tween.") + member + ": no target; no tween is made");
    return TweenCore{};
}

// The setter writes the whole property. A target destroyed meanwhile fails the write, which the
// manager turns into a logged error and the end of this tween.
template <class P>
std::function<void(typename P::Value)> Setter(const char* member, typename P::Target* target) {
    // The callback outlives this call, so it keeps a Ref and asks it again on every write instead
    // of holding the raw pointer. The member name is kept as a bare pointer, so it must stay valid
    // as long as the tween; the callers here pass string literals.
    return [member, ref = platform::Ref<typename P::Target>(target)](typename P::Value v) {
        auto* t = ref.Get();
        if (!t) throw platform::NullReferenceException(std::string("Tween.") + member + ": the target was destroyed");
        P::Write(*t, v);
    };
}

// Shared end of the whole-value tweens. The target is not written here: the start value reaches it
// through the setter when Lerp's callback runs, so until then the property keeps what it had.
template <class P>
TweenCore FromWhole(const char* member, typename P::Target* target, typename P::Value from, typename P::Value to,
                    float duration, PlayerLoop playerLoop) {
    if (!platform::IsAlive(target)) return NoTarget(member);
    return Tween::Lerp(from, to, duration, Setter<P>(member, target), playerLoop);
}

// Reads the start once, when the tween is made, and then continues as FromWhole. A change to the
// property between this call and the first write is therefore overwritten.
template <class P>
TweenCore ToWhole(const char* member, typename P::Target* target, typename P::Value to, float duration,
                  PlayerLoop playerLoop) {
    // FromWhole makes the same test, but P::Read below dereferences the target while the arguments
    // are still being built, so the test is needed here first.
    if (!platform::IsAlive(target)) return NoTarget(member);
    return FromWhole<P>(member, target, P::Read(*target), to, duration, playerLoop);
}

// Animates one component by building two full values that differ only in that component. For a
// target at (3, 7, 1), axis 1 from 0 to 50 runs from (3, 0, 1) to (3, 50, 1). As the whole value
// is written each time, X and Y tweens of one property on one target do not combine; use the
// whole-value form to move both.
template <class P>
TweenCore FromAxis(const char* member, typename P::Target* target, int axis, float from, float to, float duration,
                   PlayerLoop playerLoop) {
    if (!platform::IsAlive(target)) return NoTarget(member);
    // The other components stay as read now, whatever changes them during the run.
    typename P::Value start = P::Read(*target);
    // Copying start makes the difference zero in the other components, so the interpolation
    // returns them as they were read.
    typename P::Value end = start;
    start[axis] = from;
    end[axis] = to;
    return Tween::Lerp(start, end, duration, Setter<P>(member, target), playerLoop);
}

// The present value of the one component becomes its start. FromAxis then reads the property again
// for the remaining components, and both reads happen within this call.
template <class P>
TweenCore ToAxis(const char* member, typename P::Target* target, int axis, float to, float duration,
                 PlayerLoop playerLoop) {
    if (!platform::IsAlive(target)) return NoTarget(member);
    return FromAxis<P>(member, target, axis, P::Read(*target)[axis], to, duration, playerLoop);
}

float Clamp01(float p) { return std::clamp(p, 0.f, 1.f); }

}  // namespace

// Progress outside 0..1 is cut to the ends, so a vector tween never passes its target: from 0 to
// 10 in one component, p = 0.5 gives 5 and p = 1.2 gives 10. The float overload differs in this.
TweenCore Tween::Lerp(Vector3 start, Vector3 target, float duration, std::function<void(Vector3)> callback,
                      PlayerLoop playerLoop) {
    // The callback is moved into the lambda, so whatever it captured lives as long as the
    // manager's copy of that lambda.
    return TweenManager::Instance()->CreateTween(
        duration,
        [start, target, callback = std::move(callback)](float p) {
            // Calling an empty std::function throws, so a tween without a callback just runs out
            // its time.
            if (!callback) return;
            const float c = Clamp01(p);
            callback(start + (target - start) * c);
        },
        playerLoop);
}

// Follows the same clamping rule as the Vector3 overload. The two are kept in step so that
// AnchoredPosition and AnchoredPosition3D behave alike for the same progress.
TweenCore Tween::Lerp(Vector2 start, Vector2 target, float duration, std::function<void(Vector2)> callback,
                      PlayerLoop playerLoop) {
    return TweenManager::Instance()->CreateTween(
        duration,
        [start, target, callback = std::move(callback)](float p) {
            if (!callback) return;
            const float c = Clamp01(p);
            callback(start + (target - start) * c);
        },
        playerLoop);
}

// Not clamped, unlike the vector overloads: from 0 to 10, p = 1.2 gives 12. A caller who needs a
// value that swings past its end has to use this one and write the property itself.
TweenCore Tween::Lerp(float start, float target, float duration, std::function<void(float)> callback,
                      PlayerLoop playerLoop) {
    return TweenManager::Instance()->CreateTween(
        duration,
        [start, target, callback = std::move(callback)](float p) {
            if (callback) callback(start + (target - start) * p);
        },
        playerLoop);
}

// Hands the callback over as it is, with no clamp and no wrapper that tests for an empty one, so
// it receives the progress exactly as the manager passes it.
TweenCore Tween::Progress(float duration, std::function<void(float)> callback, PlayerLoop playerLoop) {
    return TweenManager::Instance()->CreateTween(duration, std::move(callback), playerLoop);
}

// There is no progress callback; the wait is simply the tween's duration, and the work is attached
// as its completion. The handle is returned, so a pending wait can be passed to Kill.
TweenCore Tween::Wait(float duration, std::function<void()> callback, PlayerLoop playerLoop) {
    return TweenManager::Instance()->CreateTween(duration, nullptr, playerLoop).OnComplete(std::move(callback));
}

// Counts update steps rather than time. With frames = 3 the first two steps return early and the
// third ends the tween and runs the callback. The steps are those of the chosen player loop.
TweenCore Tween::WaitFrame(int frames, std::function<void()> callback, PlayerLoop playerLoop) {
    TweenCore handle = TweenManager::Instance()->CreateTween(kWaitFrameDuration, nullptr, playerLoop);
    // The lambda is mutable because the step count lives in its capture, and it holds a copy of
    // the handle so that it can end its own tween.
    return handle.OnUpdate([handle, frames, steps = 0, callback = std::move(callback)](float) mutable {
        ++steps;
        if (steps < frames) return;  // frames <= 1: the first step
        // Ending the tween before the callback means the wait is already over when the callback
        // runs, so an exception thrown there cannot make it fire a second time.
        Tween::Kill(handle);
        if (callback) callback();
    });
}

// Calls tick about once per interval until it returns 0 or less, then runs callback once. Nothing
// is returned, so the caller has no handle to stop it with: the answer of tick is the way to end
// it.
void Tween::Timer(float interval, std::function<float()> tick, std::function<void()> callback,
                  PlayerLoop playerLoop) {
    // The longest finite float keeps the duration from ending the timer, so its callback is run
    // from the update step and not attached as a completion.
    TweenCore handle =
        TweenManager::Instance()->CreateTween(std::numeric_limits<float>::max(), nullptr, playerLoop);
    handle.OnUpdate([handle, interval, previous = 0.f, accumulated = 0.f, tick = std::move(tick),
                     callback = std::move(callback)](float elapsed) mutable {
        // The argument is used as a running total, so the length of a step is its difference from
        // the previous one. With an interval of 1 and totals 0.4, 0.9 and 1.5, the third step
        // fires and leaves 0.5 for the next interval.
        accumulated += elapsed - previous;
        previous = elapsed;
        if (accumulated < interval) return;
        // One firing a step at most; the rest carries into the next interval.
        accumulated -= interval;
        // No function to ask means nothing could ever end the timer: it ends at its first firing.
        const float left = tick ? tick() : 0.f;
        // Zero, a negative number and NaN all fail this test and end the timer.
        if (left > 0.f) return;
        Tween::Kill(handle);
        if (callback) callback();
    });
}

// Passes random offsets to the callback, not positions: the caller adds them to a resting position
// of its own. Their size follows half a sine wave, so the shake grows from nothing, peaks in the
// middle and fades out again.
void Tween::Shake(float duration, float magnitude, std::function<void(Vector3)> callback,
                  std::function<void()> onComplete, PlayerLoop playerLoop) {
    TweenCore handle = TweenManager::Instance()->CreateTween(
        duration,
        [magnitude, callback = std::move(callback)](float p) {
            if (!callback) return;  // nothing drawn from the shared generator
            // With a magnitude of 10, p = 0.25 gives about 7.07 and p = 0.5 gives 10, and each
            // component then lies within plus or minus that amount. At p = 1 the result is zero
            // apart from rounding.
            const float a = std::sin(kPi * p) * magnitude;
            // Drawn in this order, one statement each.
            const float r1 = platform::Random::Range(-1.f, 1.f);
            const float r2 = platform::Random::Range(-1.f, 1.f);
            const float r3 = platform::Random::Range(-1.f, 1.f);
            // Drawing inside this argument list would leave the order open, since C++ does not fix
            // the order in which arguments are evaluated, and the same random sequence could then
            // land on different axes.
            callback(Vector3(a * r1, a * r2, a * r3));
        },
        playerLoop);
    handle.OnComplete(std::move(onComplete));
}

// Uses Current and accepts null, where the creating methods use Instance without a test. With no
// current manager a kill does nothing.
void Tween::Kill(const TweenCore& handle) {
    if (TweenManager* manager = TweenManager::Current()) manager->Kill(handle);
}

// ---- property tweens ----

TweenCore Tween::LocalPosition(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // In this and the following pairs, the overload with one value starts from what the property
    // holds now and the one with two values starts from the given from. The string is used only in
    // error messages.
    return ToWhole<LocalPositionProp>("LocalPosition", target, to, duration, playerLoop);
}

TweenCore Tween::LocalPosition(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<LocalPositionProp>("LocalPosition", target, from, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    // The number is the index into the vector: 0 for x, 1 for y and 2 for z. It has to agree with
    // the letter in the method's name, which nothing checks.
    return ToAxis<LocalPositionProp>("LocalPositionX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalPositionProp>("LocalPositionX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalPositionProp>("LocalPositionY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalPositionProp>("LocalPositionY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalPositionProp>("LocalPositionZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::LocalPositionZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalPositionProp>("LocalPositionZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::Position(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // Position and LocalPosition go through separate accessor pairs, so from and to must be given
    // in the same space as the accessor named here.
    return ToWhole<PositionProp>("Position", target, to, duration, playerLoop);
}

TweenCore Tween::Position(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<PositionProp>("Position", target, from, to, duration, playerLoop);
}

TweenCore Tween::PositionX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    // All three components of position are written back at each step, with y and z as they were
    // when the tween was made. Anything else that moves the target along y or z during the run is
    // undone by the next write.
    return ToAxis<PositionProp>("PositionX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::PositionX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<PositionProp>("PositionX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::PositionY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<PositionProp>("PositionY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::PositionY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<PositionProp>("PositionY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::PositionZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<PositionProp>("PositionZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::PositionZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<PositionProp>("PositionZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAngles(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // Angles are interpolated as plain numbers, without looking for the shorter way round: from
    // 350 to 10 the middle is 180. To go through 0 instead, give 370 as the end.
    return ToWhole<LocalEulerAnglesProp>("LocalEulerAngles", target, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAngles(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<LocalEulerAnglesProp>("LocalEulerAngles", target, from, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalEulerAnglesProp>("LocalEulerAnglesX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    // Because from and to are not reduced to one turn here, 0 to 720 passes 360 at the middle of
    // the run, and 0 to -90 goes the other way.
    return FromAxis<LocalEulerAnglesProp>("LocalEulerAnglesX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalEulerAnglesProp>("LocalEulerAnglesY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalEulerAnglesProp>("LocalEulerAnglesY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    // The start is whatever localEulerAngles reports at this moment, which need not be the number
    // last written. When the direction of the turn matters, the overload with an explicit from
    // leaves no doubt about it.
    return ToAxis<LocalEulerAnglesProp>("LocalEulerAnglesZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::LocalEulerAnglesZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalEulerAnglesProp>("LocalEulerAnglesZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::EulerAngles(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // The same plain interpolation as for the local angles, through the eulerAngles accessors.
    return ToWhole<EulerAnglesProp>("EulerAngles", target, to, duration, playerLoop);
}

TweenCore Tween::EulerAngles(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<EulerAnglesProp>("EulerAngles", target, from, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<EulerAnglesProp>("EulerAnglesX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<EulerAnglesProp>("EulerAnglesX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<EulerAnglesProp>("EulerAnglesY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<EulerAnglesProp>("EulerAnglesY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<EulerAnglesProp>("EulerAnglesZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::EulerAnglesZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<EulerAnglesProp>("EulerAnglesZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::LocalScale(platform::Transform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // The vector clamp applies here as well: growing from 0 to 1, a progress of 1.1 still writes
    // 1, so a scale tween does not swell past its end value.
    return ToWhole<LocalScaleProp>("LocalScale", target, to, duration, playerLoop);
}

TweenCore Tween::LocalScale(platform::Transform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<LocalScaleProp>("LocalScale", target, from, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleX(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalScaleProp>("LocalScaleX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleX(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    // From 1 to -1 the component passes 0 in the middle of the run, while y and z keep the values
    // read at the start.
    return FromAxis<LocalScaleProp>("LocalScaleX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleY(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalScaleProp>("LocalScaleY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleY(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalScaleProp>("LocalScaleY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleZ(platform::Transform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<LocalScaleProp>("LocalScaleZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::LocalScaleZ(platform::Transform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<LocalScaleProp>("LocalScaleZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3D(platform::RectTransform* target, Vector3 to, float duration, PlayerLoop playerLoop) {
    // Reads and writes three components, so z is part of the tween. AnchoredPosition below works
    // on a Vector2 and neither reads nor writes a z of its own.
    return ToWhole<AnchoredPosition3DProp>("AnchoredPosition3D", target, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3D(platform::RectTransform* target, Vector3 from, Vector3 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<AnchoredPosition3DProp>("AnchoredPosition3D", target, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<AnchoredPosition3DProp>("AnchoredPosition3DX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<AnchoredPosition3DProp>("AnchoredPosition3DX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<AnchoredPosition3DProp>("AnchoredPosition3DY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<AnchoredPosition3DProp>("AnchoredPosition3DY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DZ(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    // This axis exists only in the 3D form, since index 2 lies outside a Vector2.
    return ToAxis<AnchoredPosition3DProp>("AnchoredPosition3DZ", target, 2, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition3DZ(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<AnchoredPosition3DProp>("AnchoredPosition3DZ", target, 2, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop) {
    return ToWhole<AnchoredPositionProp>("AnchoredPosition", target, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPosition(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<AnchoredPositionProp>("AnchoredPosition", target, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPositionX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    // For a target at (20, -40) and to = 100, the run goes from (20, -40) to (100, -40) and is at
    // (60, -40) half way.
    return ToAxis<AnchoredPositionProp>("AnchoredPositionX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPositionX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<AnchoredPositionProp>("AnchoredPositionX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPositionY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<AnchoredPositionProp>("AnchoredPositionY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::AnchoredPositionY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<AnchoredPositionProp>("AnchoredPositionY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::AnchorMin(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop) {
    // The anchors have no axis forms. To move one component alone, use the overload with from and
    // give the other component the same value in both vectors.
    return ToWhole<AnchorMinProp>("AnchorMin", target, to, duration, playerLoop);
}

TweenCore Tween::AnchorMin(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<AnchorMinProp>("AnchorMin", target, from, to, duration, playerLoop);
}

TweenCore Tween::AnchorMax(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop) {
    // AnchorMin and AnchorMax are written through separate setters, so a stretch that moves both
    // needs two tweens, one for each.
    return ToWhole<AnchorMaxProp>("AnchorMax", target, to, duration, playerLoop);
}

TweenCore Tween::AnchorMax(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<AnchorMaxProp>("AnchorMax", target, from, to, duration, playerLoop);
}

TweenCore Tween::Pivot(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop) {
    return ToWhole<PivotProp>("Pivot", target, to, duration, playerLoop);
}

TweenCore Tween::Pivot(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop) {
    // An explicit from takes effect with the first write, so a pivot that differs from it jumps
    // there before it starts to move.
    return FromWhole<PivotProp>("Pivot", target, from, to, duration, playerLoop);
}

TweenCore Tween::PivotX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    // Keeps the y read now. A later PivotY tween on the same target would in turn keep the x it
    // reads when it is made, so run them one after the other or use Pivot for both.
    return ToAxis<PivotProp>("PivotX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::PivotX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<PivotProp>("PivotX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::PivotY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<PivotProp>("PivotY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::PivotY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<PivotProp>("PivotY", target, 1, from, to, duration, playerLoop);
}

TweenCore Tween::SizeDelta(platform::RectTransform* target, Vector2 to, float duration, PlayerLoop playerLoop) {
    // Like the other forms without from, this gives no movement if the property already equals to,
    // but the tween still runs its full time and keeps writing that value.
    return ToWhole<SizeDeltaProp>("SizeDelta", target, to, duration, playerLoop);
}

TweenCore Tween::SizeDelta(platform::RectTransform* target, Vector2 from, Vector2 to, float duration, PlayerLoop playerLoop) {
    return FromWhole<SizeDeltaProp>("SizeDelta", target, from, to, duration, playerLoop);
}

TweenCore Tween::SizeDeltaX(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<SizeDeltaProp>("SizeDeltaX", target, 0, to, duration, playerLoop);
}

TweenCore Tween::SizeDeltaX(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    return FromAxis<SizeDeltaProp>("SizeDeltaX", target, 0, from, to, duration, playerLoop);
}

TweenCore Tween::SizeDeltaY(platform::RectTransform* target, float to, float duration, PlayerLoop playerLoop) {
    return ToAxis<SizeDeltaProp>("SizeDeltaY", target, 1, to, duration, playerLoop);
}

TweenCore Tween::SizeDeltaY(platform::RectTransform* target, float from, float to, float duration, PlayerLoop playerLoop) {
    // From 0 to 200 a progress of 0.25 writes 50 into y, together with the x that was read when
    // the tween was made.
    return FromAxis<SizeDeltaProp>("SizeDeltaY", target, 1, from, to, duration, playerLoop);
}

}  // namespace kit
