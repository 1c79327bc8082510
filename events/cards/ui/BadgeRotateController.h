#pragma once
// The turnable 3D badge holder of the badge screens: the model floats, swings gently, and a
// finger can spin it; let go, it keeps turning and slows down, and after a moment without touch
// it turns back the shorter way to face the player and swings again.
//
// All turning happens on the fixed physics step (`FixedUpdate`, or `Step` with an explicit step
// and time, which the fixed step calls), so a spin looks the same whatever the frame rate.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "player_data/record/ProfileTypes.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class ProfileConfig;

enum class BadgeState { Dragging = 0, Inertia = 1, Returning = 2, Swinging = 3 };

class BadgeRotateController : public platform::Behaviour,
                              public platform::IPointerDownHandler,
                              public platform::IDragHandler,
                              public platform::IPointerUpHandler {
  public:
    // The holder that floats and turns; this object's own transform when unset.
    platform::Ref<platform::Transform> targetModel;
    float rotateSpeed = 0.2f;      // turn per unit of finger movement
    float damping = 5.f;           // per second
    float maxVelocity = 15.f;      // degrees per step
    float floatAmplitude = 0.1f;
    float floatSpeed = 2.f;
    float idleResetDelay = 1.f;    // seconds without touch before turning back
    float returnAcceleration = 5.f;
    float maxReturnVelocity = 15.f;
    float swingAmplitude = 10.f;   // degrees
    float swingSpeed = 3.f;

    BadgeState currentState = BadgeState::Inertia;
    float rotY = 0.f;
    float finalDisplayedRotY = 0.f;
    float velocityY = 0.f;
    float initialX = 0.f;
    float initialZ = 0.f;
    platform::Vector3 initialLocalPos{0, 0, 0};
    float lastDirection = 0.f;
    // Turning and swinging allowed; without it the holder only floats.
    bool CanControl = false;
    float idleTimer = 0.f;
    float swingStartTime = 0.f;

    // Replaces the badge model with a copy of the badge's 3D object from the profile catalogue
    // (none when the catalogue or the entry has no model), faces it forward and lets it swing.
    // With `setCanControlImmediately` the player may turn it at once; otherwise the owner sets
    // `CanControl` later.
    void Init(const ProfileConfig* profileConfig, BadgeType badgeType, bool setCanControlImmediately);
    void SetModelActive(bool active);

    // The badge model made by the last Init (none when the entry had no model).
    platform::GameObject* Model() const { return _targetModel.Get(); }
    // The holder turned and floated: `targetModel`, else this object's transform.
    platform::Transform* Holder() const;

    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    // The drag step on a horizontal finger movement alone (what OnDrag reads of its event).
    void Drag(float dx);

    // One physics step of length `dt` at game time `now`.
    void Step(float dt, float now);

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void RecordInitialPlacement();

    platform::Ref<platform::GameObject> _targetModel;
    bool recorded_ = false;
};
