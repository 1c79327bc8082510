#pragma once
// A paged scroll view: the panels (the active children of the ScrollRect's content)
// sit side by side, one viewport-centred at a time. A drag moves them freely; on
// release the view turns to the nearest panel, or one panel in the drag's
// direction when the drag was a swipe of at least swipeDistance. GoToPage,
// NextPage and PreviousPage turn by code. With infinite scrolling the panels wrap
// around, so the turn from the last to the first keeps moving forward.
//
// Needs a ScrollRect on the same object (its content and viewport); Setup makes it
// unrestricted and without inertia, since the snapping does the settling.
//
// Events: onPageChanging (target, current) and onPanelSelected (target) when a turn to
// another page starts; onPageChanged (new, old) when a different panel has become the
// centred one. Settling back onto the same page raises nothing.
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class RectTransform;
class ScrollRect;

class ScrollSnap : public Behaviour,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class MovementAxis { Horizontal, Vertical };

    MovementAxis movementAxis() const { return axis_; }
    void SetMovementAxis(MovementAxis axis) { axis_ = axis; }
    int startingPanel() const { return startingPanel_; }
    void SetStartingPanel(int index) { startingPanel_ = index; }
    bool useInfiniteScrolling() const { return infinite_; }
    void SetUseInfiniteScrolling(bool on) { infinite_ = on; }
    // The gap between panels as a fraction of the panel size.
    float infiniteScrollingSpacing() const { return spacing_; }
    void SetInfiniteScrollingSpacing(float fraction) { spacing_ = fraction < 0 ? 0 : fraction; }
    // Lays the panels out side by side (else they stay where the template put them).
    bool automaticLayout() const { return automaticLayout_; }
    void SetAutomaticLayout(bool on) { automaticLayout_ = on; }
    // The panels' size; zero (the default) is the viewport's size.
    Vector2 panelSize() const;
    void SetPanelSize(Vector2 size) { panelSize_ = size; }
    // How fast a turn settles (per second; the remaining distance shrinks by e^-speed·t).
    float snapSpeed() const { return snapSpeed_; }
    void SetSnapSpeed(float speed) { snapSpeed_ = speed > 0 ? speed : 1.f; }
    // A release at least this far (content units) from where the drag began turns a page.
    float swipeDistance() const { return swipeDistance_; }
    void SetSwipeDistance(float distance) { swipeDistance_ = distance; }

    ScrollRect* scrollRect() const;
    RectTransform* content() const;
    RectTransform* viewport() const;
    // The panels found by the last Setup, in order.
    std::vector<RectTransform*> panels() const;
    // The active children of the content now (differs from panels() until the next Setup).
    int panelCount() const;
    // The panel nearest the viewport's centre (the first of equals; 0 without panels).
    int currentPage() const;
    int centeredPanel() const { return currentPage(); }
    // The panel a turn is heading to (the current page when at rest).
    int selectedPanel() const { return selected_; }
    bool isDragging() const { return dragging_; }
    bool isPressed() const { return pressed_; }
    bool isSnapping() const { return snapping_; }

    // Collects the panels, lays them out and centres the current (or starting) panel.
    void Setup();
    // Turns to the panel (instantly when asked); an index out of range logs an error.
    void GoToPage(int index, bool instant = false);
    void NextPage();
    void PreviousPage();

    Event<int, int> onPageChanging;
    Event<int> onPanelSelected;
    Event<int, int> onPageChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    int AxisIndex() const { return axis_ == MovementAxis::Horizontal ? 0 : 1; }
    // The content position that centres the panel.
    Vector2 TargetFor(int index) const;
    Vector2 PanelCenterInView(const RectTransform& panel) const;
    void Wrap();
    void Finish();

    MovementAxis axis_ = MovementAxis::Horizontal;
    int startingPanel_ = 0;
    bool infinite_ = false;
    float spacing_ = 0.f;
    bool automaticLayout_ = true;
    Vector2 panelSize_{0, 0};
    float snapSpeed_ = 12.f;
    float swipeDistance_ = 50.f;

    std::vector<Ref<RectTransform>> panels_;
    bool setUp_ = false;
    int selected_ = 0;
    int restingPage_ = 0;
    bool snapping_ = false;
    bool dragging_ = false;
    bool pressed_ = false;
    Vector2 dragStart_{0, 0};
    int dragStartPage_ = 0;
};

}  // namespace platform
