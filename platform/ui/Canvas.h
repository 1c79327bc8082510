#pragma once
// The root of a UI tree. A root canvas in an overlay or camera mode keeps its own
// RectTransform matched to the screen: overlay canvases put one world unit on one
// screen pixel (world x and y are pixels from the lower-left corner), so their
// sizeDelta is the screen size divided by the scale factor. A camera canvas sits
// planeDistance in front of its camera, facing it, scaled to fill its view.
//
// Hit-testing sorts canvases by sorting order (a nested canvas counts as its root
// unless it overrides sorting), then by hierarchy order within a canvas.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/detail/RaycastSetup.h"

namespace platform {

class RectTransform;
class ScreenProjector;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
  public:
    // A new canvas changes which canvases are roots.
    Canvas() {
        detail::HierarchyChanged();
        detail::NoteTreeChange(nullptr);
    }
    ~Canvas() override {
        detail::HierarchyChanged();
        detail::NoteTreeChange(nullptr);
    }

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a camera-mode canvas (and the event camera of a world canvas). A
    // Component that is also a ScreenProjector is held as a Ref (it reads as none once destroyed).
    ScreenProjector* worldCamera() const;
    void SetWorldCamera(ScreenProjector* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    // The sorting order of this canvas: its own when it is a root or overrides sorting,
    // else its root's.
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) {
        if (overrideSorting_ == value) return;
        overrideSorting_ = value;
        ++ui_detail::raycastSetupVersion;
    }
    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id) { sortingLayerId_ = id; }

    // UI units to screen pixels (set by a CanvasScaler); only a root canvas has its own.
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    bool isRootCanvas() const { return rootCanvas() == this; }
    // The topmost canvas among this one's parents, or this one; kept until the hierarchy
    // changes, since placement asks for it twice a frame.
    Canvas* rootCanvas() const {
        if (rootVersion_ == detail::hierarchyVersion) return root_;
        return FindRootCanvas();
    }
    // The canvas that decides this canvas's sorting (itself for a root or an override).
    const Canvas* sortingCanvas() const;
    // The screen in pixels (the whole screen for screen-space canvases).
    Rect pixelRect() const;
    // The camera that turns screen points into rays for this canvas (none: overlay).
    const ScreenProjector* eventCamera() const;

    RectTransform* rectTransform() const;

    // Matches the root's RectTransform to the screen now (done every frame anyway).
    void UpdatePlacement();
    // Places every root canvas and rebuilds every layout whose inputs changed, now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    Canvas* FindRootCanvas() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Component> cameraComponent_;
    ScreenProjector* camera_ = nullptr;
    bool cameraIsComponent_ = false;
    float planeDistance_ = 100.f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    int sortingLayerId_ = 0;
    float scaleFactor_ = 1.f;
    float referencePixelsPerUnit_ = 100.f;
    mutable Canvas* root_ = nullptr;
    mutable uint64_t rootVersion_ = 0;  // the hierarchy version root_ was found at
    mutable RectTransform* rectTransform_ = nullptr;
    mutable bool rectTransformKnown_ = false;

    // An overlay root's last placement: the screen, the factor and the parents (each one's own
    // placement) it was worked out from, and the local placement its RectTransform got. Placement
    // runs two or three times a frame and these rarely change; while all of them read the same,
    // to the bit, and the rect still holds what it was given, every setter placing it again would
    // find its value already there, so it is skipped.
    struct PlacedParent {
        const Transform* transform = nullptr;
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
    };
    static constexpr int kPlacedParents = 4;  // deeper roots are placed every time
    struct OverlayPlacement {
        bool valid = false;
        int width = 0;
        int height = 0;
        float scaleFactor = 0.f;
        int parents = 0;
        PlacedParent parent[kPlacedParents];
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
        // The versions when it was last found as placed: while none moved, nothing it compares
        // can have changed, and the comparison is skipped. Apart, the rect version vouches for
        // the anchors, pivot and size, and the RectTransform's world stamp for its own and its
        // parents' placements, so the frames where something else moved compare little.
        uint64_t placementVersion = 0;
        uint64_t hierarchyVersion = 0;
        uint64_t rectVersion = 0;
        uint64_t worldStamp = 0;
    };
    bool PlacedAsBefore(const RectTransform& rt, int width, int height, Vector2 sizeDelta) const;
    void RememberPlacement(const RectTransform& rt, int width, int height);
    void RememberVersions(const RectTransform& rt);
    OverlayPlacement placed_;
};

// Sets the root canvas's scale factor from the screen, each frame.
class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    // The scale factor for the current screen.
    float ComputeScaleFactor() const;
    void Apply();

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

  private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.f;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.f;
    float referencePixelsPerUnit_ = 100.f;

    // The factor Apply last worked out and everything it was worked out from: the settings and
    // the screen. Apply runs every frame and the logarithms are the dearest part of it; a changed
    // setting or screen works it out again in the same call.
    struct ComputedFactor {
        bool valid = false;
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 0.f;
        Vector2 referenceResolution{0, 0};
        ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
        float match = 0.f;
        int width = 0;
        int height = 0;
        float dpi = 0.f;
        float factor = 1.f;
    };
    float CurrentScaleFactor();
    ComputedFactor computed_;
    // The object's canvas, looked up again once the hierarchy version moved (a canvas made or
    // destroyed moves it): Apply runs every frame.
    Canvas* OwnCanvas();
    Canvas* canvas_ = nullptr;
    uint64_t canvasVersion_ = 0;
};

}  // namespace platform
