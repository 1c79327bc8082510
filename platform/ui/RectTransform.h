#pragma once
// The placement of a UI element: a rectangle inside its parent's rectangle.
//
// The rectangle is given by two anchors (fractions of the parent's rectangle),
// a pivot (a fraction of the own rectangle) and two vectors:
//   size            = parentSize * (anchorMax - anchorMin) + sizeDelta
//   anchorReference = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//   localPosition   = anchorReference + anchoredPosition      (x and y; z is anchoredPosition3D.z)
// A parent that is not a RectTransform counts as a zero-sized rectangle at its origin.
//
// The local position is the stored truth (so Transform::SetLocalPosition and
// re-parenting work as on any transform); the anchored position is read from it.
// When a rectangle changes size or pivot, its RectTransform children keep their
// anchored positions and sizeDeltas, as a UI toolkit's children do.
#include "platform/bus/Event.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScreenProjector.h"

namespace platform {

namespace detail {
// Changes whenever any RectTransform's anchors, pivot or size change (its placement is counted by
// placementVersion): with that and the hierarchy's version, a cache of rectangles of many
// objects at once knows nothing it read can have changed.
inline uint64_t rectVersion = 1;
}  // namespace detail

class ScreenProjector;

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);

    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    // Both anchors at once (one re-anchoring of the children instead of two).
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);

    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in local space (its origin is the pivot).
    Rect rect() const;
    // The size along one axis, keeping the anchors; and placing against a parent edge.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // The rectangle of the parent when it is a RectTransform, else a zero rectangle.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Raised after the rectangle changed size or placement relative to its pivot (its own
    // setters, or its parent's rectangle changing under stretched anchors), once per change.
    Event<> dimensionsChanged;

  private:
    Vector2 AnchorReferenceIn(const Rect& parent) const;
    Vector2 SizeIn(const Rect& parent) const;
    Rect RectIn(const Rect& parent) const;
    // Runs the change, then keeps the children's anchored positions when the rectangle moved or resized.
    template <class F>
    void ChangeRect(F&& change);
    // After the rectangle went from oldRect to its current one: children keep their anchored
    // positions (their own rectangles follow), and dimensionsChanged is raised.
    void ReanchorChildren(const Rect& oldRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};

    // The rectangle as last worked out, and the versions it was worked out at. It depends only on
    // this transform's anchors, pivot and size and on the chain of parents' own: a change to any
    // of those moves rectVersion, a new parent (or one destroyed) moves hierarchyVersion. Rects
    // are read far more often than changed (every ray cast, every layout check, every setter),
    // and without it each read walked up to the root.
    mutable Rect rectMemo_{};
    mutable uint64_t rectMemoVersion_ = 0;  // 0: never worked out (both counters start at 1)
    mutable uint64_t rectMemoHierarchy_ = 0;
};

// Conversions between screen pixels and rectangles. The camera is the canvas's
// world camera; none stands for an overlay canvas, whose world space is the screen.
class RectTransformUtility {
  public:
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const ScreenProjector* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const ScreenProjector* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const ScreenProjector* camera = nullptr);
    static Vector2 WorldToScreenPoint(const ScreenProjector* camera, Vector3 worldPoint);
    // The screen rectangle covered by the element (the bounds of its projected corners).
    static Rect ScreenRect(const RectTransform& rect, const ScreenProjector* camera);
};

}  // namespace platform
