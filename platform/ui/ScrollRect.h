#pragma once
// A scroll view: the content rectangle moves inside the viewport by drags and the
// scroll wheel, with inertia after a release and an elastic or clamped edge.
//
// Normalized position: 0 shows the content's left (bottom) edge, 1 its right (top)
// edge; along an axis where the content is not larger than the viewport it reads
// as 0 when the content's edge is at the viewport's (and moves nothing when set).
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; none: the scroll view's own rectangle.
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform& viewRect() const;

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // The fraction of the velocity left after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // Ends inertia and elastic motion where the content is now.
    void StopMovement();

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // The content's anchored position (what scrolling moves).
    Vector2 contentPosition() const;
    void SetContentPosition(Vector2 position);

    // Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The content's bounds in the viewport's space (after the content moved by the offset).
    Rect ContentBounds() const;
    Rect ViewBounds() const;

  protected:
    // How far the content lies beyond the viewport's edges (after moving by delta); zero inside.
    Vector2 CalculateOffset(Vector2 delta) const;
    void ApplyContentPosition(Vector2 position);
    void NotifyIfMoved();

  private:
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.f;

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStartPosition_{0, 0};
    Vector2 prevPosition_{0, 0};
    bool hasPrevPosition_ = false;
    Vector2 elasticVelocity_{0, 0};
};

}  // namespace platform
