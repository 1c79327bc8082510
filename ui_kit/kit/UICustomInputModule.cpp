/*
 * Feeds touches and the mouse into the base class's press, move and drag steps. UpdateModule
 * samples the mouse position, which ShouldActivateModule compares with the sample before, while
 * Process picks the source: touch first, the mouse only when no touch exists. Both paths note
 * their pointer in lastPointerId_ and hasLastPointer_, and UpdateModule uses that note to end a
 * drag when the application loses focus.
 */
#include "ui_kit/kit/UICustomInputModule.h"

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

using platform::Input;
using platform::PointerEventData;

void UICustomInputModule::Start() {
    PointerInputModule::Start();
    // Warms the pointer table and the raycasters once, so the first real press does not pay for it.
    PointerEventData* data = nullptr;
    GetPointerData(1, data, true);
    if (platform::EventSystem* events = eventSystem()) {
        PointerEventData fresh(events);
        std::vector<platform::RaycastResult> discarded;
        events->RaycastAll(fresh, discarded);
    }
}

bool UICustomInputModule::ShouldActivateModule() const {
    if (!PointerInputModule::ShouldActivateModule()) return false;
    if (forceModuleActive) return true;
    // The distance between the last two samples. ActivateModule sets both to the same point, so a
    // fresh activation does not count as movement.
    const platform::Vector2 moved = mousePosition_ - lastMousePosition_;
    if (moved.x * moved.x + moved.y * moved.y > 0.f) return true;
    return Input::GetMouseButtonDown(0) || Input::touchCount() > 0;
}

void UICustomInputModule::ActivateModule() {
    if (!platform::Application::isFocused()) return;
    platform::Vector3 mouse = Input::mousePosition();
    mousePosition_ = lastMousePosition_ = {mouse.x, mouse.y};
    platform::EventSystem* events = eventSystem();
    if (!events) return;
    platform::GameObject* toSelect = events->currentSelectedGameObject();
    // An existing selection is kept; the event system's first choice is used only when there is
    // none.
    if (!toSelect) toSelect = events->firstSelectedGameObject();
    PointerEventData data(events);
    events->SetSelectedGameObject(toSelect, data);
}

void UICustomInputModule::DeactivateModule() {
    std::vector<PointerEventData*> live;
    for (int id : {kMouseLeftId, kMouseRightId, kMouseMiddleId})
        if (PointerEventData* d = GetLastPointerEventData(id)) live.push_back(d);
    for (const platform::Touch& t : Input::touches())
        if (PointerEventData* d = GetLastPointerEventData(t.fingerId)) live.push_back(d);
    // The exit events need the pointer data, so they go out before ClearPointerData drops it.
    for (PointerEventData* d : live) HandlePointerExitAndEnter(*d, nullptr);
    ClearPointerData();
    hasLastPointer_ = false;
    if (platform::EventSystem* events = eventSystem()) events->SetSelectedGameObject(nullptr);
}

void UICustomInputModule::UpdateModule() {
    if (!platform::Application::isFocused()) {
        // A drag must not hang on while the player is away: it ends where the pointer last was.
        if (hasLastPointer_) {
            PointerEventData* data = GetLastPointerEventData(lastPointerId_);
            // Not pressed but released: this stands in for the button or finger release that may
            // happen while the application is away. Only a pointer in the middle of a drag gets
            // it.
            if (data && data->pointerDrag && data->dragging) ProcessPress(*data, false, true, lastPointerId_ >= 0);
        }
        // Cleared so that further updates without focus do not send the release again.
        hasLastPointer_ = false;
        return;
    }
    // Updates without focus return before this point, so a move made meanwhile shows up as one
    // step at the first update with focus.
    lastMousePosition_ = mousePosition_;
    platform::Vector3 mouse = Input::mousePosition();
    mousePosition_ = {mouse.x, mouse.y};
}

void UICustomInputModule::Process() {
    const bool pointerActive = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) ||
                               Input::GetMouseButtonUp(0) || Input::touchCount() > 0;
    if (!pointerActive) return;
    const bool touchHandled = ProcessTouchEvents();
    // An indirect touch is skipped by ProcessTouchEvents, which then returns false, but it still
    // counts here: the mouse is not processed while any touch exists.
    if (touchHandled || Input::touchCount() > 0) return;
    if (Input::mousePresent()) ProcessMouse();
}

bool UICustomInputModule::ProcessTouchEvents() {
    const std::vector<platform::Touch> touches = Input::touches();  // a copy: handlers may inject input
    for (const platform::Touch& touch : touches) {
        if (touch.type == platform::TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        lastPointerId_ = touch.fingerId;
        hasLastPointer_ = true;
        ProcessTouchPress(*data, pressed, released);
        // The release has been delivered by now, so the finger's data can go. Move and drag follow
        // only for a finger that is still down, as they would otherwise work on removed data.
        if (released) {
            RemovePointerData(*data);
            hasLastPointer_ = false;
        } else {
            ProcessMove(*data);
            ProcessDrag(*data);
        }
        return true;  // one finger only
    }
    return false;
}

void UICustomInputModule::ProcessMouse() {
    PointerEventData* left = GetMousePointerEventData();
    lastPointerId_ = kMouseLeftId;
    hasLastPointer_ = true;
    // Taken before the handlers below run, so it is what the pointer hit and not what their
    // changes leave there.
    currentFocused_ = left->pointerCurrentRaycast.gameObject.Get();

    ProcessPress(*left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(*left);
    ProcessDrag(*left);
    ProcessOtherButton(*left, kMouseRightId, 1, platform::PointerButton::Right);
    ProcessOtherButton(*left, kMouseMiddleId, 2, platform::PointerButton::Middle);

    const platform::Vector2 scroll = Input::mouseScrollDelta();
    // Compares the squared length, so scrolls of up to 0.000001 count as none.
    if (scroll.x * scroll.x + scroll.y * scroll.y > 1e-12f) {
        left->scrollDelta = scroll;
        platform::GameObject* over = left->pointerCurrentRaycast.gameObject.Get();
        // The object hit is often a child without a scroll handler, so the event is offered up its
        // hierarchy.
        platform::ExecuteEvents::ExecuteHierarchy<platform::IScrollHandler>(over, *left,
                                                                          &platform::IScrollHandler::OnScroll);
    }
}

// Must run after the left button's data is filled for this frame, since it copies from it; only
// the press and release come from the button itself. There is no ProcessMove, because the left
// button's pass has already dealt with hover.
void UICustomInputModule::ProcessOtherButton(const PointerEventData& left, int pointerId, int button,
                                             platform::PointerButton which) {
    PointerEventData* data = nullptr;
    GetPointerData(pointerId, data, true);
    // The other buttons share the left button's place, hit and hover, as one mouse has one pointer.
    data->position = left.position;
    data->delta = left.delta;
    // The wheel is reported once, through the left button's data.
    data->scrollDelta = {0, 0};
    data->pointerCurrentRaycast = left.pointerCurrentRaycast;
    data->pointerEnter = left.pointerEnter;
    data->hovered = left.hovered;
    data->button = which;
    ProcessPress(*data, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), false);
    ProcessDrag(*data);
}
