#pragma once
// Automatic layout: horizontal, vertical and grid groups that place their
// children, LayoutElement to override a child's sizes (or take it out of layout),
// ContentSizeFitter to size a rectangle to its content, and LayoutRebuilder.
//
// When layout runs: each group and fitter remembers the inputs of its last layout
// (its size, its settings, its children and their sizes). In LateUpdate, when they
// changed, the layout root (the topmost group above it in an unbroken chain of
// groups) is rebuilt at once. ForceRebuildLayoutImmediate and
// Canvas::ForceUpdateCanvases run layout now. A rebuild computes sizes children
// first and places parents first, horizontally and then vertically.
//
// Most frames change nothing a layout reads, so the inputs are only gathered again
// once one of the versions that every such change moves has moved (see
// LayoutController::InputVersions); until then a controller is known clean at the
// cost of a comparison.
//
// A group drives its children: it sets their anchors to its top-left corner (the
// axis it places), their sizeDelta along axes whose size it controls and their
// anchored positions. Children that are inactive or carry an enabled LayoutElement
// with ignoreLayout are left alone.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/ILayoutElement.h"

namespace platform {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutUtility {
  public:
    // axis 0: horizontal, 1: vertical.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
};

class LayoutRebuilder {
  public:
    // Runs the layout of the rectangle's sub-tree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Rebuilds the layout root above the rectangle at the next LateUpdate (or now with
    // ForceUpdateCanvases).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds every layout in the loaded scenes whose inputs changed.
    static void RebuildAllDirty();
};

// Base of groups and fitters: remembers its layout inputs and rebuilds when they change.
class LayoutController : public Behaviour, public ILayoutController {
  public:
    RectTransform* rectTransform() const;
    // Forget the remembered inputs, so the next LateUpdate rebuilds.
    void SetDirty() { signature_ = 0; }
    bool IsDirty() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    friend class LayoutRebuilder;
    // A digest of everything this controller's placement depends on.
    virtual uint64_t LayoutSignature() const = 0;
    void RememberInputs();

  private:
    // The versions moved by every change a signature can see: parents and destruction, active
    // flags, live components and sibling order, placements (a child's scale), rectangles, and
    // what layout elements, graphics and groups answer. While all read as when the signature was
    // last found current, it still is.
    struct InputVersions {
        uint64_t hierarchy = 0, activation = 0, structure = 0, placement = 0, rect = 0, layout = 0;
        friend bool operator==(const InputVersions&, const InputVersions&) = default;
    };
    static InputVersions CurrentVersions();

    uint64_t signature_ = 0;
    mutable InputVersions checkedAt_;
};

class LayoutElement : public Behaviour, public ILayoutElement {
  public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { detail::SetLayoutInput(ignoreLayout_, ignore); }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { detail::SetLayoutInput(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { detail::SetLayoutInput(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { detail::SetLayoutInput(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { detail::SetLayoutInput(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { detail::SetLayoutInput(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { detail::SetLayoutInput(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int p) { detail::SetLayoutInput(layoutPriority_, p); }

  private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

class LayoutGroup : public LayoutController, public ILayoutElement {
  public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding) { detail::SetLayoutInput(padding_, padding); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { detail::SetLayoutInput(childAlignment_, alignment); }

    // The children it places: active RectTransform children not ignoring layout, in order.
    std::vector<RectTransform*> rectChildren() const;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

  protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                           float scaleFactor = 1.f) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
    uint64_t LayoutSignature() const override;
    virtual void HashSettings(uint64_t& hash) const;

  private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    Vector2 totalMin_{0, 0};
    Vector2 totalPreferred_{0, 0};
    Vector2 totalFlexible_{0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { detail::SetLayoutInput(spacing_, spacing); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) { detail::SetLayoutInput(forceExpand_[0], v); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) { detail::SetLayoutInput(forceExpand_[1], v); }
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v) { detail::SetLayoutInput(control_[0], v); }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) { detail::SetLayoutInput(control_[1], v); }
    bool childScaleWidth() const { return scale_[0]; }
    void SetChildScaleWidth(bool v) { detail::SetLayoutInput(scale_[0], v); }
    bool childScaleHeight() const { return scale_[1]; }
    void SetChildScaleHeight(bool v) { detail::SetLayoutInput(scale_[1], v); }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { detail::SetLayoutInput(reverse_, v); }

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void HashSettings(uint64_t& hash) const override;

  private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                       float& flexible) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) { detail::SetLayoutInput(cellSize_, size); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) { detail::SetLayoutInput(spacing_, spacing); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { detail::SetLayoutInput(startCorner_, corner); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { detail::SetLayoutInput(startAxis_, axis); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { detail::SetLayoutInput(constraint_, c); }
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int count) { detail::SetLayoutInput(constraintCount_, count < 1 ? 1 : count); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  protected:
    void HashSettings(uint64_t& hash) const override;

  private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

class ContentSizeFitter : public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode mode) { detail::SetLayoutInput(fit_[0], mode); }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode mode) { detail::SetLayoutInput(fit_[1], mode); }

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }

  protected:
    uint64_t LayoutSignature() const override;

  private:
    void FitAlongAxis(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace platform
