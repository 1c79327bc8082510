/*
 * Keeps a root canvas's rect matched to the screen or to its camera's view, and works out the
 * factor that scales UI units to pixels. Most roads lead to UpdatePlacement: the setters that
 * affect placement call it at once, and the frame callbacks call it again. For an overlay it first
 * compares the last recorded placement and skips the setters when nothing differs. CanvasScaler
 * feeds in from the side, its Apply handing a cached factor to the root canvas through
 * SetScaleFactor. Sorting, scale and event camera are answered by walking up to the canvas that
 * decides them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenProjector.h"

namespace platform {

RectTransform* Canvas::rectTransform() const {
    // An object keeps its transform for life.
    if (!rectTransformKnown_) {
        // The flag is kept apart from the pointer so that a null result is remembered too, and the
        // cast runs once.
        rectTransform_ = dynamic_cast<RectTransform*>(&transform());
        rectTransformKnown_ = true;
    }
    return rectTransform_;
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdatePlacement();
}

ScreenProjector* Canvas::worldCamera() const {
    // A destroyed component camera leaves camera_ dangling, so the Ref is asked first. A projector
    // that is no Component has no such check and must outlive its use here.
    if (cameraIsComponent_ && !cameraComponent_) return nullptr;
    return camera_;
}

void Canvas::SetWorldCamera(ScreenProjector* camera) {
    camera_ = camera;
    auto* component = dynamic_cast<Component*>(camera);
    cameraIsComponent_ = component != nullptr;
    cameraComponent_ = component;
    UpdatePlacement();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    UpdatePlacement();
}

Canvas* Canvas::FindRootCanvas() const {
    // A destroyed root or a new parent changes the version, so root_ is never stale.
    Canvas* root = const_cast<Canvas*>(this);
    // Doesn't stop at the first canvas found: each higher one replaces the last, so the topmost
    // wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    root_ = root;
    rootVersion_ = detail::hierarchyVersion;
    return root_;
}

// The nearest overriding canvas above wins over the root. With a root of order 0 and a child
// overriding with 10, a plain grandchild sorts at 10.
const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting_) return this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) {
            if (c->overrideSorting_ || c->isRootCanvas()) return c;
        }
    }
    return this;
}

int Canvas::sortingOrder() const {
    const Canvas* s = sortingCanvas();
    return s->sortingOrder_;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root->scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    // UpdatePlacement divides by this factor.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Debug::LogError("Canvas scale factor must be a positive number; keeping " +
                        std::to_string(scaleFactor_));
        return;
    }
    if (!isRootCanvas()) return;
    scaleFactor_ = factor;
    UpdatePlacement();
}

Rect Canvas::pixelRect() const {
    return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The root's mode and camera decide, whatever a nested canvas holds itself. A camera-mode root
// without a camera also gives null.
const ScreenProjector* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera();
}

namespace {

// Bit for bit, as the transform setters compare, without a library call per value.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint32_t) == 0);
    constexpr size_t n = sizeof(T) / sizeof(uint32_t);
    uint32_t x[n], y[n];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    uint32_t diff = 0;
    // Bits differ where values may not: 0 and -0 count as different, while a NaN equals its own
    // copy.
    for (size_t i = 0; i < n; ++i) diff |= x[i] ^ y[i];
    return diff == 0;
}

bool SamePlacement(const Transform& t, Vector3 position, Quaternion rotation, Vector3 scale) {
    return SameBits(t.localPosition(), position) && SameBits(t.localRotation(), rotation) &&
           SameBits(t.localScale(), scale);
}

}  // namespace

// Runs from the cheapest test to the dearest. A needless false only costs the setters a run, but a
// wrong true would leave the rect out of place.
bool Canvas::PlacedAsBefore(const RectTransform& rt, int width, int height, Vector2 sizeDelta) const {
    const OverlayPlacement& was = placed_;
    if (!was.valid || width != was.width || height != was.height || !SameBits(scaleFactor_, was.scaleFactor))
        return false;
    const bool rectsAsBefore = was.rectVersion == detail::rectVersion;
    if (rectsAsBefore && was.placementVersion == detail::placementVersion &&
        was.hierarchyVersion == detail::hierarchyVersion)
        return true;
    // The rect setters' own tests: each would leave its value as it is. While no rect anywhere
    // changed, the anchors, pivot and size still hold what they held when last found as placed
    // (for this screen and factor), and only the placements above are compared.
    if (!rectsAsBefore && !(rt.anchorMin() == Vector2(0, 0) && rt.anchorMax() == Vector2(0, 0) &&
                            rt.pivot() == Vector2(0.5f, 0.5f) && rt.sizeDelta() == sizeDelta))
        return false;
    // The same world stamp: neither its own placement nor a parent's (nor the parents) changed.
    if (rt.worldStamp() == was.worldStamp) return true;
    // The same parents, each placed as before: the world position and rotation asked for come
    // out as the same local ones.
    const Transform* t = rt.parent();
    // A shorter chain ends in a null t, which matches no remembered parent, so t is not followed
    // past the top. The remembered pointers are only compared, never followed.
    for (int i = 0; i < was.parents; ++i, t = t->parent()) {
        const PlacedParent& p = was.parent[i];
        if (t != p.transform || !SamePlacement(*t, p.localPosition, p.localRotation, p.localScale))
            return false;
    }
    // Anything left here is a new parent above the remembered ones.
    if (t) return false;
    return SamePlacement(rt, was.localPosition, was.localRotation, was.localScale);
}

void Canvas::RememberPlacement(const RectTransform& rt, int width, int height) {
    OverlayPlacement& p = placed_;
    // Cleared first, so that giving up at a fifth parent leaves no half-written record in force;
    // such a root is then placed on every call.
    p.valid = false;
    int parents = 0;
    for (const Transform* t = rt.parent(); t; t = t->parent()) {
        if (parents == kPlacedParents) return;
        p.parent[parents++] = PlacedParent{t, t->localPosition(), t->localRotation(), t->localScale()};
    }
    p.parents = parents;
    p.width = width;
    p.height = height;
    p.scaleFactor = scaleFactor_;
    // Read back from the rect, so this must run after the setters: they were given a world
    // position and rotation, and these are the local ones that came out.
    p.localPosition = rt.localPosition();
    p.localRotation = rt.localRotation();
    p.localScale = rt.localScale();
    p.valid = true;
    RememberVersions(rt);
}

// Also called after a comparison that matched, so the next call can stop at the version test.
// Reading the versions after the setters keeps their own changes from counting as news.
void Canvas::RememberVersions(const RectTransform& rt) {
    placed_.worldStamp = rt.worldStamp();
    placed_.placementVersion = detail::placementVersion;
    placed_.hierarchyVersion = detail::hierarchyVersion;
    placed_.rectVersion = detail::rectVersion;
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const int width = Screen::width();
    const int height = Screen::height();
    Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    // A camera-mode canvas with no live camera falls back to the overlay placement.
    const ScreenProjector* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    // Only overlays may skip: the record holds nothing about a camera, which can move by itself.
    if (!camera && PlacedAsBefore(*rt, width, height, screen / scaleFactor_)) {
        RememberVersions(*rt);
        return;
    }
    placed_.valid = false;
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // Size and scale cancel out: a 1920x1080 screen at factor 2 gives a 960x540 rect scaled by 2,
    // which covers 1920x1080 units under unscaled parents.
    rt->SetSizeDelta(screen / scaleFactor_);
    if (!camera) {
        rt->SetRotation(Quaternion(1, 0, 0, 0));
        rt->SetPosition(Vector3(screen * 0.5f, 0.f));
        rt->SetLocalScale(Vector3(scaleFactor_));
        RememberPlacement(*rt, width, height);
        return;
    }
    Vector3 center = camera->ScreenToWorldPoint(Vector3(screen * 0.5f, planeDistance_));
    // Two points one pixel apart at the plane's distance give the world size of a pixel there. If
    // that is 0.01, factor 2 gives a scale of 0.02, and a rect 540 high spans 10.8 units.
    Vector3 right =
        camera->ScreenToWorldPoint(Vector3(screen.x * 0.5f + 1.f, screen.y * 0.5f, planeDistance_));
    float unitsPerPixel = glm::length(right - center);
    rt->SetRotation(camera->ViewRotation());
    rt->SetPosition(center);
    rt->SetLocalScale(Vector3(unitsPerPixel * scaleFactor_));
}

void Canvas::Awake() {
    if (!rectTransform())
        Debug::LogError("Canvas on '" + gameObject().name() +
                        "' needs a RectTransform; it will not place itself");
    UpdatePlacement();
}

void Canvas::OnEnable() {
    UpdatePlacement();
}
void Canvas::Update() {
    UpdatePlacement();
}
void Canvas::LateUpdate() {
    UpdatePlacement();
}

void Canvas::ForceUpdateCanvases() {
    // Canvases go first so that layouts are rebuilt against the new root sizes.
    for (Canvas* c : FindObjectsOfType<Canvas>()) c->UpdatePlacement();
    LayoutRebuilder::RebuildAllDirty();
}

// --- CanvasScaler ----------------------------------------------------------------------

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.f, 1.f);
}

float CanvasScaler::ComputeScaleFactor() const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize: {
            // A screen that reports no dpi counts as 96, giving factor 1; 192 dpi gives 2.
            float dpi = Screen::dpi() > 0 ? Screen::dpi() : 96.f;
            return dpi / 96.f;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    float wRatio = screen.x / referenceResolution_.x;
    float hRatio = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            // For 1920x1080 against 800x600 the ratios are 2.4 and 1.8. Expand takes 1.8, so the
            // canvas is about 1067x600 and holds the whole reference; Shrink takes 2.4, giving
            // 800x450.
            return std::min(wRatio, hRatio);
        case ScreenMatchMode::Shrink:
            return std::max(wRatio, hRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
    // match 0.5 give 1, where a plain average would give 1.25.
    float logW = std::log2(wRatio);
    float logH = std::log2(hRatio);
    return std::pow(2.f, logW + (logH - logW) * match_);
}

Canvas* CanvasScaler::OwnCanvas() {
    if (canvasVersion_ != detail::hierarchyVersion) {
        canvas_ = GetComponent<Canvas>();
        canvasVersion_ = detail::hierarchyVersion;
    }
    return canvas_;
}

void CanvasScaler::Apply() {
    Canvas* canvas = OwnCanvas();
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    // A world canvas takes the reference pixels but keeps its own scale factor.
    if (canvas->renderMode() == RenderMode::WorldSpace) return;
    canvas->SetScaleFactor(CurrentScaleFactor());
}

// Every input of ComputeScaleFactor has to be compared here and stored below; one left out would
// keep an old factor in use after it changed.
float CanvasScaler::CurrentScaleFactor() {
    const int width = Screen::width();
    const int height = Screen::height();
    const float dpi = Screen::dpi();
    const ComputedFactor& c = computed_;
    if (c.valid && c.mode == mode_ && SameBits(c.scaleFactor, scaleFactor_) &&
        SameBits(c.referenceResolution, referenceResolution_) && c.matchMode == matchMode_ &&
        SameBits(c.match, match_) && c.width == width && c.height == height && SameBits(c.dpi, dpi))
        return c.factor;
    // Filled by position, so the order must follow the fields of ComputedFactor.
    computed_ = ComputedFactor{true,  mode_,  scaleFactor_, referenceResolution_, matchMode_, match_,
                               width, height, dpi,          ComputeScaleFactor()};
    return computed_.factor;
}

}  // namespace platform
