#pragma once
// The kit's button behaviour, in its least form: it sits on an object that carries the toolkit
// button and turns that button's click into the click sound, the click haptic and OnClicked.
// Lacks (the UI kit completes them): the press feedback (containers, press scale, animator,
// tint), the radio and toggle modes with OnChecked, the set of enabled buttons and the hold
// component.
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/audio/EnumAudio.h"

namespace platform {
class Button;
}

class KitButton : public platform::Behaviour {
  public:
    // Suppresses the click sound; the haptic still plays.
    bool noSound = false;
    EnumAudio audioType = EnumAudio::button_click;

    // The plain click.
    platform::Event<> OnClicked;

    void SetSoundEnabled(bool enabled) { noSound = !enabled; }
    // The toolkit button on the same object; none when the template forgot it.
    platform::Button* UiButton() const { return button_.Get(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleClick();

    platform::Ref<platform::Button> button_;
};
