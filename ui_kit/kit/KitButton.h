#pragma once
// The kit's button behaviour. It sits on an object that carries the toolkit button and adds press
// feedback (a swap of the "active" and "inactive" children, a press scale, an animator state or a
// colour tint), the click sound, the click haptic and three click behaviours: a plain button that
// raises OnClicked, a radio button of a named group and a toggle (both raise OnChecked, never
// OnClicked).
//
// Main thread; the press scale runs on game time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/haptics/VibrationHelper.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Transform;
class TweenAnimation;
}  // namespace platform

class KitButton : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
  public:
    // Stored in templates.
    enum class ButtonMode : int32_t { Button = 0, RadioButton = 1, Toggle = 2 };
    enum class ButtonHighlightMode : int32_t { ActiveObject = 0, ScaleObject = 1, Animation = 2, TintColor = 3 };

    // The animator states of the Animation highlight.
    static constexpr const char* PressState = "Button_P1";
    static constexpr const char* ReleaseState = "Button_P2";

    ButtonHighlightMode highlightMode = ButtonHighlightMode::ActiveObject;
    ButtonMode buttonMode = ButtonMode::Button;
    std::string group;
    // The press scale and its time, kept only with useCustomScale (Start sets 0.9, 0.9 and 0.1 s).
    platform::Vector3 scaleTarget{1.25f, 1.25f, 1.f};
    bool scaleFromCurrent = true;
    float scaleDuration = 0.15f;
    platform::Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
    platform::Color normalColor{1.f, 1.f, 1.f, 1.f};
    // Suppresses the click sound; the haptic still plays.
    bool noSound = false;
    bool useCustomScale = false;
    EnumAudio audioType = EnumAudio::button;
    VibrationButtonType vibrationType = VibrationButtonType::Default;

    // The children "active" and "inactive", found at creation; either may be missing.
    platform::Ref<platform::Transform> activeContainer, inactiveContainer;
    // The image on the first child, if there is a child.
    platform::Ref<platform::Image> buttonImage;
    // The rest scale.
    platform::Vector3 originScale{1.f, 1.f, 1.f};
    bool pressing = false;
    bool hasStart = false;

    // The plain click (Button mode only).
    platform::Event<> OnClicked;
    // The new checked state, raised by clicks in RadioButton and Toggle mode.
    platform::Event<bool> OnChecked;

    platform::RectTransform* ActiveRectTransform() const;
    void SetActiveRectTransform(platform::RectTransform* rect);
    platform::RectTransform* InactiveRectTransform() const;
    void SetInactiveRectTransform(platform::RectTransform* rect);

    // Setting it changes only the flag.
    bool IsChecked() const { return isChecked_; }
    void SetIsChecked(bool checked) { isChecked_ = checked; }

    // Every enabled kit button, in the order they were enabled. Entries of buttons destroyed
    // behind the list read as empty and are skipped.
    static const std::vector<platform::Ref<KitButton>>& MemoryButtons() { return memoryButtons_; }
    static void SetMemoryButtons(std::vector<platform::Ref<KitButton>> buttons) { memoryButtons_ = std::move(buttons); }

    // In ActiveObject mode (or with ignoreCheckMode): the active child shows for true, the
    // inactive one for false.
    void SetContainerActive(bool value, bool ignoreCheckMode = false);
    // The same swap, whatever the modes.
    void ForceSwitchVisual(bool active);
    // Toggle mode only: the flag and the containers, no event.
    void SetToggle(bool value, bool ignoreCheckMode = false);
    // RadioButton mode only: the flag and the containers, no event; the group is left alone.
    void SetRadioButton(bool value);
    void SetOriginScale(platform::Vector3 scale) { originScale = scale; }
    void SetSoundEnabled(bool enabled) { noSound = !enabled; }

    // The toolkit button on the same object; none when the template forgot it.
    platform::Button* UiButton() const { return button_.Get(); }

    // Press and release feedback; the toolkit's pointer events call them.
    virtual void OnPointerDown(platform::PointerEventData& eventData) override;
    virtual void OnPointerUp(platform::PointerEventData& eventData) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void HandleClick();
    // Whether the toolkit button takes input now (a missing one never does).
    bool Interactable() const;
    platform::Routine ScaleRoutine(platform::Vector3 target, float duration, bool press);
    void SetContainers(bool value);

    platform::Ref<platform::Button> button_;
    platform::Ref<platform::TweenAnimation> tweenAnimation_;
    platform::Ref<platform::RectTransform> activeRect_, inactiveRect_;
    bool isChecked_ = false;

    static inline std::vector<platform::Ref<KitButton>> memoryButtons_;
};

// Turns a held press into a stream of OnHold events: the first in the frame after the press, then
// one per Threshold seconds of game time (a long frame catches up with several).
class KitButtonHold : public platform::Behaviour,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler {
  public:
    static constexpr float DefaultThreshold = 0.02f;
    // The shortest threshold taken: below it one long frame would raise a flood of holds, and at 0
    // the catch-up loop would never end.
    static constexpr float MinThreshold = 0.001f;

    platform::Event<> OnBegin, OnHold, OnEnd;

    float Threshold() const { return threshold_; }
    // A threshold that is not a positive number is refused with an error (the old one stays); a
    // positive one below MinThreshold is raised to it.
    void SetThreshold(float seconds);

    bool isHolding = false;
    float elapsed = 0.f;

    virtual void OnPointerDown(platform::PointerEventData& eventData) override;
    virtual void OnPointerUp(platform::PointerEventData& eventData) override;

    void Update() override;
    void OnDisable() override;

  private:
    float threshold_ = DefaultThreshold;
    // The frame of the press: its own update raises nothing, so the first hold comes a frame later
    // whatever order the input and this component update in.
    int pressFrame_ = -1;
};
