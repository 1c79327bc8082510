#pragma once
// The countdown of the timed add-box bonus that rides on the Play button's face: shown only while
// the bonus runs (until the player record's add-box end time, device clock), counting down to that
// end. Each change of the bonus time moves the countdown's end, shows or hides it, and brings the
// record's add-box window to now.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

struct ChangeAddBoxBonusTimeArgs;
class TimerCustom;
namespace platform {
class Transform;
}

class AddBoxBonusButtonPlay : public platform::Behaviour {
  public:
    // The countdown widget, on an object of its own (hiding it leaves this component running).
    platform::Ref<TimerCustom> timer;

    void OnChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs args);
    // The countdown reached the bonus's end: it hides.
    void OnFinishTimeCallback();
    // Moves the countdown object under the parent (the face that shows).
    void SetParent(platform::Transform* parent);

    bool IsCountdownShown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ShowCountdown(bool show);
    bool listening_ = false;
};
