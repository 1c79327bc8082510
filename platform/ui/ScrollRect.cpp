/*
 * Moves a content rectangle inside a view in response to drags, the wheel, code and its own
 * per-frame motion. Input handlers place the content through ApplyContentPosition, which raises
 * nothing; LateUpdate then adds spring or inertia motion, measures the drag's speed and ends in
 * NotifyIfMoved, which raises onValueChanged. CalculateOffset is the shared edge test and gives
 * the shift that would bring the content back. velocity_ and prevPosition_ link one frame to the
 * next, so the order inside LateUpdate matters.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"

namespace platform {

namespace {

// How far an elastic edge gives when pulled beyond the content by `overStretching`.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The give grows ever more slowly and stays below viewSize: a pull of 100 in a view of 100
    // gives (1 - 1/1.55) * 100, about 35.5. The sign follows the pull.
    return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped spring towards the target (the engine's usual smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x. With smoothTime 0.1 and a 0.02 s step, x is 0.4 and this is about 0.67,
    // so a point at rest 10 units away ends the step about 9.4 away.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        // Leaves the velocity at zero. deltaTime must be above zero, which LateUpdate checks
        // before it calls.
        velocity = (output - target) / deltaTime;
    }
    return output;
}

const ScreenProjector* CameraOf(const Component& c) {
    Canvas* canvas = c.GetComponentInParent<Canvas>(true);
    return canvas ? canvas->eventCamera() : nullptr;
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) return *v;
    return static_cast<RectTransform&>(transform());
}

Rect ScrollRect::ViewBounds() const {
    auto* self = As<RectTransform>(&transform());
    if (!viewport_ && !self) return Rect{};
    return viewRect().rect();
}

// Takes the content's corners through world space into the view's space, so scale and rotation
// between the two count; the result is the axis-aligned box around them.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content_.Get();
    if (!c || (!viewport_ && !As<RectTransform>(&transform()))) return Rect{};
    RectTransform& view = viewRect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (auto& w : corners) {
        Vector3 local = view.InverseTransformPoint(w);
        lo = glm::min(lo, Vector2(local));
        hi = glm::max(hi, Vector2(local));
    }
    Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Rect view_ = ViewBounds();
    Vector2 pivot = c->pivot();
    if (bounds.width < view_.width) {
        // With a view 100 wide, content 60 wide and pivot 0.5, excess is 40: the box starts 20
        // further left and becomes 100 wide. The edge tests then hold small content where its
        // pivot puts it instead of finding a gap on both sides.
        float excess = view_.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = view_.width;
    }
    if (bounds.height < view_.height) {
        float excess = view_.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = view_.height;
    }
    return bounds;
}

// delta is a move not made yet, so callers can test a position before applying it.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    Vector2 min = content.position() + delta;
    Vector2 max = Vector2(content.xMax(), content.yMax()) + delta;
    if (horizontal_) {
        // With the view from 0 to 100 and the content from 20 to 320, minOffset is -20: the
        // content must go 20 left. The 0.001 tolerance keeps rounding noise from counting as a
        // gap.
        float minOffset = view.xMin() - min.x;
        float maxOffset = view.xMax() - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float minOffset = view.yMin() - min.y;
        float maxOffset = view.yMax() - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vector2 ScrollRect::contentPosition() const {
    RectTransform* c = content_.Get();
    return c ? c->anchoredPosition() : Vector2(0, 0);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    ApplyContentPosition(position);
    NotifyIfMoved();
}

// Keeps the current coordinate on an axis that is switched off. It does not notify, and dragging
// relies on that: LateUpdate takes the drag's speed from prevPosition_, which a notification would
// already have moved on.
void ScrollRect::ApplyContentPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (hasPrevPosition_ && now == prevPosition_) return;
    // Stored before the event goes out, so a listener that sets the same content position again
    // does not start a loop.
    hasPrevPosition_ = true;
    prevPosition_ = now;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::StopMovement() {
    velocity_ = Vector2(0, 0);
    elasticVelocity_ = Vector2(0, 0);
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    if (!content_) return 0.f;
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    float contentSize = content.size()[axis], viewSize = view.size()[axis];
    float viewMin = view.position()[axis], contentMin = content.position()[axis];
    if (contentSize - viewSize <= 1e-4f) return viewMin > contentMin + 1e-4f ? 1.f : 0.f;
    // With the view starting at 0 and 100 long, and the content starting at -50 and 300 long, this
    // is 50 / 200 = 0.25. It is not clamped: content pulled past an edge reads below 0 or above 1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    if (!std::isfinite(value)) {
        Debug::LogError("ScrollRect normalized position must be a number");
        return;
    }
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    float hidden = content.size()[axis] - view.size()[axis];
    float contentMinWanted = view.position()[axis] - value * hidden;
    Vector3 local = c->localPosition();
    float target = local[axis] + contentMinWanted - content.position()[axis];
    if (std::abs(local[axis] - target) > 0.01f) {
        local[axis] = target;
        c->SetLocalPosition(local);
        // Otherwise leftover inertia would carry the content away from the position just set.
        velocity_[axis] = 0;
    }
    NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Each axis notifies by itself, so a change on both raises onValueChanged twice, first with
    // the old y.
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    velocity_ = Vector2(0, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    pointerStartLocal_ = Vector2(0, 0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, CameraOf(*this),
                                                             pointerStartLocal_);
    // OnDrag measures from these starting points, not from the previous event, so rounding does
    // not add up. The pointer is taken in the view's space because the content's own space moves
    // with the drag.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  CameraOf(*this), local))
        return;
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        Rect view = ViewBounds();
        // position is at the edge by now and offset points back inside; subtracting the softened
        // offset lets the content out again. An offset of -100 in a view 100 wide leaves it about
        // 35.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    ApplyContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // velocity_ stays as it is, and LateUpdate coasts on it once the drag is over.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = eventData.scrollDelta;
    // Wheel down is positive; in the UI up is.
    delta.y *= -1;
    // With one scroll axis the stronger wheel axis drives it, so a sideways wheel still moves a
    // vertical list.
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    ApplyContentPosition(position);
}

void ScrollRect::OnEnable() {
    // Makes the next NotifyIfMoved raise the event even if the content has not moved.
    hasPrevPosition_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0, 0);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0, 0));
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
            Vector2 start = c->anchoredPosition();
            Vector2 position = start;
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    position[axis] =
                        SmoothDamp(start[axis], start[axis] + offset[axis], speed, elasticity_, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising to dt makes the slowdown independent of the frame rate: at 0.135,
                    // two half-second steps leave 0.367 * 0.367, the same 0.135 as one full
                    // second.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - start);
            ApplyContentPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 now = c->anchoredPosition();
            Vector2 previous = hasPrevPosition_ ? prevPosition_ : now;
            Vector2 newVelocity = (now - previous) / dt;
            // Blends in the latest speed by dt * 10, which is 20% for a 0.02 s frame: a 10 unit
            // step is 500 units per second and lifts a resting velocity to 100. Holding the
            // pointer still wears the velocity down, so a release after a pause does not fling the
            // content.
            velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.f, dt * 10.f);
        }
    }
    // Must come last: it overwrites prevPosition_, from which the drag speed above is measured.
    NotifyIfMoved();
}

}  // namespace platform
