/*
 * Works out a UI rectangle from anchors, pivot and size, and converts between it and screen
 * points. rect() builds on the parent's rectangle and caches the result under two global version
 * counters. Setters that alter the shape go through ChangeRect, which moves one counter, restores
 * the anchored position and hands a changed rectangle down to the children. Position setters write
 * only the local position, on which the rectangle does not depend. Screen points are cast as rays
 * onto the rectangle's plane and compared in local space.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/detail/InitialLayer.h"
#include "platform/ui/detail/UIKind.h"

namespace platform {

namespace {
// Interface objects start on the "UI" layer (see detail/InitialLayer.h).
const bool kUiLayerRegistered = [] {
    // Runs during static initialization; the bool exists only to give this call a place to run.
    detail::SetInitialLayer(typeid(RectTransform), 5);
    return true;
}();
}  // namespace

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return a + (b - a) * t;
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = parent();
    return p && ui_detail::Is(*p, ui_detail::kRectTransform) ? static_cast<RectTransform*>(p) : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::SizeIn(const Rect& parent) const {
    return parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    Vector2 size = SizeIn(parent);
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
    // With a parent spanning x -200 to 200, anchors 0.25 and 0.75 and pivot 0, the fraction is
    // 0.25 and the reference x is -100.
    return parent.position() + parent.size() * Lerp(anchorMin_, anchorMax_, pivot_);
}

Rect RectTransform::rect() const {
    // Both versions must match; if either has moved, some rectangle or parent link may have
    // changed and the memo is not used.
    if (rectMemoVersion_ == detail::rectVersion && rectMemoHierarchy_ == detail::hierarchyVersion)
        return rectMemo_;
    rectMemo_ = RectIn(parentRect());
    rectMemoVersion_ = detail::rectVersion;
    rectMemoHierarchy_ = detail::hierarchyVersion;
    return rectMemo_;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    return Vector2(local.x, local.y) - AnchorReferenceIn(parentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 reference = AnchorReferenceIn(parentRect());
    Vector3 local = localPosition();
    SetLocalPosition(Vector3(reference + position, local.z));
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 p = anchoredPosition();
    return Vector3(p, localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    Vector2 reference = AnchorReferenceIn(parentRect());
    SetLocalPosition(Vector3(reference.x + position.x, reference.y + position.y, position.z));
}

// Everything that depends on the old shape is read before the change: the rectangle, for
// comparison, and the anchored position, whose reference point moves with the anchors and pivot.
// Once change() has run, the local position alone no longer yields the old anchored position.
template <class F>
void RectTransform::ChangeRect(F&& change) {
    // The parent's rectangle is not changed by this one's anchors, pivot or size: it is read once.
    const Rect parent = parentRect();
    const Rect before = RectIn(parent);
    Vector3 local = localPosition();
    const Vector2 anchored = Vector2(local.x, local.y) - AnchorReferenceIn(parent);
    const uint64_t versionBefore = detail::rectVersion;
    change();
    // Must come before the next rect() call, or that call could return the memo of the old shape.
    ++detail::rectVersion;
    // The parents' rectangles were all just worked out (reading the parent's rect) and this change
    // cannot touch them: they stay known under the new version, so the next read of a sibling (a
    // template sets its children one after another) does not walk up to the root again.
    for (RectTransform* p = parentRectTransform(); p; p = p->parentRectTransform())
        if (p->rectMemoVersion_ == versionBefore && p->rectMemoHierarchy_ == detail::hierarchyVersion)
            p->rectMemoVersion_ = detail::rectVersion;
    // The anchored position stays what it was (the reference point may have moved).
    local = localPosition();
    SetLocalPosition(Vector3(AnchorReferenceIn(parent) + anchored, local.z));
    // An unchanged rectangle, such as one whose equal anchors moved together, leaves the children
    // alone and raises no dimensionsChanged.
    if (!(rect() == before)) ReanchorChildren(before);
}

// Walks down only as far as rectangles change. Each child is shifted by how far its anchor
// reference moved: if the parent grows from x -100..100 to -150..150, a child with both anchors at
// 1 shifts by 50. The event comes last, so affected descendants are placed and have raised theirs
// before this one does.
void RectTransform::ReanchorChildren(const Rect& oldRect) {
    Rect now = rect();
    for (Transform* child : children()) {
        if (!ui_detail::Is(*child, ui_detail::kRectTransform)) continue;
        auto* rt = static_cast<RectTransform*>(child);
        Rect childBefore = rt->RectIn(oldRect);
        Vector2 shift = rt->AnchorReferenceIn(now) - rt->AnchorReferenceIn(oldRect);
        Vector3 local = rt->localPosition();
        rt->SetLocalPosition(local + Vector3(shift, 0.f));
        if (!(rt->rect() == childBefore)) rt->ReanchorChildren(childBefore);
    }
    dimensionsChanged.Invoke();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    // Returning early on an equal value keeps rectVersion still, so no cached rectangle is thrown
    // away.
    if (sizeDelta == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (anchor == anchorMin_) return;
    ChangeRect([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (anchor == anchorMax_) return;
    ChangeRect([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_) return;
    ChangeRect([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == pivot_) return;
    ChangeRect([&] { pivot_ = pivot; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

// Moves the lower-left corner while the upper-right one stays. From anchored 0, sizeDelta 100 and
// pivot 0.5, setting -30 is a change of 20: sizeDelta becomes 80, the anchored position 10, and
// offsetMax is still 50. ChangeRect holds the anchored position, so the move is a separate step.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Vector2 change = offset - offsetMin();
    Vector2 anchored = anchoredPosition() + change * (Vector2(1, 1) - pivot_);
    ChangeRect([&] { sizeDelta_ -= change; });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 change = offset - offsetMax();
    Vector2 anchored = anchoredPosition() + change * pivot_;
    ChangeRect([&] { sizeDelta_ += change; });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = parentRect().size();
    Vector2 delta = sizeDelta_;
    // Solves the size formula for sizeDelta: a size of 300 in a parent of 400 with anchors 0 and 1
    // needs -100.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.f : 0.f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_;
    aMin[axis] = anchor;
    aMax[axis] = anchor;
    // Both anchors go onto the edge first: with no stretch left on this axis, sizeDelta equals the
    // size.
    SetAnchors(aMin, aMax);
    Vector2 delta = sizeDelta_;
    delta[axis] = size;
    SetSizeDelta(delta);
    Vector2 anchored = anchoredPosition();
    // For the right edge with inset 10, size 100 and pivot 0.5 this is -60, which puts the right
    // side at -10.
    anchored[axis] = fromEnd ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(anchored);
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners) c = Vector3(m * Vector4(c, 1.f));
}

// --- screen conversions --------------------------------------------------------------

namespace {

void RayThrough(const ScreenProjector* camera, Vector2 screenPoint, Vector3& origin, Vector3& direction) {
    if (camera) {
        camera->ScreenPointToRay(screenPoint, origin, direction);
    } else {
        // Without a camera, world x and y are the pixels, so the ray starts far back and runs
        // straight along z.
        origin = Vector3(screenPoint, -1.0e5f);
        direction = Vector3(0, 0, 1);
    }
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const ScreenProjector* camera,
                                                              Vector3& worldPoint) {
    worldPoint = Vector3(0, 0, 0);
    Vector3 origin, direction;
    RayThrough(camera, screenPoint, origin, direction);
    Vector3 normal = rect.rotation() * Vector3(0, 0, -1);
    Vector3 planePoint = rect.position();
    float denom = glm::dot(direction, normal);
    // A ray nearly parallel to the plane has no usable crossing; worldPoint stays zero.
    if (std::abs(denom) < 1e-8f) return false;
    // The sign of the normal cancels in the division, so a rectangle facing away is hit as well. A
    // negative distance means the plane lies behind the ray's origin.
    float distance = glm::dot(planePoint - origin, normal) / denom;
    if (distance < 0) return false;
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const ScreenProjector* camera,
                                                              Vector2& localPoint) {
    localPoint = Vector2(0, 0);
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect.InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const ScreenProjector* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.rect();
    // Edges count as inside, so a zero-width hit box on a point still answers at that point.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const ScreenProjector* camera, Vector3 worldPoint) {
    if (!camera) return Vector2(worldPoint.x, worldPoint.y);
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return Vector2(s.x, s.y);
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, const ScreenProjector* camera) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Inverted bounds let the first corner set both ends; a rotated element yields its enclosing
    // upright box.
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (auto& c : corners) {
        Vector2 s = WorldToScreenPoint(camera, c);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform
