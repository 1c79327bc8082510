/*
 * Converts between world space and screen pixels without matrices. A point is turned into the
 * camera's own frame, divided by the half height and half width seen at its depth, and the
 * resulting -1 to 1 range is stretched over the screen. The ray and world conversions run those
 * steps backwards, so the half-height rule must stay the same in all three.
 */
#include "platform/ui/UICamera.h"

#include <cmath>

#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"

namespace platform {

namespace {
// Falls back to 1 so the divisions by screen size, here and in aspect(), never meet zero.
float ScreenW() {
    return static_cast<float>(Screen::width() > 0 ? Screen::width() : 1);
}
float ScreenH() {
    return static_cast<float>(Screen::height() > 0 ? Screen::height() : 1);
}
}  // namespace

float UICamera::aspect() const {
    return ScreenW() / ScreenH();
}

Quaternion UICamera::ViewRotation() const {
    return transform().rotation();
}

Vector3 UICamera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = glm::inverse(transform().rotation()) * (world - transform().position());
    // In perspective the half height grows with depth: 60 degrees at depth 10 gives tan(30°) * 10,
    // about 5.77. At depth 0 it vanishes, hence the screen centre below.
    float halfH = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * v.z;
    if (std::abs(halfH) < 1e-12f) return Vector3(ScreenW() * 0.5f, ScreenH() * 0.5f, v.z);
    float ndcX = v.x / (halfH * aspect());
    float ndcY = v.y / halfH;
    return Vector3((ndcX + 1.f) * 0.5f * ScreenW(), (ndcY + 1.f) * 0.5f * ScreenH(), v.z);
}

void UICamera::ScreenPointToRay(Vector2 screenPoint, Vector3& origin, Vector3& direction) const {
    float ndcX = screenPoint.x / ScreenW() * 2.f - 1.f;
    float ndcY = screenPoint.y / ScreenH() * 2.f - 1.f;
    Quaternion rot = transform().rotation();
    Vector3 pos = transform().position();
    if (orthographic_) {
        origin = pos + rot * Vector3(ndcX * orthographicSize_ * aspect(), ndcY * orthographicSize_, near_);
        direction = rot * Vector3(0, 0, 1);
        return;
    }
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // Depth is exactly 1, so scaling by near_ lands on the near plane; normalizing first would
    // not.
    Vector3 view(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.f);
    origin = pos + rot * (view * near_);
    direction = glm::normalize(rot * view);
}

Vector3 UICamera::ScreenToWorldPoint(Vector3 screen) const {
    float ndcX = screen.x / ScreenW() * 2.f - 1.f;
    float ndcY = screen.y / ScreenH() * 2.f - 1.f;
    float halfH = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * screen.z;
    Vector3 view(ndcX * halfH * aspect(), ndcY * halfH, screen.z);
    return transform().position() + transform().rotation() * view;
}

}  // namespace platform
