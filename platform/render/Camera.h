#pragma once
// Cameras: projection between world, viewport and screen, and rays through
// screen points. A camera looks along its transform's forward (+z) with its up
// (+y) at the top of the view; the transform's scale is ignored. Viewport points
// run from (0, 0) at the lower left to (1, 1) at the upper right of the camera's
// rectangle; screen points are pixels of the screen (Screen::width/height)
// scaled by that rectangle; z is always the distance in front of the camera
// along its forward direction (negative behind it). Nothing renders: Render()
// counts, and a camera with a target texture clears it to its background colour
// (Skybox and SolidColor clear flags).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"
#include "platform/ui/ScreenProjector.h"

namespace platform {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour, public ScreenProjector {
  public:
    // The first enabled camera (in creation order) whose object is tagged
    // "MainCamera" and active; none when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool ortho) {
        orthographic_ = ortho;
        ++settingsStamp_;
    }
    // Half the view height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) {
        orthographicSize_ = size;
        ++settingsStamp_;
    }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) {
        fieldOfView_ = degrees;
        ++settingsStamp_;
    }
    // Width over height; follows the pixel rectangle until set.
    float aspect() const;
    void SetAspect(float aspect) {
        aspect_ = aspect;
        ++settingsStamp_;
    }
    void ResetAspect() {
        aspect_ = 0;
        ++settingsStamp_;
    }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) {
        near_ = d;
        ++settingsStamp_;
    }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) {
        far_ = d;
        ++settingsStamp_;
    }

    // Normalised rectangle of the screen the camera draws into.
    Rect rect() const { return rect_; }
    void SetRect(Rect r) {
        rect_ = r;
        ++settingsStamp_;
    }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    int32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const override;
    Vector3 ScreenToWorldPoint(Vector3 screen) const override;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point (z is ignored): a perspective ray fans
    // out from the camera's position, an orthographic one runs along forward.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
    // The UI's view of a camera (a canvas in camera mode takes one).
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const override {
        Ray ray = ScreenPointToRay(Vector3(screen, 0));
        origin = ray.origin;
        direction = ray.direction;
    }
    Quaternion ViewRotation() const override;
    // Changes whenever anything the conversions above read changes (the settings, the screen
    // size, the transform's world placement); unique across cameras, never 0.
    uint64_t viewStamp() const { return CurrentView().stamp; }

    void Render();
    int renderCount() const { return renderCount_; }
    // The texture the camera renders into instead of the screen; none for the screen. The
    // screen conversions keep following the screen.
    RenderTexture* targetTexture() const { return target_.Get(); }
    void SetTargetTexture(RenderTexture* texture);

    void OnEnable() override;
    void OnDisable() override;

  private:
    // What every conversion reads, worked out once while the settings, the screen size and the
    // transform's world placement stay as they were (the values are the ones the plain
    // computation gives, so a cached answer has the same bits).
    struct View {
        uint64_t settingsStamp = 0;
        uint64_t worldStamp = 0;  // 0: the placement is not taken yet
        uint64_t stamp = 0;       // a new number at every change of the values below
        int screenWidth = -1, screenHeight = -1;
        Rect pixel{0, 0, 0, 0};
        Vector2 half{0.f};
        Vector3 position{0.f};
        Quaternion rotation{1, 0, 0, 0}, inverseRotation{1, 0, 0, 0};
    };
    // The rectangle and extents only (the transform is not read).
    const View& CurrentShape() const;
    // All of it.
    const View& CurrentView() const;
    Rect ComputePixelRect() const;
    // Half the view size at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;

    bool orthographic_ = false;
    float orthographicSize_ = 5, fieldOfView_ = 60, aspect_ = 0, near_ = 0.3f, far_ = 1000, depth_ = 0;
    Rect rect_{0, 0, 1, 1};
    int32_t cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0};
    int renderCount_ = 0;
    Ref<RenderTexture> target_;
    uint64_t settingsStamp_ = 1;
    mutable View view_;
    static inline uint64_t lastViewStamp_ = 0;
};

}  // namespace platform
