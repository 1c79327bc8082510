#include "gameplay/model/RuviInputRouter.h"

#include "gameplay/model/LevelInputGate.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/tutorials/TutorialState.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Finger.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

void RuviInputRouter::OnEnable() {
    platform::TouchGestures::OnFingerTap().Add(this, &RuviInputRouter::HandleFingerTap);
    platform::TouchGestures::OnFingerDown().Add(this, &RuviInputRouter::HandleFingerDown);
    platform::TouchGestures::OnFingerUp().Add(this, &RuviInputRouter::HandleFingerUp);
}

void RuviInputRouter::OnDisable() {
    platform::TouchGestures::OnFingerTap().Remove(this, &RuviInputRouter::HandleFingerTap);
    platform::TouchGestures::OnFingerDown().Remove(this, &RuviInputRouter::HandleFingerDown);
    platform::TouchGestures::OnFingerUp().Remove(this, &RuviInputRouter::HandleFingerUp);
}

platform::Camera* RuviInputRouter::RayCamera() const {
    if (platform::Camera* own = cam.Get()) return own;
    return platform::Camera::main();
}

RuviPart* RuviInputRouter::PieceUnder(platform::Finger* finger) const {
    // A second touch makes the gesture a pinch or a two-finger turn, never a tap on a piece.
    if (!finger || platform::Input::touchCount() > 1) return nullptr;
    if (!LevelInputGate::TakesTaps() || finger->IsOverGui()) return nullptr;
    platform::Camera* camera = RayCamera();
    if (!camera) return nullptr;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(finger->GetRay(*camera), hit, platform::Physics::Infinity,
                                    ruviPartLayerMask | worldButtonMask))
        return nullptr;
    // Only the nearest collider counts: a piece behind the core, another piece or a world button
    // is out of reach.
    platform::Collider* collider = hit.collider;
    return collider ? collider->GetComponent<RuviPart>() : nullptr;
}

void RuviInputRouter::HandleFingerTap(platform::Finger* finger) {
    RuviPart* part = PieceUnder(finger);
    if (!part || !TutorialState::CanTap(part)) return;
    part->OnFingerTap(finger);
}

void RuviInputRouter::HandleFingerDown(platform::Finger* finger) {
    RuviPart* part = PieceUnder(finger);
    if (!part || !TutorialState::CanHold(part)) return;
    // A hold still running belongs to a finger whose lift was never seen here: it ends first, so
    // its piece is not left showing its preview for good.
    if (_holdingPart && _holdingFinger != finger) ReleaseHold();
    _holdingPart = part;
    _holdingFinger = finger;
    part->OnFingerDown(finger);
}

void RuviInputRouter::HandleFingerUp(platform::Finger* finger) {
    if (!finger || finger != _holdingFinger) return;
    ReleaseHold();
}

void RuviInputRouter::ReleaseHold() {
    RuviPart* part = _holdingPart.Get();
    platform::Finger* finger = _holdingFinger;
    _holdingPart.Reset();
    _holdingFinger = nullptr;
    if (part) part->OnFingerUp(finger);
}
