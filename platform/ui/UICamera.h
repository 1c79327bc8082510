#pragma once
// A headless camera on its object's transform, for canvases in camera mode and for
// tests: perspective (vertical field of view) or orthographic (half height), over the
// whole screen, looking along its transform's forward (+z).
#include "platform/engine/Component.h"
#include "platform/ui/ScreenProjector.h"

namespace platform {

class UICamera : public Behaviour, public ScreenProjector {
  public:
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool ortho) { orthographic_ = ortho; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const override;
    void ScreenPointToRay(Vector2 screenPoint, Vector3& origin, Vector3& direction) const override;
    Quaternion ViewRotation() const override;
    Vector3 ScreenToWorldPoint(Vector3 screen) const override;

  private:
    bool orthographic_ = false;
    float orthographicSize_ = 5.f;
    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
};

}  // namespace platform
