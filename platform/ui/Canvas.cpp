#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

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

Canvas* Canvas::rootCanvas() const {
    // A destroyed root or a new parent changes the version, so root_ is never stale.
    if (rootVersion_ != detail::hierarchyVersion) {
        Canvas* root = const_cast<Canvas*>(this);
        for (Transform* t = transform().parent(); t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
        root_ = root;
        rootVersion_ = detail::hierarchyVersion;
    }
    return root_;
}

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

const ScreenProjector* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera();
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(screen / scaleFactor_);
    const ScreenProjector* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (!camera) {
        rt->SetRotation(Quaternion(1, 0, 0, 0));
        rt->SetPosition(Vector3(screen * 0.5f, 0.f));
        rt->SetLocalScale(Vector3(scaleFactor_));
        return;
    }
    Vector3 center = camera->ScreenToWorldPoint(Vector3(screen * 0.5f, planeDistance_));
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
            float dpi = Screen::dpi() > 0 ? Screen::dpi() : 96.f;
            return dpi / 96.f;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    float wRatio = screen.x / referenceResolution_.x;
    float hRatio = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(wRatio, hRatio);
        case ScreenMatchMode::Shrink:
            return std::max(wRatio, hRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float logW = std::log2(wRatio);
    float logH = std::log2(hRatio);
    return std::pow(2.f, logW + (logH - logW) * match_);
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    if (canvas->renderMode() == RenderMode::WorldSpace) return;
    canvas->SetScaleFactor(ComputeScaleFactor());
}

}  // namespace platform
