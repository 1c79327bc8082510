#pragma once
// Pointer event data, the handler interfaces scene components implement, and
// ExecuteEvents, which delivers an event to the handlers on an object (or on the
// first object up the hierarchy that has one).
//
// PointerEventData and RaycastResult are plain records: their members are public
// fields that input modules fill in and handlers read.
#include <exception>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {

class BaseRaycaster;
class EventSystem;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One hit of a raycast: the object, the raycaster that found it and where it sorts.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;  // position in the raycaster's own result list
    int depth = 0;    // draw order within its canvas; higher is in front
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderOrder = 0;  // between canvases of equal sorting order: higher is in front
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};
    int displayIndex = 0;

    bool isValid() const { return static_cast<bool>(gameObject) && static_cast<bool>(module); }
    void Clear() { *this = RaycastResult{}; }
};

struct PointerEventData {
    explicit PointerEventData(EventSystem* system = nullptr) : eventSystem(system) {}

    EventSystem* eventSystem = nullptr;
    // The finger id for touches; -1, -2, -3 for the left, right and middle mouse buttons.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    float clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    float pressure = 1.f;
    float altitudeAngle = 0;
    float azimuthAngle = 0;
    Vector2 radius{0, 0};
    Vector2 radiusVariance{0, 0};

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over (that took the enter event)
    Ref<GameObject> pointerPress;     // the object that took the down event (or the click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // the object that takes the drag events
    Ref<GameObject> pointerClick;
    std::vector<Ref<GameObject>> hovered;

    // A handler that uses the event keeps later handlers (of scroll views, say) from acting on it.
    bool used = false;
    void Use() { used = true; }
    void Reset() { used = false; }

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.f; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.f; }
};

class IEventSystemHandler {
  public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnSelect(PointerEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDeselect(PointerEventData& eventData) = 0;
};

// Sends events to the handler components of an object. A handler receives the
// event when its object is active in the hierarchy and (for a Behaviour) it is
// enabled. A handler that throws is logged and the others still run.
class ExecuteEvents {
  public:
    template <class H>
    using Function = void (H::*)(PointerEventData&);

    // Calls the handlers of type H on the object; answers whether there was one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, Function<H> function) {
        if (!target || !target->IsAlive()) return false;
        auto handlers = HandlersOn<H>(*target);
        for (auto [handler, component] : handlers) {
            if (!component->IsAlive()) continue;
            try {
                (handler->*function)(data);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
        return !handlers.empty();
    }

    // Sends to the first object from the root upward that has a handler of type H;
    // answers that object, or nullptr.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, Function<H> function) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler) Execute<H>(handler, data, function);
        return handler;
    }

    // The first object from the root upward with a handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        if (!root || !root->IsAlive()) return nullptr;
        for (Transform* t = &root->transform(); t; t = t->parent())
            if (CanHandleEvent<H>(&t->gameObject())) return &t->gameObject();
        return nullptr;
    }

    template <class H>
    static bool CanHandleEvent(GameObject* go) {
        return go && go->IsAlive() && !HandlersOn<H>(*go).empty();
    }

  private:
    template <class H>
    // Each handler with its component, which a handler destroyed by an earlier one is checked by.
    static std::vector<std::pair<H*, Component*>> HandlersOn(GameObject& go) {
        std::vector<std::pair<H*, Component*>> out;
        if (!go.activeInHierarchy()) return out;
        for (auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            auto* handler = As<H>(c.get());
            if (!handler) continue;
            if (c->isBehaviour() && !static_cast<Behaviour*>(c.get())->isActiveAndEnabled()) continue;
            out.emplace_back(handler, c.get());
        }
        return out;
    }
};

}  // namespace platform
