/*
 * Implements the common state of clickable controls and, on top of it, a button, a toggle with its
 * group, and a slider. Pointer and selection events set flags in Selectable, from which the visual
 * state is derived on demand; UpdateVisualState must therefore follow each change of a flag.
 * Toggle and ToggleGroup call each other: a toggle that goes on has its group switch the others
 * off, and the group in turn goes through Toggle::Set. Slider input ends in Slider::Set, which
 * clamps the value, moves the visuals and then notifies.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
std::vector<Ref<Selectable>>& Selectables() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static std::vector<Ref<Selectable>> list;
    return list;
}

Color Scale(Color c, float m) {
    return Color(c.r * m, c.g * m, c.b * m, c.a * m);
}
}  // namespace

// --- Selectable ------------------------------------------------------------------------

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    if (!interactable_) {
        // A control that was switched off gives up the selection it holds.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::IsInteractable(transform());
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic_.Get());
}

// The order of the tests is the priority: a control both pressed and selected shows as pressed.
// Disabled hides the flags without clearing them, so the control returns to its true state once it
// is interactable again.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    // Alpha is multiplied along with the colour, and nothing is clamped here.
    return Scale(c, colors_.colorMultiplier);
}

void Selectable::UpdateVisualState() {
    if (transition_ != Transition::SpriteSwap) return;
    Image* img = image();
    if (!img) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            img->SetOverrideSprite("");
            break;
        case SelectionState::Highlighted:
            img->SetOverrideSprite(spriteState_.highlightedSprite);
            break;
        case SelectionState::Pressed:
            img->SetOverrideSprite(spriteState_.pressedSprite);
            break;
        case SelectionState::Selected:
            img->SetOverrideSprite(spriteState_.selectedSprite);
            break;
        case SelectionState::Disabled:
            img->SetOverrideSprite(spriteState_.disabledSprite);
            break;
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A selection handler may call this while the event system is still switching; the guard drops
    // such a nested request.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting())
            es->SetSelectedGameObject(&gameObject(), eventData);
    }
    // Recorded even when not interactable; currentSelectionState tests for Disabled first, so the
    // press does not show.
    pointerDown_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisualState();
}

void Selectable::OnSelect(PointerEventData&) {
    hasSelection_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(PointerEventData&) {
    hasSelection_ = false;
    UpdateVisualState();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& list = Selectables();
    // Dropping an older entry for this object first keeps it in the list once, at the end.
    // Overrides of OnEnable must call this one, or the control is missing from allSelectables.
    std::erase_if(list, [&](const Ref<Selectable>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
    UpdateVisualState();
}

void Selectable::OnDisable() {
    std::erase_if(Selectables(), [&](const Ref<Selectable>& r) { return !r || r.Get() == this; });
    // Flags left set would show a stale press or highlight at the next enable.
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    UpdateVisualState();
}

std::vector<Selectable*> Selectable::allSelectables() {
    auto& list = Selectables();
    std::erase_if(list, [](const Ref<Selectable>& r) { return !r; });
    std::vector<Selectable*> out;
    // Raw pointers in the order of enabling. Unlike the Refs they do not notice when an object
    // goes away, so they are for immediate use.
    for (auto& r : list) out.push_back(r.Get());
    return out;
}

// --- Button ----------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    // Clicks and direct calls share this test, so code cannot fire a disabled button either.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- ToggleGroup -----------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // SetGroup and OnEnable can both register the same toggle; a repeat is ignored.
    for (auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy because a callback may enable, disable or regroup toggles and so change
    // toggles_. The given toggle must already be on: when B replaces A, A's Set(false) finds B on
    // through AnyTogglesOn and stays off. A announces its change before B does.
    auto snapshot = toggles_;
    for (auto& t : snapshot) {
        if (!t || t.Get() == toggle) continue;
        t->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool oldAllow = allowSwitchOff_;
    // Without this, Set would turn the last toggle back on. The group's own setting returns after
    // the loop.
    allowSwitchOff_ = true;
    auto snapshot = toggles_;
    for (auto& t : snapshot)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff_ = oldAllow;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (auto& t : toggles_)
        if (t && t->isActiveAndEnabled()) {
            t->SetIsOn(true);
            // Leaves the loop at once, as the callback may have changed toggles_.
            return;
        }
}

// --- Toggle ----------------------------------------------------------------------------

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // A disabled toggle just remembers the group; OnEnable registers it later. One that joins
    // while on switches the others off.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool sendCallback) {
    if (isOn_ == on) return;
    bool was = isOn_;
    // Changed before the group is asked, since AnyTogglesOn would otherwise count this toggle's
    // old state. Switching off the last toggle of a strict group sets isOn_ to false, finds none
    // on and sets it back to true; it then equals was, and no event follows.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect();
    // A toggle kept on by its group did not change, so nothing is announced.
    if (sendCallback && isOn_ != was) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Among toggles that are on, the one enabled last wins.
        if (isOn_) g->NotifyToggleOn(this);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

// --- Slider ----------------------------------------------------------------------------

float Slider::ClampValue(float v) const {
    // The bounds may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float c = std::clamp(v, lo, hi);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself stays the same, yet its fraction may have changed: a
    // value of 5 goes from 0.5 to 0.25 when the maximum rises from 10 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool sendCallback) {
    // A NaN equals nothing, not even itself, so it would pass the comparison below and be stored
    // and announced.
    if (!std::isfinite(v)) {
        Debug::LogError("Slider value must be a number; keeping " + std::to_string(value_));
        return;
    }
    float next = ClampValue(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0.f;
    // Also holds for a reversed range: with minimum 10, maximum 0 and value 2.5 this is -7.5 / -10
    // = 0.75. The test above avoids dividing by a range of nearly zero.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.f, 1.f));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        // Starting from the full range on both axes resets the axis a previous direction used. At
        // n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. A filled image keeps the
        // full range and shows the value by its fill amount.
        Vector2 aMin(0, 0), aMax(1, 1);
        auto* img = fill->gameObject().GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reverse) {
            aMin[axis] = 1.f - n;
        } else {
            aMax[axis] = n;
        }
        fill->SetAnchors(aMin, aMax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 aMin(0, 0), aMax(1, 1);
        // Both anchors meet at the value, so the handle follows it along this axis and stretches
        // across the other.
        aMin[axis] = aMax[axis] = reverse ? 1.f - n : n;
        handle->SetAnchors(aMin, aMax);
    }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
    // The anchors set by UpdateVisuals are fractions of the parent's rectangle, so the pointer is
    // measured in that same rectangle; the handle's parent comes first, then the fill's.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.Get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect_.Get()) area = f->parentRectTransform();
    if (!area) return;
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    Rect r = area->rect();
    if (r.size()[axis] <= 0) return;
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *area, eventData.position, canvas ? canvas->eventCamera() : nullptr, local))
        return;
    // In an area that starts at -100 and is 200 wide, a pointer at 50 gives 150 / 200 = 0.75.
    // Reversed directions mirror it to 0.25, matching the mirroring in UpdateVisuals.
    float t = std::clamp((local[axis] - r.position()[axis]) / r.size()[axis], 0.f, 1.f);
    SetNormalizedValue(reverse ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    // The base call selects the control and marks it pressed; after it the value jumps to the
    // pressed point without waiting for a drag.
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the handle follow from the first small movement instead of after the drag threshold.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the fill and handle in line with the current value, which Set alone would skip while
    // the value is unchanged.
    UpdateVisuals();
}

}  // namespace platform
