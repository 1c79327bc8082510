/*
 * Finger events and the per-frame update meet here in one shared target rotation. The three finger
 * handlers claim a drag, turn the target and release the drag, while Update either leaves the
 * target alone or drives it with the idle spin, then eases the transform towards it. Both sides
 * reset the idle timer and the spin flag, so a touch interrupts the spin whichever runs first.
 * Handlers are attached only between OnEnable and OnDisable.
 */
#include "gameplay/model/ModelDragRotate.h"

#include <algorithm>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelInputGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Finger.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"

namespace {

// The axis is normalised because angleAxis expects a unit vector; a zero axis has no direction and
// must not be passed.
platform::Quaternion Turn(float degrees, platform::Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// A finger held on the screen: one the gesture hub follows, or a touch when no hub runs.
bool AnyFingerDown() {
    return !platform::TouchGestures::GetFingers().empty() || platform::Input::touchCount() > 0;
}

}  // namespace

void ModelDragRotate::ApplyConfig(const GameConfig& config) {
    rotationSpeed = config.rotationSpeed;
    autoRotateSpeed = config.autoRotateSpeed;
    idleDelay = config.idleDelay;
    smoothing = config.smoothing;
}

// The warning is for a manager without a configuration; with no manager at all the header's
// defaults apply silently.
void ModelDragRotate::Awake() {
    mainCamera = platform::Camera::main();
    targetRotation = transform().rotation();
    GameManager* manager = GameManager::Instance();
    if (GameConfig* config = manager ? manager->gameConfig.Get() : nullptr)
        ApplyConfig(*config);
    else if (manager)
        platform::Debug::LogWarning("ModelDragRotate: the level manager has no GameConfig; the model turns "
                                    "with the configuration type's defaults");
    allowAutoRotate = false;
}

// Drag and spin state start afresh, since a lift that happened while the component was disabled
// was never heard. allowAutoRotate is left as it was, so enabling again needs no new permission.
void ModelDragRotate::OnEnable() {
    platform::TouchGestures::OnFingerDown().Add(this, &ModelDragRotate::HandleFingerDown);
    platform::TouchGestures::OnFingerUp().Add(this, &ModelDragRotate::HandleFingerUp);
    platform::TouchGestures::OnFingerUpdate().Add(this, &ModelDragRotate::HandleFingerUpdate);
    targetRotation = transform().rotation();
    isDragging = false;
    draggingFingerIndex = -1;
    idleTimer = 0.f;
    autoRotating = false;
    autoAngle = 0.f;
}

void ModelDragRotate::OnDisable() {
    platform::TouchGestures::OnFingerDown().Remove(this, &ModelDragRotate::HandleFingerDown);
    platform::TouchGestures::OnFingerUp().Remove(this, &ModelDragRotate::HandleFingerUp);
    platform::TouchGestures::OnFingerUpdate().Remove(this, &ModelDragRotate::HandleFingerUpdate);
}

// Passing false only clears the permission: Update then returns at once and the model stops where
// it is, even halfway to its target.
void ModelDragRotate::EnableAutoRotate(bool value) {
    allowAutoRotate = value;
    if (!value) return;
    // What was dragged while the model stood still is dropped: it starts from where it stands.
    idleTimer = 0.f;
    targetRotation = transform().rotation();
    autoRotating = false;
    autoAngle = 0.f;
}

// A later finger takes the drag over, as no running drag is checked for. Lifting the earlier
// finger then changes nothing, and lifting the later one ends the drag even if the earlier is
// still down.
void ModelDragRotate::HandleFingerDown(platform::Finger* finger) {
    if (!finger || !LevelInputGate::CanInteract() || finger->IsOverGui()) return;
    autoRotating = false;
    isDragging = true;
    draggingFingerIndex = finger->Index();
    idleTimer = 0.f;
}

void ModelDragRotate::HandleFingerUp(platform::Finger* finger) {
    // The drag ends with the lift of its own finger even while the level takes no input: a drag
    // left running would take the next press of a finger with the same index as its own.
    if (!finger || finger->Index() != draggingFingerIndex) return;
    isDragging = false;
    draggingFingerIndex = -1;
}

void ModelDragRotate::HandleFingerUpdate(platform::Finger* finger) {
    if (!finger || !LevelInputGate::CanInteract() || !isDragging) return;
    if (finger->Index() != draggingFingerIndex) return;
    // Two fingers pinch the level; only a lone finger turns the model.
    if (platform::TouchGestures::GetFingers().size() != 1) return;
    const platform::Vector2 d = finger->ScreenDelta();
    platform::Camera* camera = mainCamera.Get();
    const platform::Vector3 up = camera ? camera->transform().up() : platform::Vector3(0, 1, 0);
    const platform::Vector3 right = camera ? camera->transform().right() : platform::Vector3(1, 0, 0);
    const platform::Quaternion yaw = Turn(-d.x * rotationSpeed, up);
    const platform::Quaternion pitch = Turn(d.y * rotationSpeed, right);
    idleTimer = 0.f;
    autoRotating = false;
    // The product applies pitch first, then yaw, on top of the old target. Normalising each time
    // keeps rounding errors from building up over a long drag.
    targetRotation = glm::normalize(yaw * pitch * targetRotation);
}

void ModelDragRotate::Update() {
    if (!allowAutoRotate) return;
    // The target is kept while input is blocked, so the model resumes its way to it afterwards.
    // The drag is not resumed: its finger has to press again.
    if (!LevelInputGate::CanInteract()) {
        isDragging = false;
        autoRotating = false;
        idleTimer = 0.f;
        return;
    }
    const float dt = platform::Time::deltaTime();
    platform::Transform& t = transform();
    // Any finger holds the spin off, including one over the interface or in a pinch that turns
    // nothing.
    if (isDragging || AnyFingerDown()) {
        idleTimer = 0.f;
        autoRotating = false;
    } else {
        idleTimer += dt;
        if (idleTimer >= idleDelay) {
            if (!autoRotating) {
                autoRotating = true;
                // The spin starts from the rotation on show and not from the target, which the
                // slerp may not have quite reached.
                autoBaseRotation = t.rotation();
                autoAngle = 0.f;
            }
            // The angle grows from a fixed base: at 10 degrees per second, two seconds give 20
            // degrees about the world's vertical axis.
            autoAngle += autoRotateSpeed * dt;
            targetRotation = glm::normalize(Turn(autoAngle, platform::Vector3(0, 1, 0)) * autoBaseRotation);
        }
    }
    // At 1/60 s and a smoothing of 15 the share is 0.25, a quarter of the remaining turn. From
    // 1/15 s upwards it is held at 1, so a long frame lands on the target instead of overshooting.
    const float share = std::clamp(dt * smoothing, 0.f, 1.f);
    t.SetRotation(glm::normalize(glm::slerp(t.rotation(), targetRotation, share)));
}
