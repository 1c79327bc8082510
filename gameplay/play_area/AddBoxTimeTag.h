#pragma once
// The tag on the bonus box of the timed add-box bonus: how long the bonus still runs ("12:34",
// "1:02:05"), counted down once a second of real time. It shows only while bonus time remains and
// the bonus box stands under its anchor, and re-evaluates on every change of the bonus time, on
// resume and on regained focus.
//
// The bonus is measured on the device clock, not on trusted time: it is a stretch of the player's
// own time, stored as a device-clock end instant, so a clock set back lengthens it and one set
// forward ends it early. The record and the level start read the same clock, so the tag always
// agrees with what the next level grants.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

struct ChangeAddBoxBonusTimeArgs;
namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

class AddBoxTimeTag : public platform::Behaviour {
  public:
    // The box place under which the bonus box sits.
    platform::Ref<platform::Transform> boxAnchor;
    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::Text> countdown;

    // Only while active and enabled: stops the countdown and starts it again when time remains.
    void Restart();
    // Updates the tag once; true while bonus time remains.
    bool Refresh();
    bool IsCounting() const { return ticker.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    void OnBonusTimeChanged(ChangeAddBoxBonusTimeArgs args);
    platform::Routine Tick();

    platform::RoutineHandle ticker;
    static constexpr float kTickSeconds = 1.f;
    bool subscribed_ = false;
};
