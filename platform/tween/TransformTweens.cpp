/*
 * Makes the move, rotate, scale, punch, shake and jump tweens of a Transform. The public functions
 * are thin: they choose the axes, local or world space and the name used in error messages, then
 * pass on to a shared helper. Each helper path checks the target first and answers an empty handle
 * when it is missing, then builds the tween and attaches the target to it. Moves, scales, punches
 * and shakes work through getter and setter closures, while rotations have their own tweener class
 * that captures the start and writes the transform itself.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/tween/detail/TweenCore.h"

namespace platform {

using detail::RegisterTweener;
using detail::TweenAccess;

namespace {

// The check comes before any closure is built or state read, as those use the pointer without
// testing it. The name in the message tells which public call was refused.
bool HasTarget(Transform* target, const char* what) {
    if (IsAlive(target)) return true;
    Debug::LogError(std::string(what) + ": no transform (or a destroyed one); no tween was made");
    return false;
}

// Registration can answer an empty handle, which is passed through without a target.
Tweener Targeted(Tweener tween, Transform* target) {
    if (tween) tween.SetTarget(target);
    return tween;
}

// The space is chosen once, here, and not at each read. The closure holds a plain pointer that
// does not keep the transform alive, so it must not run after the transform is gone.
// PositionSetter must be given the same flag, or the tween would read one space and write the
// other.
std::function<Vector3()> PositionGetter(Transform* t, bool local) {
    if (local) return [t] { return t->localPosition(); };
    return [t] { return t->position(); };
}

std::function<void(Vector3)> PositionSetter(Transform* t, bool local) {
    if (local) return [t](Vector3 v) { t->SetLocalPosition(v); };
    return [t](Vector3 v) { t->SetPosition(v); };
}

// Bit 0 of the mask stands for x, bit 1 for y and bit 2 for z; 0b111 moves all three.
Tweener Move(Transform* target, Vector3 end, unsigned mask, float duration, bool snapping, bool local,
             const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    Tweener tween = detail::MakeMaskedTween<Vector3>(
        PositionGetter(target, local), PositionSetter(target, local), end, duration, mask, what);
    return Targeted(tween, target).SetSnapping(snapping);
}

// The zeros only fill the vector: callers pair it with a mask that has just the matching bit, such
// as Axis(1, 5) = (0, 5, 0) with 0b010.
Vector3 Axis(int axis, float value) {
    Vector3 v(0, 0, 0);
    v[axis] = value;
    return v;
}

Tweener Scale(Transform* target, Vector3 end, unsigned mask, float duration, const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    return Targeted(detail::MakeMaskedTween<Vector3>([target] { return target->localScale(); },
                                                     [target](Vector3 v) { target->SetLocalScale(v); }, end,
                                                     duration, mask, what),
                    target);
}

// Brings a difference of angles into the range above -180 up to and including 180. fmod leaves a
// value between -360 and 360, so one correction is enough: from 350 to 10 the difference -340
// becomes 20, and exactly -180 becomes 180.
float ShortestTurn(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

// A rotation by Euler angles (or to a quaternion), local or world.
class RotationTweener final : public detail::TweenerCore {
  public:
    Transform* transform = nullptr;
    bool local = true;
    // Selects between two separate ways of turning: when true, endRotation is the goal and mode
    // and endAngles are not read; when false, endRotation is not read.
    bool toQuaternion = false;
    RotateMode mode = RotateMode::Fast;
    Vector3 endAngles{0, 0, 0};
    Quaternion endRotation{1, 0, 0, 0};

    // Must run before ChangeLength and Write, which use the start and the change stored here. A
    // quaternion goal needs only the start rotation, so it leaves before the angles are worked out
    // and does not consult relative.
    bool Capture() override {
        startRotation_ = local ? transform->localRotation() : transform->rotation();
        if (toQuaternion) return true;
        startAngles_ = EulerFromQuaternion(startRotation_);
        switch (mode) {
            case RotateMode::Fast: {
                // Each axis takes its own shorter way round, so a full turn is lost: a relative
                // 270 becomes -90, and 360 becomes 0.
                Vector3 to = relative ? startAngles_ + endAngles : endAngles;
                for (int i = 0; i < 3; ++i) change_[i] = ShortestTurn(to[i] - startAngles_[i]);
                break;
            }
            case RotateMode::FastBeyond360:
                // No wrapping here, so going from 0 to 720 really makes two turns.
                change_ = relative ? endAngles : endAngles - startAngles_;
                break;
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd:
                // The angles are an amount to add in these modes, whether or not the tween is
                // relative.
                change_ = endAngles;
                break;
        }
        return true;
    }

    double ChangeLength() const override {
        if (toQuaternion) {
            // The angle between two unit quaternions is twice the arc cosine of their dot product;
            // 0.7071 gives 90 degrees. The absolute value is taken because q and -q are the same
            // rotation, and the cap at 1 keeps a rounding error from making acos return NaN.
            float dot = std::fabs(glm::dot(startRotation_, endRotation));
            return glm::degrees(2.f * std::acos(std::fmin(1.f, dot)));
        }
        // This is the length of the vector of angle changes, not the true angle turned: (90, 0,
        // 90) counts as about 127.
        return glm::length(change_);
    }

    void Write(float e, int increments) override {
        Quaternion q;
        // Each increment adds the whole change once more: with a change of 90 degrees, e = 0.5 and
        // 2 increments give 225. The quaternion branch uses e alone.
        float share = e + static_cast<float>(increments);
        if (toQuaternion) {
            // From 1 upwards the goal is written exactly, so an ease that overshoots past 1 rests
            // on it instead of turning further.
            q = e >= 1.f ? endRotation : glm::slerp(startRotation_, endRotation, e);
        } else {
            switch (mode) {
                case RotateMode::WorldAxisAdd:
                    // The order of the product picks the axes: the added turn on the left goes
                    // about the axes of the space being written, which are the parent's for a
                    // local tween. On the right, as in the next case, it goes about the object's
                    // own axes.
                    q = QuaternionFromEuler(change_ * share) * startRotation_;
                    break;
                case RotateMode::LocalAxisAdd:
                    q = startRotation_ * QuaternionFromEuler(change_ * share);
                    break;
                default:
                    // Serves Fast and FastBeyond360, which differ only in the change that Capture
                    // stored. Starting from the captured angles each time keeps errors from adding
                    // up over frames.
                    q = QuaternionFromEuler(startAngles_ + change_ * share);
                    break;
            }
        }
        // Has to be the same space that Capture read the start from.
        if (local) {
            transform->SetLocalRotation(q);
        } else {
            transform->SetRotation(q);
        }
    }

  private:
    Quaternion startRotation_{1, 0, 0, 0};
    Vector3 startAngles_{0, 0, 0};
    Vector3 change_{0, 0, 0};
};

// Fills in every setting before registering, because the tweener is handed over there and only the
// handle remains.
Tweener Rotate(Transform* target, Vector3 angles, Quaternion rotation, bool toQuaternion, float duration,
               RotateMode mode, bool local, const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    auto tween = std::make_shared<RotationTweener>();
    tween->transform = target;
    tween->local = local;
    tween->toQuaternion = toQuaternion;
    tween->mode = mode;
    tween->endAngles = angles;
    // The dot product in ChangeLength and the slerp in Write both expect a unit quaternion.
    tween->endRotation = glm::normalize(rotation);
    return Targeted(RegisterTweener(std::move(tween), duration, what), target);
}

// Does not check the target itself, so callers must have done so. The ease is set here because it
// belongs to the motion: punches pass OutQuad and shakes pass Linear.
Tweener OffsetPath(Transform* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                   std::vector<Vector3> offsets, float duration, Ease ease, const char* what) {
    auto path = detail::MakeOffsetPath(std::move(getter), std::move(setter), std::move(offsets));
    Tweener tween = RegisterTweener(std::move(path), duration, what);
    if (tween) tween.SetEase(ease);
    return Targeted(tween, target);
}

std::function<Vector3()> ScaleGetter(Transform* t) {
    return [t] { return t->localScale(); };
}
std::function<void(Vector3)> ScaleSetter(Transform* t) {
    return [t](Vector3 v) { t->SetLocalScale(v); };
}
std::function<Vector3()> AnglesGetter(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
std::function<void(Vector3)> AnglesSetter(Transform* t) {
    return [t](Vector3 v) { t->SetLocalEulerAngles(v); };
}

Tweener Shake(Transform* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
              const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    // A strength without a z part asks for a flat shake: (1, 1, 0) is flat, (1, 1, 1) is not.
    bool flat = strength.z == 0;
    return OffsetPath(target, std::move(getter), std::move(setter),
                      detail::ShakeOffsets(duration, strength, vibrato, randomness, flat, fadeOut), duration,
                      Ease::Linear, what);
}

Sequence Jump(Transform* target, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping,
              bool local, const char* what) {
    if (!HasTarget(target, what)) return Sequence();
    auto jump = detail::MakeJump(PositionGetter(target, local), PositionSetter(target, local), end, jumpPower,
                                 numJumps);
    // Snapping and the target's identity are stored in the jump itself and must be set before it
    // is moved into the sequence. The target is then also set on the sequence, if one was made.
    jump->snapping = snapping;
    jump->target = detail::TargetKeyOf(target);
    jump->targetLife = detail::TargetLifeOf(target);
    Sequence sequence = detail::JumpSequence(std::move(jump), duration, what);
    if (sequence) sequence.SetTarget(target);
    return sequence;
}

}  // namespace

Tweener DOMove(Transform* target, Vector3 end, float duration, bool snapping) {
    return Move(target, end, 0b111u, duration, snapping, false, "DOMove");
}
// The axis index and the mask bit must name the same axis, here and in the other single-axis
// functions.
Tweener DOMoveX(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(0, end), 0b001u, duration, snapping, false, "DOMoveX");
}
Tweener DOMoveY(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(1, end), 0b010u, duration, snapping, false, "DOMoveY");
}
Tweener DOMoveZ(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(2, end), 0b100u, duration, snapping, false, "DOMoveZ");
}
Tweener DOLocalMove(Transform* target, Vector3 end, float duration, bool snapping) {
    return Move(target, end, 0b111u, duration, snapping, true, "DOLocalMove");
}
Tweener DOLocalMoveX(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(0, end), 0b001u, duration, snapping, true, "DOLocalMoveX");
}
Tweener DOLocalMoveY(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(1, end), 0b010u, duration, snapping, true, "DOLocalMoveY");
}
Tweener DOLocalMoveZ(Transform* target, float end, float duration, bool snapping) {
    return Move(target, Axis(2, end), 0b100u, duration, snapping, true, "DOLocalMoveZ");
}

Tweener DORotate(Transform* target, Vector3 endAngles, float duration, RotateMode mode) {
    return Rotate(target, endAngles, {}, false, duration, mode, false, "DORotate");
}
Tweener DOLocalRotate(Transform* target, Vector3 endAngles, float duration, RotateMode mode) {
    return Rotate(target, endAngles, {}, false, duration, mode, true, "DOLocalRotate");
}
// The mode passed on is not read for a quaternion goal; neither are the empty angles.
Tweener DORotateQuaternion(Transform* target, Quaternion end, float duration) {
    return Rotate(target, {}, end, true, duration, RotateMode::Fast, false, "DORotateQuaternion");
}
Tweener DOLocalRotateQuaternion(Transform* target, Quaternion end, float duration) {
    return Rotate(target, {}, end, true, duration, RotateMode::Fast, true, "DOLocalRotateQuaternion");
}

Tweener DOScale(Transform* target, Vector3 end, float duration) {
    return Scale(target, end, 0b111u, duration, "DOScale");
}
Tweener DOScale(Transform* target, float end, float duration) {
    return Scale(target, Vector3(end, end, end), 0b111u, duration, "DOScale");
}
Tweener DOScaleX(Transform* target, float end, float duration) {
    return Scale(target, Axis(0, end), 0b001u, duration, "DOScaleX");
}
Tweener DOScaleY(Transform* target, float end, float duration) {
    return Scale(target, Axis(1, end), 0b010u, duration, "DOScaleY");
}
Tweener DOScaleZ(Transform* target, float end, float duration) {
    return Scale(target, Axis(2, end), 0b100u, duration, "DOScaleZ");
}

Tweener DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity,
                        bool snapping) {
    // Checked here because OffsetPath does not do it, and before the offsets are computed for
    // nothing.
    if (!HasTarget(target, "DOPunchPosition")) return Tweener();
    return OffsetPath(target, PositionGetter(target, true), PositionSetter(target, true),
                      detail::PunchOffsets(punch, duration, vibrato, elasticity), duration, Ease::OutQuad,
                      "DOPunchPosition")
        .SetSnapping(snapping);
}
Tweener DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!HasTarget(target, "DOPunchScale")) return Tweener();
    return OffsetPath(target, ScaleGetter(target), ScaleSetter(target),
                      detail::PunchOffsets(punch, duration, vibrato, elasticity), duration, Ease::OutQuad,
                      "DOPunchScale");
}
// Punches the local Euler angles as a plain vector, so the offsets are degrees per axis and no
// shortest turn is sought.
Tweener DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!HasTarget(target, "DOPunchRotation")) return Tweener();
    return OffsetPath(target, AnglesGetter(target), AnglesSetter(target),
                      detail::PunchOffsets(punch, duration, vibrato, elasticity), duration, Ease::OutQuad,
                      "DOPunchRotation");
}

Tweener DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut) {
    // One number fills all three axes, so z is not 0 and the shake is not flat unless the strength
    // itself is 0.
    return DOShakePosition(target, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}
Tweener DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut) {
    // Shake makes the same check, but returning here means that a bad target is reported once.
    if (!HasTarget(target, "DOShakePosition")) return Tweener();
    return Shake(target, PositionGetter(target, true), PositionSetter(target, true), duration, strength,
                 vibrato, randomness, fadeOut, "DOShakePosition")
        .SetSnapping(snapping);
}
Tweener DOShakeRotation(Transform* target, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return DOShakeRotation(target, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tweener DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    if (!HasTarget(target, "DOShakeRotation")) return Tweener();
    return Shake(target, AnglesGetter(target), AnglesSetter(target), duration, strength, vibrato, randomness,
                 fadeOut, "DOShakeRotation");
}
Tweener DOShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut) {
    return DOShakeScale(target, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tweener DOShakeScale(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                     bool fadeOut) {
    if (!HasTarget(target, "DOShakeScale")) return Tweener();
    return Shake(target, ScaleGetter(target), ScaleSetter(target), duration, strength, vibrato, randomness,
                 fadeOut, "DOShakeScale");
}

// The result is a Sequence, not a Tweener, and a bad target gives an empty one.
Sequence DOJump(Transform* target, Vector3 end, float jumpPower, int numJumps, float duration,
                bool snapping) {
    return Jump(target, end, jumpPower, numJumps, duration, snapping, false, "DOJump");
}
Sequence DOLocalJump(Transform* target, Vector3 end, float jumpPower, int numJumps, float duration,
                     bool snapping) {
    return Jump(target, end, jumpPower, numJumps, duration, snapping, true, "DOLocalJump");
}

}  // namespace platform
