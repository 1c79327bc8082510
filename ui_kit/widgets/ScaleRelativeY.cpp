/*
 * Awake stores the placed height, then Start applies the correction and disables the component.
 * Without a camera at Awake the object stays where it is.
 */
#include "ui_kit/widgets/ScaleRelativeY.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

void ScaleRelativeY::Awake() {
    if (!_cam) return;
    startY_ = transform().position().y;
    hasStartY_ = true;
}

void ScaleRelativeY::Start() {
    platform::Camera* cam = _cam.Get();
    if (hasStartY_ && cam && referenceOrthoSize != 0.f) {
        const float camY = cam->transform().position().y;
        platform::Vector3 position = transform().position();
        // With the camera at height 0, a reference size of 5 and an actual size of 10, a start
        // height of 2 becomes 4.
        position.y = camY + cam->orthographicSize() * ((startY_ - camY) / referenceOrthoSize);
        transform().SetPosition(position);
    }
    SetEnabled(false);
}
