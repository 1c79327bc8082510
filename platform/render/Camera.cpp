/*
 * Converts points between world, viewport and screen space and builds rays through them, all from
 * one cached view per camera. The header's setters advance a settings stamp; CurrentShape()
 * retakes the rectangle and extents when that stamp or the screen size differs, and CurrentView()
 * then retakes the pose when the transform's world stamp differs. Screen conversions are chained
 * through viewport space. The enable and disable handlers maintain one shared list of cameras,
 * which main() and allCameras() filter on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/RenderTexture.h"

namespace platform {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps the perspective divide away from zero while preserving the side: -1e-9 becomes -1e-7, and
// exactly 0 counts as just in front.
float SafeDepth(float z) {
    return std::fabs(z) < 1e-7f ? (z < 0 ? -1e-7f : 1e-7f) : z;
}

}  // namespace

// The binary search relies on the list already being sorted, so every insertion has to go through
// here. A camera enabled again returns to its old place: 2 joining {1, 3} gives {1, 2, 3}.
void Camera::OnEnable() {
    auto& list = Enabled();
    // Kept in creation order, so main() and allCameras() are stable.
    auto at = std::upper_bound(list.begin(), list.end(), this,
                               [](Camera* a, Camera* b) { return a->creationOrder() < b->creationOrder(); });
    list.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->IsAlive() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

// Returns a copy, so a caller may enable or disable cameras while walking the result.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->IsAlive()) out.push_back(c);
    return out;
}

// Counts the filtered list, since Enabled() can also hold cameras that IsAlive() rejects.
int Camera::allCamerasCount() {
    return static_cast<int>(allCameras().size());
}

// Clamps the edges rather than the size, so a part off the screen is cut away: x -0.5 with width 1
// on an 800 pixel screen gives 0 to 400. A rectangle wholly outside ends with zero size.
Rect Camera::ComputePixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float x0 = std::clamp(rect_.x, 0.f, 1.f), y0 = std::clamp(rect_.y, 0.f, 1.f);
    float x1 = std::clamp(rect_.xMax(), 0.f, 1.f), y1 = std::clamp(rect_.yMax(), 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

const Camera::View& Camera::CurrentShape() const {
    const int w = Screen::width(), h = Screen::height();
    // The cached stamp starts at 0 and settingsStamp_ at 1, so the first call always fills the
    // view. A new setter whose value feeds the rectangle, extents or rays must advance
    // settingsStamp_ too.
    if (view_.settingsStamp != settingsStamp_ || view_.screenWidth != w || view_.screenHeight != h) {
        view_.settingsStamp = settingsStamp_;
        view_.screenWidth = w;
        view_.screenHeight = h;
        view_.pixel = ComputePixelRect();
        view_.half = HalfExtent();
        // The counter is shared by all cameras and incremented before use, so no two views get the
        // same number and 0 stays free.
        view_.stamp = ++lastViewStamp_;
    }
    return view_;
}

const Camera::View& Camera::CurrentView() const {
    CurrentShape();
    const Transform& t = transform();
    // The pose has its own check, so a moving camera does not recompute its rectangle and a
    // settings change does not reread the transform.
    if (const uint64_t stamp = t.worldStamp(); view_.worldStamp != stamp) {
        view_.position = t.position();
        view_.rotation = t.rotation();
        view_.inverseRotation = glm::inverse(view_.rotation);
        view_.worldStamp = stamp;
        view_.stamp = ++lastViewStamp_;
    }
    return view_;
}

Rect Camera::pixelRect() const {
    return CurrentShape().pixel;
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

// With a 60 degree field of view and aspect 2, the half height is tan(30°), about 0.577, and the
// half width about 1.155.
Vector2 Camera::HalfExtent() const {
    // Called only while the shape is taken, once its rectangle is: the aspect follows that rectangle
    // as aspect() does.
    float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
    float a = aspect_;
    if (!(a > 0)) {
        Rect r = view_.pixel;
        a = r.height > 0 ? r.width / r.height : 1.f;
    }
    return {halfHeight * a, halfHeight};
}

// In perspective, a half height of 0.5 and a local point at y 1, z 4 give 0.5 + 1 / (2 * 0.5 * 4)
// = 0.75. Behind the camera the negative depth mirrors x and y, so callers must check the sign of
// z.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const View& v = CurrentView();
    Vector3 local = v.inverseRotation * (world - v.position);
    Vector2 half = v.half;
    float scale = orthographic_ ? 1.f : SafeDepth(local.z);
    return {0.5f + local.x / (2.f * half.x * scale), 0.5f + local.y / (2.f * half.y * scale), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const View& v = CurrentView();
    Vector2 half = v.half;
    // A perspective view widens with distance, so at z 0 every viewport point lands on the
    // camera's own position.
    float scale = orthographic_ ? 1.f : viewport.z;
    Vector3 local((viewport.x - 0.5f) * 2.f * half.x * scale, (viewport.y - 0.5f) * 2.f * half.y * scale,
                  viewport.z);
    return v.position + v.rotation * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// An empty rectangle yields 0 on that axis instead of dividing by zero.
Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.f, r.height > 0 ? (screen.y - r.y) / r.height : 0.f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const View& v = CurrentView();
    const Quaternion& rot = v.rotation;
    Vector2 half = v.half;
    // The offset lies on the plane at distance 1, so scaling it by near_ reaches the near plane.
    // Distances along the ray therefore count from that plane, not from the camera.
    Vector3 offset((viewport.x - 0.5f) * 2.f * half.x, (viewport.y - 0.5f) * 2.f * half.y, 1.f);
    if (orthographic_)
        return Ray(v.position + rot * Vector3(offset.x, offset.y, near_), rot * Vector3(0, 0, 1));
    return Ray(v.position + rot * (offset * near_), rot * offset);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace platform

namespace platform {

Quaternion Camera::ViewRotation() const {
    return CurrentView().rotation;
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    target_ = texture;
}

// The count rises on every call, with or without a target texture or a clearing flag.
void Camera::Render() {
    ++renderCount_;
    if (RenderTexture* target = target_.Get();
        target && (clearFlags_ == CameraClearFlags::Skybox || clearFlags_ == CameraClearFlags::SolidColor))
        target->Fill(background_);
}

}  // namespace platform
