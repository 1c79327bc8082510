/*
 * Sizes and places rectangles from what their layout elements ask for, and works out when that has
 * to be done again. A rebuild starts at the topmost group of an unbroken chain and runs four
 * passes: horizontal inputs from the leaves up, horizontal placement from the root down, then both
 * again vertically. Each controller keeps a hash of its inputs and the change counters at which it
 * last checked them; LateUpdate rebuilds when the hash differs. Groups store their totals in the
 * input pass and read them back in the placement pass, so the order of the passes matters.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UIKind.h"

namespace platform {

namespace {

using namespace ui_detail;

// FNV-1a over the values a layout depends on, eight bytes at a step (each step folds the high bits
// back down, so a change anywhere in a word reaches every bit); the rest byte by byte. A group
// works this out on the frames after something it may read changed, and only compares it with its
// own last one.
void Mix(uint64_t& hash, const void* data, size_t size) {
    constexpr uint64_t kPrime = 1099511628211ull;
    auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        // Copied with memcpy because the data need not be aligned for a 64-bit read.
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof(word));
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kPrime;
    }
}
// Hashes the raw bytes of the value. T must be trivially copyable and free of padding bytes, or
// equal values could give different hashes.
template <class T>
void Mix(uint64_t& hash, const T& value) {
    Mix(hash, &value, sizeof(T));
}
constexpr uint64_t kHashSeed = 1469598103934665603ull;

// Decides whether a component takes part in layout: a behaviour has to be active and enabled,
// while any other component only has to be alive.
bool Counts(const Component& c) {
    if (!c.IsAlive()) return false;
    if (Is(c, kBehaviour)) return static_cast<const Behaviour&>(c).isActiveAndEnabled();
    return true;
}

// The layout values of an object's elements: per property, the highest priority with an
// opinion (>= 0) wins, the largest value within a priority; 0 without one.
struct LayoutValues {
    float value[6];  // min, preferred, flexible: horizontal, then vertical
};

// Each of the six properties is settled on its own, so they may come from different elements. With
// one element of priority 0 asking min 10 and preferred 64, and another of priority 1 asking min
// -1 and preferred 40, the result is min 10 and preferred 40.
LayoutValues GatherLayoutValues(const RectTransform& rect) {
    LayoutValues out{{0, 0, 0, 0, 0, 0}};
    int priority[6] = {0, 0, 0, 0, 0, 0};
    // Tells "no opinion yet" apart from a real opinion of 0, and lets the first opinion in
    // whatever its priority, even a negative one.
    bool any[6] = {false, false, false, false, false, false};
    for (auto& c : rect.gameObject().components()) {
        ILayoutElement* element = AsLayoutElement(*c);
        if (!element || !Counts(*c)) continue;
        float v[6] = {element->minWidth(),  element->preferredWidth(),  element->flexibleWidth(),
                      element->minHeight(), element->preferredHeight(), element->flexibleHeight()};
        int p = element->layoutPriority();
        for (int k = 0; k < 6; ++k) {
            if (v[k] < 0) continue;
            if (!any[k] || p > priority[k]) {
                any[k] = true;
                priority[k] = p;
                out.value[k] = v[k];
            } else if (p == priority[k] && v[k] > out.value[k]) {
                out.value[k] = v[k];
            }
        }
    }
    // Preferred is never below min.
    out.value[1] = std::max(out.value[1], out.value[0]);
    out.value[4] = std::max(out.value[4], out.value[3]);
    return out;
}

bool IgnoresLayout(const RectTransform& rt) {
    for (auto& c : rt.gameObject().components())
        if (Is(*c, kLayoutElementComponent) && c->IsAlive()) {
            auto& e = static_cast<const LayoutElement&>(*c);
            if (e.isActiveAndEnabled() && e.ignoreLayout()) return true;
        }
    return false;
}

LayoutGroup* ActiveGroupOn(const GameObject& go) {
    for (auto& c : go.components())
        if (Is(*c, kLayoutGroup) && c->IsAlive()) {
            auto* g = static_cast<LayoutGroup*>(c.get());
            if (g->isActiveAndEnabled()) return g;
        }
    return nullptr;
}

// Visits children before their parent, so a group's input pass finds its children's sizes ready.
// An inactive object ends the walk for its whole subtree, and so does a child without a
// RectTransform.
template <class F>
void PostOrder(RectTransform& rect, F&& visit) {
    if (!rect.gameObject().activeInHierarchy()) return;
    for (Transform* child : rect.children())
        if (Is(*child, kRectTransform)) PostOrder(*static_cast<RectTransform*>(child), visit);
    visit(rect);
}

// Visits a parent before its children, so a nested group sees the size its parent has just given
// it. It stops at the same objects as PostOrder.
template <class F>
void PreOrder(RectTransform& rect, F&& visit) {
    if (!rect.gameObject().activeInHierarchy()) return;
    visit(rect);
    for (Transform* child : rect.children())
        if (Is(*child, kRectTransform)) PreOrder(*static_cast<RectTransform*>(child), visit);
}

void CalculateInputs(RectTransform& root, int axis) {
    PostOrder(root, [axis](RectTransform& rt) {
        for (auto& c : rt.gameObject().components()) {
            ILayoutElement* element = AsLayoutElement(*c);
            if (!element || !Counts(*c)) continue;
            if (axis == 0)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    });
}

void ApplyControllers(RectTransform& root, int axis) {
    PreOrder(root, [axis](RectTransform& rt) {
        // Controllers of the rectangle itself (fitters) go before those that place children.
        std::vector<ILayoutController*> self, others;
        // Sorted into two lists because component order is arbitrary: a group that ran before a
        // fitter on the same object would place its children in the old size.
        for (auto& c : rt.gameObject().components()) {
            if (!Is(*c, kLayoutController) || !Counts(*c)) continue;
            auto* controller = detail::AsKnown<ILayoutController>(c.get());
            (Is(*c, kLayoutGroup) ? others : self).push_back(controller);
        }
        for (auto* list : {&self, &others})
            for (auto* controller : *list) {
                if (axis == 0)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            }
    });
}

// Climbs while the direct parent has an active group and stops at the first parent without one,
// even if a group sits further up. A fitter alone does not extend the chain. With no group above,
// the rectangle is its own root.
RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    for (RectTransform* p = rect->parentRectTransform(); p; p = p->parentRectTransform()) {
        if (!ActiveGroupOn(p->gameObject())) break;
        root = p;
    }
    return root;
}

}  // namespace

// --- LayoutUtility ---------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    // The values lie as min, preferred, flexible for axis 0 and then for axis 1, so the vertical
    // minimum is at index 3.
    return GatherLayoutValues(rect).value[axis * 3 + 0];
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return GatherLayoutValues(rect).value[axis * 3 + 1];
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GatherLayoutValues(rect).value[axis * 3 + 2];
}

// --- LayoutRebuilder -------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    // The horizontal axis is finished before any vertical input is worked out, because a height
    // can depend on the final width: a flexible grid counts its rows from the columns that fit.
    CalculateInputs(*rect, 0);
    ApplyControllers(*rect, 0);
    CalculateInputs(*rect, 1);
    ApplyControllers(*rect, 1);
    // What was just laid out is up to date.
    PreOrder(*rect, [](RectTransform& rt) {
        // Done in a walk of its own after all placement, since a controller further down may still
        // change sizes that one higher up has hashed.
        for (auto& c : rt.gameObject().components())
            if (Is(*c, kLayoutController) && c->IsAlive())
                if (auto* controller = As<LayoutController>(c.get())) controller->RememberInputs();
    });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    // Nothing is rebuilt here. Groups between the root and this rectangle need no mark, because a
    // rebuild from the root passes through them anyway.
    for (auto* controller : LayoutRootOf(rect)->gameObject().GetComponents<LayoutController>())
        controller->SetDirty();
    if (auto* group = ActiveGroupOn(rect->gameObject())) group->SetDirty();
    for (auto* controller : rect->gameObject().GetComponents<LayoutController>()) controller->SetDirty();
}

void LayoutRebuilder::RebuildAllDirty() {
    for (auto* controller : FindObjectsOfType<LayoutController>()) {
        // Asked anew for each controller: a rebuild earlier in the loop has refreshed the hashes
        // of the others under the same root, so a shared tree is not laid out again for each of
        // them.
        if (controller->IsAlive() && controller->isActiveAndEnabled() && controller->IsDirty())
            ForceRebuildLayoutImmediate(LayoutRootOf(controller->rectTransform()));
    }
}

// --- LayoutController ------------------------------------------------------------------

RectTransform* LayoutController::rectTransform() const {
    return Is(transform(), kRectTransform) ? static_cast<RectTransform*>(&transform()) : nullptr;
}

// Counters for the kinds of change a layout may depend on. Equal counters let IsDirty answer
// without hashing, so an input that moves none of them would go unnoticed.
LayoutController::InputVersions LayoutController::CurrentVersions() {
    return {detail::hierarchyVersion, detail::activationVersion, detail::structureVersion,
            detail::placementVersion,  detail::rectVersion,       detail::layoutInputVersion};
}

bool LayoutController::IsDirty() const {
    // Zero means the controller has no remembered inputs; the LayoutSignature methods here return
    // 1 in place of a computed 0 to keep the value free.
    if (signature_ == 0) return true;
    // Taken before the signature: a change made while it is worked out is seen next time.
    const InputVersions now = CurrentVersions();
    if (now == checkedAt_) return false;
    // checkedAt_ stays untouched on this path, so the controller keeps answering dirty until a
    // rebuild calls RememberInputs.
    if (LayoutSignature() != signature_) return true;
    // Something changed elsewhere but not for this controller. Storing the counters makes the next
    // check a plain comparison again.
    checkedAt_ = now;
    return false;
}

void LayoutController::RememberInputs() {
    // Read before the hash for the same reason as in IsDirty: counters read afterwards would hide
    // a change made in between.
    const InputVersions now = CurrentVersions();
    signature_ = LayoutSignature();
    checkedAt_ = now;
}

void LayoutController::OnEnable() {
    SetDirty();
}

void LayoutController::OnDisable() {
    // The parent layout no longer sees this one's sizes the same way.
    if (RectTransform* rt = rectTransform())
        if (RectTransform* parent = rt->parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(parent);
}

void LayoutController::LateUpdate() {
    if (!IsDirty()) return;
    // The rebuild covers the whole tree from its root and refreshes the other controllers in it,
    // so their own LateUpdate normally finds nothing left to do.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRootOf(rt));
}

// --- LayoutGroup -----------------------------------------------------------------------

namespace {

// The children a group places, in order, handed to the visitor one by one (the signature check
// runs every frame and needs no list of them).
template <class F>
void ForEachPlacedChild(const LayoutGroup& group, F&& visit) {
    if (!group.gameObject().activeInHierarchy()) return;
    for (Transform* child : group.transform().children()) {
        if (!Is(*child, kRectTransform)) continue;
        auto* rt = static_cast<RectTransform*>(child);
        // activeSelf is enough for a child, as the group itself was found active in the hierarchy
        // above.
        if (!rt->gameObject().IsAlive() || !rt->gameObject().activeSelf() || IgnoresLayout(*rt)) continue;
        visit(rt);
    }
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    // An upper bound, as ignored and inactive children are left out.
    out.reserve(transform().children().size());
    ForEachPlacedChild(*this, [&](RectTransform* rt) { out.push_back(rt); });
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    // A group above reads these as this group's sizes.
    detail::SetLayoutInput(totalMin_[axis], totalMin);
    detail::SetLayoutInput(totalPreferred_[axis], totalPreferred);
    detail::SetLayoutInput(totalFlexible_[axis], totalFlexible);
}

// The alignment values run row by row through a 3 x 3 table. Value 5 gives column 2 and row 1, so
// 1.0 horizontally (right) and 0.5 vertically (middle); the row relies on integer division.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Gives the distance from the left or top edge to the first child. With a size of 200, padding of
// 10 on both sides, 100 required and centre alignment, the surplus is 80 and the offset 10 + 40 =
// 50. A negative surplus is shared out the same way, so centred content spills over both edges.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? rt->rect().size()[axis] : 0.f;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// Sets the size and position of a child on one axis and leaves the other axis alone. The size is
// written unscaled; scaleFactor changes only the distance from the child's edge to its pivot.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) const {
    Vector2 aMin = child.anchorMin(), aMax = child.anchorMax();
    // Placed from the left edge horizontally and from the top edge vertically.
    aMin[axis] = aMax[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchors(aMin, aMax);
    Vector2 delta = child.sizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    Vector2 anchored = child.anchoredPosition();
    // The anchored position locates the pivot, and y grows upwards while pos counts down from the
    // top. With pos 10, size 40, pivot 0.5 and scale 1, the vertical result is -10 - 20 = -30.
    anchored[axis] = axis == 0 ? pos + size * child.pivot()[axis] * scaleFactor
                               : -pos - size * (1.f - child.pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

// Moves the child but keeps its size, for groups that do not control it.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    Vector2 aMin = child.anchorMin(), aMax = child.anchorMax();
    aMin[axis] = aMax[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchors(aMin, aMax);
    float size = child.sizeDelta()[axis];
    Vector2 anchored = child.anchoredPosition();
    anchored[axis] = axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1.f - child.pivot()[axis]);
    child.SetAnchoredPosition(anchored);
}

// Each setting that affects placement has to be mixed in here or in an override that also calls
// the base; otherwise changing it would not bring on a rebuild.
void LayoutGroup::HashSettings(uint64_t& hash) const {
    Mix(hash, padding_);
    Mix(hash, childAlignment_);
}

uint64_t LayoutGroup::LayoutSignature() const {
    uint64_t hash = kHashSeed;
    HashSettings(hash);
    if (RectTransform* rt = rectTransform()) Mix(hash, rt->rect().size());
    ForEachPlacedChild(*this, [&](RectTransform* child) {
        // With the identity mixed in sequence, swapping two children of equal size still changes
        // the hash. Positions are not part of it, so moving a child by hand does not cause a
        // rebuild.
        Mix(hash, child->GetInstanceID());
        float values[9];
        LayoutValues layout = GatherLayoutValues(*child);
        for (int k = 0; k < 6; ++k) values[k] = layout.value[k];
        Vector2 delta = child->sizeDelta();
        // The size delta matters because a group that does not control its children reads their
        // size from it.
        values[6] = delta.x;
        values[7] = delta.y;
        values[8] = child->localScale().x * 31.f + child->localScale().y;
        Mix(hash, values, sizeof(values));
    });
    return hash == 0 ? 1 : hash;
}

// --- HorizontalOrVerticalLayoutGroup ---------------------------------------------------

void HorizontalOrVerticalLayoutGroup::HashSettings(uint64_t& hash) const {
    LayoutGroup::HashSettings(hash);
    Mix(hash, spacing_);
    Mix(hash, forceExpand_);
    Mix(hash, control_);
    Mix(hash, scale_);
    Mix(hash, reverse_);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    // An uncontrolled child counts with its present size as both min and preferred, so it neither
    // shrinks nor grows.
    if (!control_[axis]) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives the child at least one share of the spare room, even when it asked
    // for none; a larger wish is kept.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True on the cross axis: the horizontal axis of a vertical group or the vertical axis of a
    // horizontal one. There the largest child decides the total, while along the main axis the
    // children add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (scale_[axis]) {
            float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap after itself, so the last one is taken off. Preferred sizes 30 and 50
    // with spacing 5 and padding 10 give 10 + 35 + 55 - 5 = 95. An empty group is left with its
    // padding alone.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Relies on the totals that CalcAlongAxis stored for the same axis, so the input pass has to run
// first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = rt->rect().size()[axis];
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float paddingSum = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float innerSize = size - paddingSum;
    auto children = rectChildren();
    // Reverses the placement only; the totals do not depend on the order of the children.
    if (reverse_) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            float scale = scale_[axis] ? child->localScale()[axis] : 1.f;
            // On the cross axis a child takes the inner size, held between its min and its
            // preferred size, or the full size when flexible. With inner 100, min 20 and preferred
            // 60 it gets 60; a flexible one gets 100. The inner max keeps the upper bound from
            // falling below the lower, which clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required * scale);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The cell can be larger than an uncontrolled child, and the alignment then places
                // the child within it: a child of 40 in a cell of 100, centred, moves by 30.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell * scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Spare room moves the whole row when no child is flexible and is otherwise shared out by
        // weight: a surplus of 100 over a total of 2 gives 50 per unit. The padding is subtracted
        // in the first case because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - paddingSum);
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // When room is short, all children sit at the same fraction between min and preferred: totals
    // of 100 and 200 in a size of 150 give 0.5. Equal totals leave 0 and avoid a division by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.f, 1.f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        float scale = scale_[axis] ? child->localScale()[axis] : 1.f;
        // Either the fraction is below 1 or there is surplus to share. A child with min 20,
        // preferred 40 and flexible 1 at fraction 1 and 50 per unit becomes 90.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell * scale);
        }
        // Advances by the scaled size, which matches the scaled totals from CalcAlongAxis.
        pos += childSize * scale + spacing_;
    }
}

// --- GridLayoutGroup -------------------------------------------------------------------

void GridLayoutGroup::HashSettings(uint64_t& hash) const {
    LayoutGroup::HashSettings(hash);
    Mix(hash, cellSize_);
    Mix(hash, spacing_);
    Mix(hash, startCorner_);
    Mix(hash, startAxis_);
    Mix(hash, constraint_);
    Mix(hash, constraintCount_);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int count = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps a
        // quotient that lands just above a whole number from adding a column.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum stays at
        // a single one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding().horizontal());
    // There is one gap fewer than columns, so three cells of 100 with spacing 10 need 320 plus
    // padding. The flexible size of -1 means no opinion.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        RectTransform* rt = rectTransform();
        // The width is already final here, as the horizontal placement ran before this pass.
        float width = rt ? rt->rect().width : 0.f;
        // One gap is added to the width because the last cell needs none after it. A width of 320
        // without padding, with cells of 100 and spacing 10, gives 330 / 110 = 3 columns; at least
        // one is kept when nothing fits.
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = rectChildren();
    int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes only; positions come in the vertical pass, once the whole grid is known.
        for (RectTransform* child : children) {
            // Both anchors sit at the parent's top-left corner, so the size delta is the cell size
            // itself.
            child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt || count == 0) return;
    float width = rt->rect().width, height = rt->rect().height;
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns take 2 full rows and one more.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, float pad, float cell, float gap) {
            // A cell and gap adding up to nothing or less would divide by zero or give a negative
            // count. The huge value stands for no limit and is clamped to the child count below.
            if (cell + gap <= 0) return std::numeric_limits<int>::max();
            return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(width, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        cellCountY = fit(height, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    }
    // Splits the corner into two flags: value 2 gives cornerX 0 and cornerY 1, so filling starts
    // at the bottom left.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only the columns and rows in use count towards the block that gets aligned: with room
        // for 4 columns but 3 children, the block is 3 wide.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis_ == Axis::Horizontal) {
            // The main axis fills first. With 3 cells per row, child 4 lands in column 1 of row 1.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrored within the used block, so filling from the right puts the first child of 3
        // columns in column 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * posX, cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * posY, cellSize_.y);
    }
}

// --- ContentSizeFitter -----------------------------------------------------------------

void ContentSizeFitter::FitAlongAxis(int axis) {
    // Reads the inputs gathered in the preceding pass, including those of a group on the same
    // object, so a panel can take the size its children need.
    RectTransform* rt = rectTransform();
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

uint64_t ContentSizeFitter::LayoutSignature() const {
    uint64_t hash = kHashSeed;
    Mix(hash, fit_);
    if (RectTransform* rt = rectTransform()) {
        LayoutValues layout = GatherLayoutValues(*rt);
        for (int axis = 0; axis < 2; ++axis) {
            // An axis that is not fitted does not depend on these values, so a change in them
            // alone causes no rebuild.
            if (fit_[axis] == FitMode::Unconstrained) continue;
            Mix(hash, layout.value[axis * 3 + (fit_[axis] == FitMode::MinSize ? 0 : 1)]);
        }
        // With the rectangle's own size in the hash, a resize from outside is noticed and the fit
        // applied again.
        Mix(hash, rt->rect().size());
    }
    return hash == 0 ? 1 : hash;
}

}  // namespace platform
