/*
 * Turns the taps of a platform button into press visuals, sound, vibration and the kit's own
 * events, and adds a hold component that raises an event repeatedly while pressed. Pointer down
 * and up drive only the visual that highlightMode selects; the click arrives separately through
 * the platform button's onClick, and HandleClick picks the event by buttonMode. Enabled buttons
 * keep themselves in memoryButtons_, where a radio button finds the others of its group. Awake has
 * to find the platform button first: without it Interactable is false and presses show nothing.
 */
#include "ui_kit/kit/KitButton.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

constexpr const char* ActiveChild = "active";
constexpr const char* InactiveChild = "inactive";

// Compares the squared length, so 1e-10 means a scale vector shorter than 0.00001.
bool IsZero(platform::Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

}  // namespace

// ---- KitButton ----

void KitButton::Awake() {
    platform::Transform& self = transform();
    if (platform::Transform* active = self.Find(ActiveChild)) {
        activeContainer = active;
        activeRect_ = dynamic_cast<platform::RectTransform*>(active);
    }
    if (platform::Transform* inactive = self.Find(InactiveChild)) {
        inactiveContainer = inactive;
        inactiveRect_ = dynamic_cast<platform::RectTransform*>(inactive);
    }
    // Starts from the unpressed, unchecked look; outside ActiveObject mode this leaves both
    // containers as they were set up.
    SetContainerActive(false);
    if (self.childCount() > 0) buttonImage = self.GetChild(0)->gameObject().GetComponent<platform::Image>();
    button_ = gameObject().GetComponent<platform::Button>();
    // Stays attached until OnDestroy, not just while enabled, which is why HandleClick checks
    // enabled() itself.
    if (auto* button = button_.Get()) button->onClick.AddListener(this, &KitButton::HandleClick);
    tweenAnimation_ = gameObject().GetComponent<platform::TweenAnimation>();
}

platform::RectTransform* KitButton::ActiveRectTransform() const { return activeRect_.Get(); }
void KitButton::SetActiveRectTransform(platform::RectTransform* rect) { activeRect_ = rect; }
platform::RectTransform* KitButton::InactiveRectTransform() const { return inactiveRect_.Get(); }
void KitButton::SetInactiveRectTransform(platform::RectTransform* rect) { inactiveRect_ = rect; }

void KitButton::Start() {
    const platform::Vector3 current = transform().localScale();
    // A button that starts at scale zero, for instance before it pops in, would otherwise take
    // zero as its rest scale and vanish after each release.
    originScale = (!scaleFromCurrent || IsZero(current)) ? platform::Vector3{1.f, 1.f, 1.f} : current;
    hasStart = true;
    // The kit's own press: the absolute scale (0.9, 0.9, 1) in 0.1 s, not relative to the rest scale.
    if (!useCustomScale) {
        scaleDuration = 0.1f;
        scaleTarget.x = 0.9f;
        scaleTarget.y = 0.9f;
    }
    // ScaleRoutine writes all three axes, so z is fixed here for custom scales too.
    scaleTarget.z = 1.f;
}

void KitButton::OnEnable() {
    // Dropping its own entry before adding it keeps each button in the list once; dead references
    // are swept out on the way.
    std::erase_if(memoryButtons_, [this](const platform::Ref<KitButton>& b) { return !b || b.Get() == this; });
    memoryButtons_.emplace_back(this);
    // A press cut short by a disable must not leave the button at its press scale.
    if (highlightMode == ButtonHighlightMode::ScaleObject && hasStart && !IsZero(originScale))
        transform().SetLocalScale(originScale);
}

void KitButton::OnDisable() {
    std::erase_if(memoryButtons_, [this](const platform::Ref<KitButton>& b) { return !b || b.Get() == this; });
}

void KitButton::OnDestroy() {
    if (auto* button = button_.Get()) button->onClick.RemoveListener(this, &KitButton::HandleClick);
    std::erase_if(memoryButtons_, [this](const platform::Ref<KitButton>& b) { return !b || b.Get() == this; });
}

void KitButton::SetContainers(bool value) {
    if (auto* active = activeContainer.Get()) active->gameObject().SetActive(value);
    if (auto* inactive = inactiveContainer.Get()) inactive->gameObject().SetActive(!value);
}

// Acts only in ActiveObject mode unless ignoreCheckMode is set, so callers can call it without
// testing the highlight mode.
void KitButton::SetContainerActive(bool value, bool ignoreCheckMode) {
    if (highlightMode == ButtonHighlightMode::ActiveObject || ignoreCheckMode) SetContainers(value);
}

void KitButton::ForceSwitchVisual(bool active) { SetContainers(active); }

void KitButton::SetToggle(bool value, bool ignoreCheckMode) {
    if (buttonMode != ButtonMode::Toggle) return;
    // Sets the state silently: OnChecked is raised only by a click.
    isChecked_ = value;
    SetContainerActive(value, ignoreCheckMode);
}

void KitButton::SetRadioButton(bool value) {
    if (buttonMode != ButtonMode::RadioButton) return;
    // Changes this button alone; the rest of the group is unchecked only by HandleClick.
    isChecked_ = value;
    SetContainerActive(value);
}

bool KitButton::Interactable() const {
    const platform::Button* button = button_.Get();
    return button && button->interactable();
}

void KitButton::OnPointerDown(platform::PointerEventData& /*eventData*/) {
    if (!Interactable()) return;
    switch (highlightMode) {
        case ButtonHighlightMode::TintColor:
            // The pressing flag lets a second pointer down pass without applying the effect again.
            if (!pressing)
                if (auto* image = buttonImage.Get()) image->SetColor(pressedColor);
            pressing = true;
            break;
        case ButtonHighlightMode::Animation:
            if (!pressing)
                if (auto* animator = gameObject().GetComponent<platform::Animator>()) animator->Play(PressState);
            pressing = true;
            break;
        case ButtonHighlightMode::ActiveObject:
        case ButtonHighlightMode::ScaleObject:
            if (highlightMode == ButtonHighlightMode::ScaleObject && !pressing)
                StartCoroutine(ScaleRoutine(scaleTarget, scaleDuration, true));
            pressing = true;
            // Toggles and radio buttons are left out because their containers show the checked
            // state, which a mere press must not change.
            if (buttonMode == ButtonMode::Button) SetContainerActive(true);
            break;
    }
}

void KitButton::OnPointerUp(platform::PointerEventData& /*eventData*/) {
    if (!Interactable()) return;
    switch (highlightMode) {
        case ButtonHighlightMode::TintColor:
            if (pressing)
                if (auto* image = buttonImage.Get()) image->SetColor(normalColor);
            pressing = false;
            break;
        case ButtonHighlightMode::Animation:
            if (pressing)
                if (auto* animator = gameObject().GetComponent<platform::Animator>()) animator->Play(ReleaseState);
            pressing = false;
            break;
        case ButtonHighlightMode::ActiveObject:
        case ButtonHighlightMode::ScaleObject:
            // Only a press that was registered is undone; a pointer up without one starts no
            // routine.
            if (highlightMode == ButtonHighlightMode::ScaleObject && pressing)
                StartCoroutine(ScaleRoutine(originScale, scaleDuration, false));
            pressing = false;
            if (buttonMode == ButtonMode::Button) SetContainerActive(false);
            break;
    }
}

// A new routine does not stop a running one: a quick release runs beside the unfinished press,
// and the release, which ends last, leaves the rest scale.
platform::Routine KitButton::ScaleRoutine(platform::Vector3 target, float duration, bool press) {
    if (press)
        if (auto* tween = tweenAnimation_.Get()) tween->DOPause();
    // Starts from the scale of the moment, so a release during an unfinished press continues from
    // there without a jump.
    const platform::Vector3 start = transform().localScale();
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        // Clamped so that a long frame cannot overshoot. From 1 to 0.9 in 0.1 s, 0.05 s gives t =
        // 0.5 and a scale of 0.95.
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        transform().SetLocalScale(start + (target - start) * t);
        co_await platform::WaitForNextFrame{};
    }
    // Lands exactly on the target, and is the only step when the duration is zero or less, as the
    // loop is then skipped.
    transform().SetLocalScale(target);
    if (!press)
        if (auto* tween = tweenAnimation_.Get()) tween->DORestart();
}

void KitButton::HandleClick() {
    if (!noSound)
        if (auto* audio = SettingManager::Find()) audio->PlaySound(audioType);
    int amplitude = 0;
    float frequency = 0.f;
    int64_t duration = 0;
    VibrationHelper::GetVibrationButtonInfo(vibrationType, amplitude, frequency, duration);
    SettingManager::Vibrate(amplitude, frequency, duration);
    // A disabled kit button still sounds and vibrates, but raises nothing.
    if (!enabled()) return;

    switch (buttonMode) {
        case ButtonMode::Toggle:
            // The state changes before the event, so a handler that asks the button already sees
            // the new value.
            isChecked_ = !isChecked_;
            SetContainerActive(isChecked_);
            OnChecked.Invoke(isChecked_);
            break;
        case ButtonMode::RadioButton: {
            isChecked_ = true;
            SetContainerActive(true);
            OnChecked.Invoke(true);
            // Without a group the button checks itself and leaves all others alone.
            if (group.empty()) break;
            // A snapshot: a handler may enable or disable buttons while the group is walked.
            const std::vector<platform::Ref<KitButton>> snapshot = memoryButtons_;
            for (const platform::Ref<KitButton>& ref : snapshot) {
                KitButton* other = ref.Get();
                // A handler may have destroyed a button since the snapshot was taken; its
                // reference then gives null.
                if (!other || other == this || other->buttonMode != ButtonMode::RadioButton) continue;
                if (other->group.empty() || other->group != group) continue;
                other->isChecked_ = false;
                other->SetContainerActive(false);
                // Raised for each other member, even one that was already unchecked, so handlers
                // must bear repeated false values.
                other->OnChecked.Invoke(false);
            }
            break;
        }
        case ButtonMode::Button:
            OnClicked.Invoke();
            break;
    }
}

// ---- KitButtonHold ----

void KitButtonHold::SetThreshold(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        platform::Debug::LogError("KitButtonHold: threshold " + std::to_string(seconds) +
                                  " s refused, it must be a positive number; kept " + std::to_string(threshold_) +
                                  " s");
        return;
    }
    // Tiny positive values are raised to the minimum, which bounds how many times Update can loop
    // in one frame.
    threshold_ = std::max(seconds, MinThreshold);
}

void KitButtonHold::OnPointerDown(platform::PointerEventData& /*eventData*/) {
    isHolding = true;
    // Starts full, so the first OnHold comes on the next frame with time passed rather than after
    // a whole threshold.
    elapsed = threshold_;
    pressFrame_ = platform::Time::frameCount();
    OnBegin.Invoke();
}

void KitButtonHold::OnPointerUp(platform::PointerEventData& /*eventData*/) {
    isHolding = false;
    OnEnd.Invoke();
}

void KitButtonHold::Update() {
    // The frame of the press is skipped, so OnHold cannot follow OnBegin within it.
    if (!isHolding || platform::Time::frameCount() == pressFrame_) return;
    elapsed += platform::Time::deltaTime();
    // Catches up after a slow frame: with a threshold of 0.2 s and 0.5 s gathered, OnHold fires
    // twice and 0.1 s carries over. isHolding is tested each round because a handler may end the
    // hold.
    while (isHolding && elapsed >= threshold_) {
        elapsed -= threshold_;
        OnHold.Invoke();
    }
}

// Ends the hold without raising OnEnd, so a listener that needs to know must watch the disable
// itself.
void KitButtonHold::OnDisable() { isHolding = false; }
