#pragma once
// Tween shortcuts on transforms. The transform is the tween's target (so
// DOKill(transform) reaches them); a tween whose transform is destroyed dies
// silently. A missing transform logs an error and answers a default handle.
// The X/Y/Z forms move one axis and leave the others to whoever else sets them.
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace platform {

// World and local position.
Tweener DOMove(Transform* target, Vector3 end, float duration, bool snapping = false);
Tweener DOMoveX(Transform* target, float end, float duration, bool snapping = false);
Tweener DOMoveY(Transform* target, float end, float duration, bool snapping = false);
Tweener DOMoveZ(Transform* target, float end, float duration, bool snapping = false);
Tweener DOLocalMove(Transform* target, Vector3 end, float duration, bool snapping = false);
Tweener DOLocalMoveX(Transform* target, float end, float duration, bool snapping = false);
Tweener DOLocalMoveY(Transform* target, float end, float duration, bool snapping = false);
Tweener DOLocalMoveZ(Transform* target, float end, float duration, bool snapping = false);

// Rotation, by Euler angles in degrees (see RotateMode), or to a rotation by the shortest way.
Tweener DORotate(Transform* target, Vector3 endAngles, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform* target, Vector3 endAngles, float duration,
                      RotateMode mode = RotateMode::Fast);
Tweener DORotateQuaternion(Transform* target, Quaternion end, float duration);
Tweener DOLocalRotateQuaternion(Transform* target, Quaternion end, float duration);

// Local scale.
Tweener DOScale(Transform* target, Vector3 end, float duration);
Tweener DOScale(Transform* target, float end, float duration);
Tweener DOScaleX(Transform* target, float end, float duration);
Tweener DOScaleY(Transform* target, float end, float duration);
Tweener DOScaleZ(Transform* target, float end, float duration);

// Punches around the present local position, scale or rotation (degrees), ending
// exactly where they started. vibrato: strokes per second; elasticity 0..1.
Tweener DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1, bool snapping = false);
Tweener DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                     float elasticity = 1);
Tweener DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1);

// Random shakes of the local position, rotation (degrees) or scale, ending exactly
// where they started. randomness 0..180; fadeOut shrinks the strokes to the end.
// A float strength shakes along all three axes alike; a vector one per axis (a
// zero z keeps the strokes in the x-y plane).
Tweener DOShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
Tweener DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
Tweener DOShakeRotation(Transform* target, float duration, float strength = 90, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
Tweener DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
Tweener DOShakeScale(Transform* target, float duration, float strength = 1, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
Tweener DOShakeScale(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);

// Jumps to the end position with numJumps arcs of jumpPower (world y, or local y),
// as a sequence eased as a whole (the default ease unless set).
Sequence DOJump(Transform* target, Vector3 end, float jumpPower, int numJumps, float duration,
                bool snapping = false);
Sequence DOLocalJump(Transform* target, Vector3 end, float jumpPower, int numJumps, float duration,
                     bool snapping = false);

}  // namespace platform
