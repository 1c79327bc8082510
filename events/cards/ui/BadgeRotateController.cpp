/*
 * Loads a badge model under a holder and turns that holder through four states: swinging, dragged,
 * coasting and returning. Pointer events change only the state, speed and angle; Step alone writes
 * the position and rotation, once per fixed step. rotY is the angle the physics works on, while
 * finalDisplayedRotY is the one on screen, which during a swing differs from it. A press leads to
 * dragging, release to inertia, a quiet delay to returning, and passing zero back to swinging.
 */
#include "events/cards/ui/BadgeRotateController.h"

#include <algorithm>
#include <cmath>

#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

platform::Transform* BadgeRotateController::Holder() const {
    if (targetModel) return targetModel.Get();
    // The cast is needed because this method is const while transform() is called on a non-const
    // object.
    return &const_cast<BadgeRotateController*>(this)->transform();
}

// Keeps the position and the X and Z angles as the base that Step builds on. The Y angle is left
// out because Step supplies it.
void BadgeRotateController::RecordInitialPlacement() {
    platform::Transform* holder = Holder();
    if (!holder) return;
    const platform::Vector3 angles = holder->localEulerAngles();
    initialX = angles.x;
    initialZ = angles.z;
    initialLocalPos = holder->localPosition();
    recorded_ = true;
}

void BadgeRotateController::Awake() {
    RecordInitialPlacement();
}

void BadgeRotateController::Init(const ProfileConfig* profileConfig, BadgeType badgeType,
                                 bool setCanControlImmediately) {
    // Recorded once only: a second reading after the holder has floated would make a shifted
    // position the new base.
    if (!recorded_) RecordInitialPlacement();
    // The previous model is destroyed first, so repeated calls do not stack models under the
    // holder.
    if (_targetModel) platform::Object::Destroy(_targetModel.Get());
    _targetModel = {};

    const BadgeReward* entry = profileConfig ? profileConfig->GetBadgeRewardByType(badgeType) : nullptr;
    if (entry && !entry->badge3DObject.empty()) {
        if (platform::Templates::Has(entry->badge3DObject))
            _targetModel = platform::Instantiate(entry->badge3DObject, Holder());
        else
            platform::Debug::LogError("BadgeRotateController: no template \"" + entry->badge3DObject +
                                      "\" for the badge model of " + entry->name);
    }
    // Also reached when the entry names a 3D object whose template is missing, after the error is
    // logged.
    if (!_targetModel && entry && !entry->badgeSprite.empty()) {
        // A badge without a model of its own turns as a flat medal of its sprite.
        platform::GameObject* flat = platform::GameObject::CreateWith<platform::RectTransform>("BadgeModel");
        flat->transform().SetParent(Holder(), false);
        auto* image = flat->AddComponent<platform::Image>();
        image->SetSprite(entry->badgeSprite);
        image->SetNativeSize();
        _targetModel = flat;
    }

    finalDisplayedRotY = 0.f;
    velocityY = 0.f;
    idleTimer = 0.f;
    rotY = 0.f;
    // Starting the swing clock now makes the sine begin at zero, so the new badge starts facing
    // forward.
    swingStartTime = platform::Time::time();
    currentState = BadgeState::Swinging;
    if (setCanControlImmediately) CanControl = true;
}

void BadgeRotateController::SetModelActive(bool active) {
    if (_targetModel) _targetModel->SetActive(active);
}

void BadgeRotateController::OnPointerDown(platform::PointerEventData&) {
    if (!CanControl) return;
    // While swinging, rotY does not include the swing. Taking the displayed angle, say 7°, lets
    // the drag begin there instead of jumping to 0°.
    if (currentState == BadgeState::Swinging) rotY = finalDisplayedRotY;
    currentState = BadgeState::Dragging;
    idleTimer = 0.f;
    velocityY = 0.f;
}

void BadgeRotateController::OnDrag(platform::PointerEventData& eventData) {
    Drag(eventData.delta.x);
}

void BadgeRotateController::Drag(float dx) {
    if (!CanControl || !Holder()) return;
    if (currentState != BadgeState::Dragging) {
        // A drag that reaches the badge outside a press (the press went elsewhere) takes over
        // from where the badge stands now; this movement only starts the drag.
        rotY = finalDisplayedRotY;
        currentState = BadgeState::Dragging;
        velocityY = 0.f;
        return;
    }
    idleTimer = 0.f;
    if (std::fabs(dx) <= 0.01f) return;
    const float d = dx >= 0.f ? 1.f : -1.f;
    // lastDirection starts at 0, so the first movement is never taken for a reversal. With the
    // default values a movement of 10 changes the speed by 2, and one of 100 would give 20 but is
    // held to 15. Moving right lowers the angle.
    if (d == -lastDirection)
        velocityY = 0.f;  // a reversal stops the turn before it turns the other way
    else
        velocityY -= d * std::min(std::fabs(dx * rotateSpeed), maxVelocity);
    lastDirection = d;
}

void BadgeRotateController::OnPointerUp(platform::PointerEventData&) {
    if (!CanControl) return;
    idleTimer = 0.f;
    // The speed is kept, so the badge coasts on with what the drag gave it.
    currentState = BadgeState::Inertia;
}

void BadgeRotateController::FixedUpdate() {
    Step(platform::Time::fixedDeltaTime(), platform::Time::time());
}

void BadgeRotateController::Step(float dt, float now) {
    platform::Transform* holder = Holder();
    if (!holder) return;
    if (!recorded_) RecordInitialPlacement();

    // Computed from the recorded position each time, not added to the current one, so the floating
    // cannot drift.
    platform::Vector3 pos = initialLocalPos;
    pos.y += floatAmplitude * std::sin(now * floatSpeed);
    holder->SetLocalPosition(pos);
    if (!CanControl) return;

    // The share of speed lost in this step: at 0.02 seconds and damping 5 it is 0.1. The upper
    // limit of 1 makes a long step stop the turn rather than reverse it.
    const float slow = std::clamp(dt * damping, 0.f, 1.f);
    switch (currentState) {
        case BadgeState::Dragging:
            velocityY -= velocityY * slow;
            // velocityY is in degrees per step, so it is added without multiplying by dt.
            rotY += velocityY;
            finalDisplayedRotY = rotY;
            break;
        case BadgeState::Inertia:
            velocityY -= velocityY * slow;
            rotY += velocityY;
            finalDisplayedRotY = rotY;
            idleTimer += dt;
            if (idleTimer >= idleResetDelay) {
                // The shorter way home: 200° turns back as −160°.
                rotY = std::fmod(rotY, 360.f);
                if (rotY > 180.f)
                    rotY -= 360.f;
                else if (rotY < -180.f)
                    rotY += 360.f;
                currentState = BadgeState::Returning;
            }
            break;
        case BadgeState::Returning: {
            const float before = rotY;
            const float sign = rotY >= 0.f ? 1.f : -1.f;
            // Pulls towards zero from either side. At 0.02 seconds the default acceleration
            // changes the speed by 0.1 per step, up to the return limit.
            velocityY -= returnAcceleration * sign * dt;
            velocityY = std::clamp(velocityY, -maxReturnVelocity, maxReturnVelocity);
            rotY += velocityY;
            finalDisplayedRotY = rotY;
            // A product of zero or less means this step reached or crossed zero: from 3° at speed
            // −5 the angle becomes −2°, and the product is −6. Testing only for closeness to zero
            // would miss such a step.
            if (before * rotY <= 0.f || std::fabs(rotY) < 0.1f) {
                rotY = 0.f;
                velocityY = 0.f;
                swingStartTime = now;
                currentState = BadgeState::Swinging;
            }
            break;
        }
        case BadgeState::Swinging:
            finalDisplayedRotY = rotY + swingAmplitude * std::sin((now - swingStartTime) * swingSpeed);
            break;
    }
    holder->SetLocalEulerAngles({initialX, finalDisplayedRotY, initialZ});
}

void BadgeRotateController::OnDisable() {
    // Control stays off after the object is enabled again, until Init or the owner turns it on.
    CanControl = false;
    if (platform::Transform* holder = Holder()) holder->SetLocalRotation(platform::Quaternion{1, 0, 0, 0});
}
