#pragma once
// A button that can be pressed once per enabling: a click makes the toolkit button not
// interactable, and each enable (with resetOnEnable) makes it interactable again. It only changes
// that button's interactable state; what the click does belongs to the button's other listeners.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}
class KitButton;

class ClickOnceButton : public platform::Behaviour {
  public:
    // When set, its OnClicked is the click listened to; else the toolkit button's click.
    platform::Ref<KitButton> kitButton;
    // Required: the button made not interactable. Without it the component logs an error at
    // creation and does nothing.
    platform::Ref<platform::Button> uiButton;
    bool resetOnEnable = true;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnClick();

    // What Awake subscribed to, so OnDestroy takes exactly that listener off.
    platform::Ref<KitButton> listenedKit_;
    platform::Ref<platform::Button> listenedButton_;
};
