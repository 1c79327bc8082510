#pragma once
// One tab of the home menu bar. A tap sounds (unless noSound), gives the tab-change haptic and
// runs OnClick, which the menu bar sets to its tab action. Focus and Unfocus show or hide the focus
// background and scale the icon to its focused or unfocused size over `duration`.
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Image;
class RectTransform;
}  // namespace platform

class MenuBarButton : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> icon;
    float unfocusIconScale = 0.65f;
    float focusIconScale = 1.f;
    float duration = 0.35f;
    platform::Ref<platform::GameObject> focusBackground;
    bool noSound = false;
    std::function<void()> OnClick;

    // Nothing to prepare: the tab's look follows Focus and Unfocus.
    void Init() {}
    void Focus();
    void Unfocus();
    // Runs OnClick without the sound and the haptic (for code that switches tabs itself).
    void OnClickButton();

    bool IsFocused() const { return focused_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleTap();

    platform::Ref<platform::Button> _button;
    platform::Ref<platform::RectTransform> _rectTransform;
    platform::Tween _focusSequence;
    platform::Tween _unfocusSequence;
    bool focused_ = false;
};
