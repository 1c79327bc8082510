/*
 * Works out which way a decoration is thrown and destroys it once it is out of view. BaseDirection
 * blends two directions with the up vector and also yields the axis, which Spread then takes to
 * turn the result. StartOffScreenWatch picks a host for a coroutine that tests the object's
 * viewport position with IsOffScreen at intervals.
 */
#include "gameplay/model/DecorationThrow.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/level/GameManager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace decoration_throw {

using platform::Vector3;

namespace {

Vector3 SafeNormalize(Vector3 v) {
    const float length = glm::length(v);
    return length < 0.00001f ? Vector3(0, 0, 0) : v / length;
}

platform::Routine WatchRoutine(platform::Ref<platform::GameObject> object, float margin, float interval) {
    while (true) {
        // Looked up again on each pass, because the object may be destroyed during the wait.
        platform::GameObject* go = object.Get();
        if (!go) co_return;
        if (platform::Camera* camera = platform::Camera::main()) {
            if (IsOffScreen(camera->WorldToViewportPoint(go->transform().position()), margin)) {
                platform::Object::Destroy(go);
                co_return;
            }
        }
        co_await platform::WaitForSeconds{interval};
    }
}

}  // namespace

Vector3 Direction(Vector3 from, Vector3 to) {
    return SafeNormalize(to - from);
}

// With a and b both (1, 0, 0) and up (0, 1, 0), the result is about (0.857, 0.514, 0) and the axis
// (0, 0, 1).
Vector3 BaseDirection(Vector3 a, Vector3 b, Vector3 up, Vector3& axis) {
    Vector3 d = SafeNormalize(0.2f * a + 0.8f * b);
    d = SafeNormalize(d + 0.6f * up);
    axis = SafeNormalize(glm::cross(d, up));
    return d;
}

Vector3 Spread(Vector3 direction, Vector3 axis, float degrees) {
    // A zero axis would turn the direction into NaNs.
    if (glm::length(axis) < 0.5f) return direction;
    return glm::angleAxis(glm::radians(degrees), axis) * direction;
}

bool IsOffScreen(Vector3 viewport, float margin) {
    return viewport.x < -margin || viewport.x > 1.f + margin || viewport.y < -margin || viewport.y > 1.f + margin;
}

void StartOffScreenWatch(platform::Behaviour& decoration, float margin, float interval) {
    platform::Behaviour* host = &decoration;
    if (GameManager* manager = GameManager::Instance(); manager && manager->gameObject().activeInHierarchy())
        host = manager;
    // Reached with the decoration as host when no manager is active; if it is inactive too, no
    // watch starts.
    if (!host->gameObject().activeInHierarchy()) return;
    host->StartCoroutine(
        WatchRoutine(platform::Ref<platform::GameObject>(&decoration.gameObject()), margin, interval));
}

}  // namespace decoration_throw
