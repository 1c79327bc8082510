/*
 * Turns a finger tap into a world button event: the tap must pass the input gate and miss the GUI,
 * then a single raycast decides whether a button was hit.
 */
#include "gameplay/model/WorldTapInput.h"

#include "gameplay/model/LevelInputGate.h"
#include "platform/input/Finger.h"
#include "platform/input/TouchGestures.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

void WorldTapInput::OnEnable() {
    platform::TouchGestures::OnFingerTap().Add(this, &WorldTapInput::HandleFingerTap);
}

void WorldTapInput::OnDisable() {
    platform::TouchGestures::OnFingerTap().Remove(this, &WorldTapInput::HandleFingerTap);
}

platform::Camera* WorldTapInput::Camera() const {
    // Looked up at each tap, so a change of main camera is followed when none is set.
    if (platform::Camera* own = cam.Get()) return own;
    return platform::Camera::main();
}

void WorldTapInput::HandleFingerTap(platform::Finger* finger) {
    if (!finger || !LevelInputGate::TakesTaps() || finger->IsOverGui()) return;
    platform::Camera* camera = Camera();
    if (!camera) return;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(finger->GetRay(*camera), hit, platform::Physics::Infinity,
                                    worldButtonMask | ruviPartLayerMask))
        return;
    // A piece in front of the button: the tap is the piece's.
    if (!hit.collider || !(worldButtonMask & (1 << hit.collider->gameObject().layer()))) return;
    // The hit is a local of this call: a listener that needs it later must copy it.
    OnWorldTap.Invoke(hit);
}
