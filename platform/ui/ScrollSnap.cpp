/*
 * Turns a ScrollRect into a pager that settles with one panel centred. Setup collects the panels
 * and lays them out, GoToPage picks a target, and LateUpdate glides the content there and ends the
 * turn in Finish. restingPage_ is the page last settled on and selected_ the one being headed for;
 * the page events are decided by comparing with restingPage_. A drag cancels a running turn, and
 * its release starts a new one through GoToPage.
 */
#include "platform/ui/ScrollSnap.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

ScrollRect* ScrollSnap::scrollRect() const {
    return GetComponent<ScrollRect>();
}

RectTransform* ScrollSnap::content() const {
    ScrollRect* s = scrollRect();
    return s ? s->content() : nullptr;
}

RectTransform* ScrollSnap::viewport() const {
    ScrollRect* s = scrollRect();
    if (!s) return nullptr;
    return s->viewport() ? s->viewport() : As<RectTransform>(&transform());
}

Vector2 ScrollSnap::panelSize() const {
    // A size with just one positive side is ignored as a whole.
    if (panelSize_.x > 0 && panelSize_.y > 0) return panelSize_;
    RectTransform* v = viewport();
    return v ? v->rect().size() : Vector2(0, 0);
}

std::vector<RectTransform*> ScrollSnap::panels() const {
    std::vector<RectTransform*> out;
    for (auto& p : panels_)
        if (p) out.push_back(p.Get());
    return out;
}

int ScrollSnap::panelCount() const {
    RectTransform* c = content();
    if (!c) return 0;
    int n = 0;
    // The same filter as in Setup, because LateUpdate compares this count with panels_ to notice
    // added or removed panels. Replacing one panel by another keeps the count, so it needs a call
    // to Setup.
    for (Transform* child : c->children())
        if (As<RectTransform>(child) && child->gameObject().activeSelf()) ++n;
    return n;
}

Vector2 ScrollSnap::PanelCenterInView(const RectTransform& panel) const {
    RectTransform* v = viewport();
    Vector3 world = panel.TransformPoint(Vector3(panel.rect().center(), 0.f));
    Vector3 local = v ? v->InverseTransformPoint(world) : world;
    return Vector2(local.x, local.y);
}

int ScrollSnap::currentPage() const {
    RectTransform* v = viewport();
    if (!v) return 0;
    Vector2 center = v->rect().center();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < panels_.size(); ++i) {
        RectTransform* p = panels_[i].Get();
        if (!p) continue;
        float d = glm::length(PanelCenterInView(*p) - center);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Shifts the content along the paging axis by the distance between the view's centre and the
// panel's: a panel centred 300 to the right gives the current x minus 300. Panels move with the
// content, so the answer holds throughout a glide. An index without a panel gives (0, 0).
Vector2 ScrollSnap::TargetFor(int index) const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v || index < 0 || index >= static_cast<int>(panels_.size()) || !panels_[index])
        return Vector2(0, 0);
    Vector2 position = c->anchoredPosition();
    int a = AxisIndex();
    position[a] += v->rect().center()[a] - PanelCenterInView(*panels_[index])[a];
    return position;
}

void ScrollSnap::Setup() {
    RectTransform* c = content();
    if (!c) {
        Debug::LogError("ScrollSnap on '" + gameObject().name() + "' needs a ScrollRect with a content");
        return;
    }
    // Read before panels_ is cleared, since currentPage measures the old panels. What is kept is
    // the index, not the panel.
    int keep = setUp_ ? currentPage() : startingPanel_;
    panels_.clear();
    for (Transform* child : c->children())
        if (auto* rt = As<RectTransform>(child); rt && child->gameObject().activeSelf())
            panels_.emplace_back(rt);
    if (ScrollRect* s = scrollRect()) {
        s->SetInertia(false);
        s->SetMovementType(ScrollRect::MovementType::Unrestricted);
        s->SetHorizontal(axis_ == MovementAxis::Horizontal);
        s->SetVertical(axis_ == MovementAxis::Vertical);
        s->StopMovement();
    }
    int a = AxisIndex();
    Vector2 size = panelSize();
    float gap = size[a] * spacing_;
    int n = static_cast<int>(panels_.size());
    if (automaticLayout_ && n > 0) {
        for (int i = 0; i < n; ++i) {
            RectTransform* p = panels_[i].Get();
            Vector2 anchor = a == 0 ? Vector2(0.f, 0.5f) : Vector2(0.5f, 1.f);
            p->SetAnchors(anchor, anchor);
            p->SetPivot(Vector2(0.5f, 0.5f));
            p->SetSizeDelta(size);
            Vector2 pos(0, 0);
            // With panels 300 wide and spacing 0.1 the gap is 30, the centres lie at 150, 480 and
            // 810, and three panels make the content 960 wide. Vertical positions are negated
            // because y points up and the first panel is at the top.
            float along = size[a] * 0.5f + static_cast<float>(i) * (size[a] + gap);
            pos[a] = a == 0 ? along : -along;
            p->SetAnchoredPosition(pos);
        }
        c->SetSizeWithCurrentAnchors(a == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                     static_cast<float>(n) * size[a] + static_cast<float>(n - 1) * gap);
    }
    setUp_ = true;
    if (n == 0) {
        selected_ = restingPage_ = 0;
        snapping_ = false;
        return;
    }
    if (keep < 0 || keep >= n) keep = 0;
    selected_ = restingPage_ = keep;
    // Needs the finished layout, as TargetFor measures the panels where they now sit. No page
    // event is raised for this placement.
    if (ScrollRect* s = scrollRect()) s->SetContentPosition(TargetFor(keep));
    snapping_ = false;
}

void ScrollSnap::GoToPage(int index, bool instant) {
    if (!setUp_) Setup();
    int n = static_cast<int>(panels_.size());
    if (index < 0 || index >= n) {
        Debug::LogError("ScrollSnap: no page " + std::to_string(index) + " (" + std::to_string(n) +
                        " panels)");
        return;
    }
    int from = restingPage_;
    selected_ = index;
    // Settling back onto the page it rests on is no turn.
    if (index != from) {
        onPageChanging.Invoke(index, from);
        onPanelSelected.Invoke(index);
    }
    if (instant) {
        if (ScrollRect* s = scrollRect()) s->SetContentPosition(TargetFor(index));
        Wrap();
        Finish();
        return;
    }
    snapping_ = true;
}

void ScrollSnap::NextPage() {
    int n = static_cast<int>(panels_.size());
    if (n == 0) return;
    // Counts from selected_, so a second call during a turn goes one page further.
    int next = selected_ + 1;
    if (next >= n) {
        if (!infinite_) return;
        next = 0;
    }
    GoToPage(next);
}

void ScrollSnap::PreviousPage() {
    int n = static_cast<int>(panels_.size());
    if (n == 0) return;
    int previous = selected_ - 1;
    if (previous < 0) {
        if (!infinite_) return;
        previous = n - 1;
    }
    GoToPage(previous);
}

// Moves panels by whole periods until each is within half a period of the view's centre. Three
// panels of 300 with spacing 0.1 have a period of 990, so one lying 600 to the right goes to 390
// on the left. For the wrap to look seamless the panels must sit at the pitch that Setup gives
// them.
void ScrollSnap::Wrap() {
    if (!infinite_ || panels_.size() < 2) return;
    RectTransform* v = viewport();
    if (!v) return;
    int a = AxisIndex();
    Vector2 size = panelSize();
    float period = static_cast<float>(panels_.size()) * size[a] * (1.f + spacing_);
    // With a period of zero the loops below would not end.
    if (period <= 0) return;
    float center = v->rect().center()[a];
    for (auto& ref : panels_) {
        RectTransform* p = ref.Get();
        if (!p) continue;
        float offset = PanelCenterInView(*p)[a] - center;
        Vector2 pos = p->anchoredPosition();
        while (offset > period * 0.5f) {
            offset -= period;
            pos[a] -= period;
        }
        while (offset < -period * 0.5f) {
            offset += period;
            pos[a] += period;
        }
        if (pos != p->anchoredPosition()) p->SetAnchoredPosition(pos);
    }
}

void ScrollSnap::Finish() {
    snapping_ = false;
    int now = currentPage();
    int old = restingPage_;
    // The state is settled before the event goes out, so a listener can start the next turn from
    // it.
    restingPage_ = now;
    selected_ = now;
    if (now != old) onPageChanged.Invoke(now, old);
}

void ScrollSnap::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !content()) return;
    dragging_ = true;
    snapping_ = false;
    dragStart_ = content()->anchoredPosition();
    dragStartPage_ = restingPage_;
}

void ScrollSnap::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !dragging_) return;
    dragging_ = false;
    RectTransform* c = content();
    int n = static_cast<int>(panels_.size());
    if (!c || n == 0) return;
    int a = AxisIndex();
    float moved = c->anchoredPosition()[a] - dragStart_[a];
    int target = currentPage();
    // A drag that brought another panel nearest turns to that one, however far it went. Otherwise,
    // with the default distance of 50, moving the content 60 left from page 1 turns to page 2.
    if (target == dragStartPage_ && std::abs(moved) >= swipeDistance_) {
        // Content moving left (or up, for a vertical view) brings the next panel in.
        bool forward = a == 0 ? moved < 0 : moved > 0;
        target = dragStartPage_ + (forward ? 1 : -1);
        // With three panels, going back from page 0 gives (-1 + 3) % 3 = 2; without wrapping, the
        // clamp stays on the end page.
        if (infinite_) target = (target + n) % n;
        target = std::clamp(target, 0, n - 1);
    }
    GoToPage(target);
}

void ScrollSnap::OnPointerDown(PointerEventData&) {
    pressed_ = true;
}
void ScrollSnap::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void ScrollSnap::Start() {
    if (!setUp_) Setup();
}

void ScrollSnap::OnDisable() {
    dragging_ = pressed_ = false;
    // LateUpdate does not run while disabled, so a turn under way is completed here, together with
    // its onPageChanged.
    if (snapping_ && setUp_ && !panels_.empty()) {
        if (ScrollRect* s = scrollRect()) s->SetContentPosition(TargetFor(selected_));
        Finish();
    }
}

void ScrollSnap::LateUpdate() {
    if (!setUp_) return;
    if (panelCount() != static_cast<int>(panels_.size()) && !dragging_) Setup();
    // Comes before the target is computed, since wrapping may bring the selected panel round to
    // the nearer side.
    Wrap();
    if (!snapping_ || dragging_) return;
    ScrollRect* s = scrollRect();
    RectTransform* c = content();
    if (!s || !c) return;
    Vector2 target = TargetFor(selected_);
    Vector2 position = c->anchoredPosition();
    float dt = Time::unscaledDeltaTime();
    // The share of the distance left after this frame, independent of the frame rate: at speed 12
    // and 0.016 s it is about 0.825, so 300 units shrink to about 248.
    float keep = std::exp(-snapSpeed_ * dt);
    Vector2 next = target + (position - target) * keep;
    // The glide alone comes ever closer without arriving; this last jump lets the comparison below
    // end the turn.
    if (glm::length(next - target) < 0.5f) next = target;
    s->SetContentPosition(next);
    if (next == target) {
        Wrap();
        Finish();
    }
}

}  // namespace platform
